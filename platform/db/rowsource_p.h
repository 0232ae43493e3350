#pragma once
// Internal: how a dataset's rows are read. A query, or a table of up to rowsReadAtOnce rows, is
// read all at once. A bigger table is read by key: its open reads the keys in order and the
// first page of rows; the other rows come a page at a time as they are needed, and only the pages
// read last stay. Every read finishes its statement, so no lock is held in between.

#include "platform/db/dataset.h"
#include "platform/db/record_p.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform::db {
class Connection;
}

namespace platform::db::detail {

// The figures of reading by key. Tests lower them to run the dataset's contract on few rows.
struct ReadByKey
{
    int rowsReadAtOnce = 5000;
    int pageRows = 256;
    int pagesKept = 64;
};
ReadByKey &readByKey();

// A column of a result: as the statement names and declares it, the table column it comes from,
// and the field that shows it.
struct ResultColumn
{
    QString name;
    QString decl;
    QString originTable;
    QString originColumn;
    FieldType type = ftUnknown;
    int size = 0;
    bool writable = false;
    bool autoInc = false;
    Field *field = nullptr;
};

// Records at fixed addresses, made a block at a time (no copies as it grows).
class RecordStore
{
public:
    Record *add();
    Record &operator[](size_t index) { return m_blocks[index / Block][index % Block]; }
    size_t size() const { return m_size; }
    void clear();

private:
    static constexpr size_t Block = 1024;
    std::vector<std::unique_ptr<Record[]>> m_blocks;
    size_t m_size = 0;
};

class RowSource
{
public:
    virtual ~RowSource() = default;

    // Runs the select: by key for a table of more than rowsReadAtOnce rows, else all at once.
    // The result's columns are known when it returns; a column without a declared type takes the
    // type of its first value.
    static std::unique_ptr<RowSource> open(Connection &connection, const SelectSpec &spec);

    std::vector<ResultColumn> &columns() { return m_columns; }
    // Reads the rows in order and finishes the statement. Each value is held in its column's type.
    // Read all at once, each row is a record numbered from nextSerial on; read by key, the first
    // page of rows are records and the others keys, and a row deleted since the keys were read is
    // left out. The records stay the source's.
    virtual Rows read(const std::vector<FieldType> &types, int calcCount, qint64 &nextSerial) = 0;
    // Whether a read of spec would give the rows held: the same statement, and nothing written to
    // the database since the read (by key only).
    virtual bool unchanged(Connection &connection, const SelectSpec &spec) const;
    // Reads the page of rows around rows[at] whose values are not held (by key only): each becomes
    // a record with its values; one deleted since the keys were read is marked gone and added to
    // gone. Of the pages read before, the oldest lose their values, but for the records in use.
    virtual void load(Connection &connection, Rows &rows, size_t at, std::initializer_list<const Record *> inUse,
                      std::vector<Record *> &gone);
    // The record left the dataset's rows.
    virtual void forget(Record &record);

protected:
    std::vector<ResultColumn> m_columns;
};

} // namespace platform::db::detail
