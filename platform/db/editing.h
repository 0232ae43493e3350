#pragma once
// Whether a dataset holds a record in edit or insert state: a change not yet posted or cancelled.

#include "platform/db/dataset.h"

namespace platform::db {

inline bool editing(const DataSet *dataSet)
{
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

} // namespace platform::db
