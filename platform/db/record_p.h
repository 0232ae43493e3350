#pragma once
// Internal: one row of a dataset as it is held in memory.

#include <QVariant>
#include <QVector>

namespace platform::db {

struct Record
{
    QVector<QVariant> values; // one per column
    QVector<QVariant> calc;   // one per calculated field
    qint64 rowid = 0;
    bool hasRowid = false;
    qint64 serial = 0;
    quint64 calcGen = 0; // the stamp the calculated values were computed under
};

} // namespace platform::db
