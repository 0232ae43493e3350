#pragma once
// Internal: one row of a dataset as it is held in memory.

#include <QVariant>
#include <QVector>

namespace platform::db {

struct Record
{
    QVector<QVariant> values; // one per column; empty while the row is not read (see below)
    QVector<QVariant> calc;   // one per calculated field
    qint64 rowid = 0;
    bool hasRowid = false;
    bool loaded = true;       // false: only the key is known, the row is read by it when needed
    bool gone = false;        // read by key and found deleted: it leaves the rows
    int slot = -1;            // where the key stands in the keys read by key; -1 for other rows
    qint64 serial = 0;
    quint64 calcGen = 0; // the stamp the calculated values were computed under
};

} // namespace platform::db
