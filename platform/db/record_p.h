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
    int slot = -1;            // where the row stood in the dataset's rows when they were read
    qint64 serial = 0;
    quint64 calcGen = 0; // the stamp the calculated values were computed under
};

namespace detail {

// A table with more rows than rowsReadAtOnce is read by key: its open reads the keys in order and
// the first page of rows; the other rows are read a page at a time as they are needed, and only
// the pages read last stay. Tests lower the figures to run the dataset's contract on few rows.
struct ReadByKey
{
    int rowsReadAtOnce = 5000;
    int pageRows = 256;
    int pagesKept = 64;
};
ReadByKey &readByKey();

} // namespace detail

} // namespace platform::db
