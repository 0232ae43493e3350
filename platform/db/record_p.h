#pragma once
// Internal: the rows of a dataset as they are held in memory.

#include <QVariant>
#include <QVector>

#include <deque>
#include <memory>

namespace platform::db {

// The values of a row that has been read.
struct RowValues
{
    QVector<QVariant> values; // one per column
    QVector<QVariant> calc;   // one per calculated field
    quint64 calcGen = 0;      // the stamp the calculated values were computed under
};

// A row as an object: made when it is read, or new.
struct Record
{
    std::unique_ptr<RowValues> data; // null while the row is known by its key only, and for a row gone
    qint64 rowid = 0;
    qint64 serial = 0;     // tells rows without a key apart (0 for rows read by key)
    int slot = -1;         // read by key: where the row stood in the rows when it was read
    bool hasRowid = false;
    bool gone = false;     // read by key and found deleted: it leaves the rows

    Record() = default;
    Record(const Record &other) { *this = other; }
    Record &operator=(const Record &other)
    {
        if (this != &other) {
            data = other.data ? std::make_unique<RowValues>(*other.data) : nullptr;
            rowid = other.rowid;
            serial = other.serial;
            slot = other.slot;
            hasRowid = other.hasRowid;
            gone = other.gone;
        }
        return *this;
    }
    bool loaded() const { return data != nullptr; }
};

namespace detail {

// One of a dataset's rows in order: its record, or, for a row of a big table that was not read
// yet, only its key. A million keys take eight bytes each.
class Row
{
public:
    Row() = default;
    explicit Row(Record *record)
        : m_bits(quint64(quintptr(record)))
    {
    }
    // Whether a key can stand for its row (keys beyond ±2^62 take a record).
    static bool holds(qint64 rowid) { return rowid >= -(qint64(1) << 62) && rowid < (qint64(1) << 62); }
    static Row key(qint64 rowid)
    {
        Row row;
        row.m_bits = (quint64(rowid) << 1) | 1u;
        return row;
    }
    bool isKey() const { return (m_bits & 1u) != 0; }
    qint64 key() const { return qint64(m_bits) >> 1; }
    Record *record() const { return isKey() ? nullptr : reinterpret_cast<Record *>(quintptr(m_bits)); }
    // The row's rowid, if it has one.
    bool rowid(qint64 *out) const
    {
        if (isKey()) {
            *out = key();
            return true;
        }
        const Record *r = record();
        if (!r || !r->hasRowid)
            return false;
        *out = r->rowid;
        return true;
    }
    // Read by key and found deleted.
    bool gone() const { return !isKey() && record() && record()->gone; }
    bool operator==(const Row &) const = default;

private:
    quint64 m_bits = 0;
};
static_assert(sizeof(Row) == 8 && sizeof(quintptr) <= sizeof(quint64));

// The rows in order (no copies as they grow).
using Rows = std::deque<Row>;

} // namespace detail

} // namespace platform::db
