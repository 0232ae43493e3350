#pragma once
// What a dataset tells the links of its data sources (see datasource.h).

namespace platform::db {

enum class DataSetNotice {
    ActiveChanged,  // opened or closed
    DataSetChanged, // the rows changed (open, refresh, filter, insert, delete, post, cancel)
    Scrolled,       // another record became current
    RecordChanged,  // a field of the current record changed (nullptr: the whole record); each
                    // calculated field, and each lookup field keyed on it, is told as changed too
    EditingChanged, // the state moved between browse and edit / insert
    UpdateData,     // Post is starting: hand in pending text now (may raise EConvertError, which
                    // stops the post and leaves the record in edit)
};

} // namespace platform::db
