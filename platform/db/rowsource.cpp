#include "platform/db/rowsource_p.h"

#include "platform/db/connection.h"
#include "platform/db/engine_p.h"
#include "platform/db/order.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

using platform::sys::EDatabaseError;

namespace platform::db::detail {

namespace {

// Fills a record from the current row of a statement.
void fillRecord(Record *r, sqlite3_stmt *s, int first, const std::vector<FieldType> &types, int calcCount)
{
    const int ncols = int(types.size());
    r->data = std::make_unique<RowValues>();
    r->data->values.resize(ncols);
    QVariant *out = r->data->values.data();
    for (int k = 0; k < ncols; ++k)
        out[k] = readColumn(s, k + first, types[size_t(k)]);
    r->data->calc.resize(calcCount);
}

// One value of a sort column, as SQLite orders them: nulls, numbers, texts (here in German
// order), blobs.
struct SortValue
{
    int rank = 0;
    qint64 integer = 0;
    double real = 0;
    bool isInteger = false;
    std::string bytes;

    void read(sqlite3_stmt *s, int col)
    {
        switch (sqlite3_column_type(s, col)) {
        case SQLITE_NULL:
            rank = 0;
            break;
        case SQLITE_INTEGER:
            rank = 1;
            isInteger = true;
            integer = sqlite3_column_int64(s, col);
            real = double(integer);
            break;
        case SQLITE_FLOAT:
            rank = 1;
            isInteger = false;
            real = sqlite3_column_double(s, col);
            break;
        default: {
            rank = sqlite3_column_type(s, col) == SQLITE_TEXT ? 2 : 3;
            const char *p = rank == 2 ? reinterpret_cast<const char *>(sqlite3_column_text(s, col))
                                      : static_cast<const char *>(sqlite3_column_blob(s, col));
            bytes.assign(p ? p : "", size_t(sqlite3_column_bytes(s, col)));
            break;
        }
        }
    }

    int compare(const SortValue &o) const
    {
        if (rank != o.rank)
            return rank < o.rank ? -1 : 1;
        if (rank == 1) {
            if (isInteger && o.isInteger)
                return integer < o.integer ? -1 : integer > o.integer ? 1 : 0;
            return real < o.real ? -1 : real > o.real ? 1 : 0;
        }
        if (rank == 2)
            return CompareGermanUtf8(bytes.data(), int(bytes.size()), o.bytes.data(), int(o.bytes.size()));
        const int n = std::memcmp(bytes.data(), o.bytes.data(), std::min(bytes.size(), o.bytes.size()));
        return n != 0 ? n : bytes.size() < o.bytes.size() ? -1 : bytes.size() > o.bytes.size() ? 1 : 0;
    }
};

// The statement reading one page of rows by key.
QString pageStatement(const QString &rowSql, int pageRows)
{
    QString sql = rowSql + u'(';
    for (int i = 1; i <= pageRows; ++i)
        sql += (i > 1 ? QStringLiteral(",?") : QStringLiteral("?")) + QString::number(i);
    return sql + u')';
}

// The row of a key: the key alone where it can stand for the row, else a record.
Row keyRow(qint64 rowid, RecordStore &records)
{
    if (Row::holds(rowid))
        return Row::key(rowid);
    Record *r = records.add();
    r->rowid = rowid;
    r->hasRowid = true;
    return Row(r);
}

// Reads the keys of a table in German order through plainKeySql; false when that order is not the
// German one.
bool readKeysInGermanOrder(Connection &c, const SelectSpec &spec, Rows &keys, RecordStore &records)
{
    // Texts without umlauts or ß, as position numbers mostly are, come in German order already.
    Statement st(c, spec.plainKeySql);
    st.bind(spec.named, spec.positional);
    const int n = sqlite3_column_count(st.get()) - 1;
    std::vector<SortValue> previous(size_t(std::max(n, 0))), current(previous.size());
    while (st.step()) {
        for (int k = 0; k < n; ++k)
            current[size_t(k)].read(st.get(), k + 1);
        if (!keys.empty()) {
            int order = 0;
            for (int k = 0; k < n && order == 0; ++k)
                order = previous[size_t(k)].compare(current[size_t(k)]);
            if (order > 0)
                return false; // rowids come ascending within equal texts
        }
        keys.push_back(keyRow(sqlite3_column_int64(st.get(), 0), records));
        std::swap(previous, current);
    }
    return true;
}

// Reads the keys of a table in the order of keySql.
void readKeys(Connection &c, const SelectSpec &spec, Rows &keys, RecordStore &records)
{
    Statement st(c, spec.keySql);
    st.bind(spec.named, spec.positional);
    while (st.step())
        keys.push_back(keyRow(sqlite3_column_int64(st.get(), 0), records));
}

// What tells whether anything was written to the database: commits of other connections, the
// rows this connection changed, and the schema.
struct Writes
{
    sqlite3 *handle = nullptr;
    qint64 dataVersion = 0;
    qint64 schemaVersion = 0;
    qint64 changes = 0;
    bool known = false;

    static Writes of(Connection &c)
    {
        Writes w;
        w.handle = c.Handle();
        // A read a copy that may only read is refused for a moment is tried again, as every first step.
        Statement st(c, QStringLiteral("SELECT * FROM pragma_data_version, pragma_schema_version"));
        if (st.step()) {
            w.dataVersion = sqlite3_column_int64(st.get(), 0);
            w.schemaVersion = sqlite3_column_int64(st.get(), 1);
            w.known = true;
        }
        w.changes = sqlite3_total_changes64(c.Handle());
        return w;
    }
    // Nothing written between the two (never where either is not known).
    bool same(const Writes &other) const
    {
        return known && other.known && handle == other.handle && dataVersion == other.dataVersion
               && schemaVersion == other.schemaVersion && changes == other.changes;
    }
};

// Takes the first step of a select and reads its columns after it: the step prepares the
// statement again when another copy changed the tables. Returns whether a row came.
bool firstStep(Connection &c, Statement &st, int first, const QString &updateTable, std::vector<ResultColumn> &columns)
{
    sqlite3_stmt *s = st.get();
    if (sqlite3_column_count(s) == 0)
        throw EDatabaseError(QStringLiteral("Die SQL-Anweisung liefert keine Datenmenge"));
    const bool hasRow = st.step();
    const int n = sqlite3_column_count(s);
    QSet<QString> taken;
    for (int i = first; i < n; ++i) {
        ResultColumn col;
        const QString base = QString::fromUtf8(sqlite3_column_name(s, i));
        col.name = base;
        for (int k = 1; taken.contains(col.name.toLower()); ++k)
            col.name = base + u'_' + QString::number(k);
        taken.insert(col.name.toLower());
        col.decl = QString::fromUtf8(sqlite3_column_decltype(s, i));
        col.type = typeFromDecl(col.decl, &col.size);
        const char *table = sqlite3_column_table_name(s, i);
        const char *origin = sqlite3_column_origin_name(s, i);
        if (table && origin) {
            col.originTable = QString::fromUtf8(table);
            col.originColumn = QString::fromUtf8(origin);
            const char *declType = nullptr;
            const char *collation = nullptr;
            int notNull = 0, pk = 0, autoInc = 0;
            if (sqlite3_table_column_metadata(c.Handle(), sqlite3_column_database_name(s, i), table, origin,
                                              &declType, &collation, &notNull, &pk, &autoInc)
                == SQLITE_OK) {
                col.autoInc = autoInc
                              || (pk && declType && QString::fromUtf8(declType).trimmed().toUpper() == QLatin1String("INTEGER"));
            }
            col.writable = !updateTable.isEmpty() && col.originTable.compare(updateTable, Qt::CaseInsensitive) == 0;
        }
        if (col.autoInc)
            col.type = ftAutoInc;
        if (col.type == ftUnknown)
            col.type = hasRow ? typeFromStorageClass(sqlite3_column_type(s, i)) : ftString;
        columns.push_back(col);
    }
    return hasRow;
}

// Runs the select and reads every row.
class AllAtOnce : public RowSource
{
public:
    AllAtOnce(Connection &c, const SelectSpec &spec)
        : m_statement(std::make_unique<Statement>(c, spec.sql))
        , m_first(spec.hiddenRowid ? 1 : 0)
    {
        m_statement->bind(spec.named, spec.positional);
        m_hasRow = firstStep(c, *m_statement, m_first, spec.updateTable, m_columns);
    }

    Rows read(const std::vector<FieldType> &types, int calcCount, qint64 &nextSerial) override
    {
        Rows rows;
        sqlite3_stmt *s = m_statement->get();
        while (m_hasRow) {
            Record *r = m_records.add();
            fillRecord(r, s, m_first, types, calcCount);
            if (m_first) {
                r->hasRowid = sqlite3_column_type(s, 0) != SQLITE_NULL;
                r->rowid = sqlite3_column_int64(s, 0);
            }
            r->serial = nextSerial++;
            rows.push_back(Row(r));
            m_hasRow = m_statement->step();
        }
        m_statement.reset();
        return rows;
    }

private:
    std::unique_ptr<Statement> m_statement;
    int m_first = 0;
    bool m_hasRow = false;
    RecordStore m_records;
};

// The keys in order, the first page of rows at once and the others as they are needed.
class ByKey : public RowSource
{
public:
    // keys: the rows in order as keys (records for the keys that cannot stand alone);
    // writes: as they stood before the keys were read.
    ByKey(Connection &c, const SelectSpec &spec, Rows keys, RecordStore records, const Writes &writes)
        : m_spec(spec)
        , m_writes(writes)
        , m_pageRows(std::max(1, readByKey().pageRows))
        , m_rowSql(pageStatement(spec.rowSql, m_pageRows))
        , m_keys(std::move(keys))
        , m_records(std::move(records))
        , m_statement(std::make_unique<Statement>(c, m_rowSql))
    {
        QVariantList page;
        for (size_t i = 0; i < size_t(m_pageRows); ++i) {
            qint64 rowid = 0;
            page << (i < firstPage() && m_keys[i].rowid(&rowid) ? QVariant(rowid) : QVariant());
        }
        m_statement->bind({}, page);
        m_hasRow = firstStep(c, *m_statement, 1, spec.updateTable, m_columns);
    }

    Rows read(const std::vector<FieldType> &types, int calcCount, qint64 &) override
    {
        m_types = types;
        m_calcCount = calcCount;
        const size_t first = firstPage();
        Rows rows = std::move(m_keys);
        // The first page, read now.
        QHash<qint64, Record *> page;
        for (size_t i = 0; i < first; ++i) {
            Record *r = recordOf(rows[i]);
            r->slot = int(i);
            page.insert(r->rowid, r);
        }
        sqlite3_stmt *s = m_statement->get();
        while (m_hasRow) {
            Record *r = page.value(sqlite3_column_int64(s, 0));
            if (r && !r->loaded())
                fillRecord(r, s, 1, m_types, m_calcCount);
            m_hasRow = m_statement->step();
        }
        m_statement.reset();
        std::vector<Record *> gone;
        for (size_t i = 0; i < first; ++i)
            settle(rows[i].record(), gone);
        const auto firstEnd = rows.begin() + std::ptrdiff_t(first);
        rows.erase(std::remove_if(rows.begin(), firstEnd, [](const Row &row) { return row.gone(); }), firstEnd);
        return rows;
    }

    bool unchanged(Connection &c, const SelectSpec &spec) const override
    {
        const auto same = [](const QVariant &a, const QVariant &b) { return a.metaType() == b.metaType() && a == b; };
        const auto sameNamed = [&](const QPair<QString, QVariant> &a, const QPair<QString, QVariant> &b) {
            return a.first == b.first && same(a.second, b.second);
        };
        return spec.sql == m_spec.sql && spec.keySql == m_spec.keySql && spec.plainKeySql == m_spec.plainKeySql
               && spec.rowSql == m_spec.rowSql && spec.updateTable == m_spec.updateTable
               && spec.hiddenRowid == m_spec.hiddenRowid
               && std::equal(spec.positional.begin(), spec.positional.end(), m_spec.positional.begin(),
                             m_spec.positional.end(), same)
               && std::equal(spec.named.begin(), spec.named.end(), m_spec.named.begin(), m_spec.named.end(), sameNamed)
               && Writes::of(c).same(m_writes);
    }

    void load(Connection &c, Rows &rows, size_t at, std::initializer_list<const Record *> inUse,
              std::vector<Record *> &gone) override
    {
        // The rows of its page whose values are not held.
        QHash<qint64, Record *> page;
        sqlite3_stmt *s = c.cachedStatement(m_rowSql);
        const size_t start = at - at % size_t(m_pageRows);
        for (size_t i = start; i < std::min(rows.size(), start + size_t(m_pageRows)); ++i) {
            Record *r = recordOf(rows[i]);
            if (!r->loaded() && !r->gone && r->hasRowid) {
                r->slot = int(i);
                page.insert(r->rowid, r);
                sqlite3_bind_int64(s, int(page.size()), r->rowid);
            }
        }
        while (stepCached(c, s))
            if (Record *r = page.value(sqlite3_column_int64(s, 0)))
                fillRecord(r, s, 1, m_types, m_calcCount);
        sqlite3_reset(s);
        for (Record *r : std::as_const(page))
            settle(r, gone);
        // The rows read longest ago lose their values, but for the ones in use.
        const size_t keep = size_t(std::max(1, readByKey().pagesKept)) * size_t(m_pageRows);
        for (size_t n = m_loaded.size(); m_loaded.size() > keep && n > 0; --n) {
            Record *old = m_loaded.front();
            m_loaded.pop_front();
            if (std::find(inUse.begin(), inUse.end(), old) != inUse.end() || page.contains(old->rowid)) {
                m_loaded.push_back(old);
                continue;
            }
            old->data.reset();
        }
    }

    void forget(Record &record) override
    {
        const auto it = std::find(m_loaded.begin(), m_loaded.end(), &record);
        if (it != m_loaded.end())
            m_loaded.erase(it);
    }

private:
    size_t firstPage() const { return std::min(m_keys.size(), size_t(m_pageRows)); }

    // The record of a row, made for a key.
    Record *recordOf(Row &row)
    {
        if (!row.isKey())
            return row.record();
        Record *r = m_records.add();
        r->rowid = row.key();
        r->hasRowid = true;
        row = Row(r);
        return r;
    }

    // A row just read; one that did not come is gone since the keys were read.
    void settle(Record *r, std::vector<Record *> &gone)
    {
        if (!r->loaded()) {
            r->gone = true;
            gone.push_back(r);
            return;
        }
        m_loaded.push_back(r);
    }

    SelectSpec m_spec;
    Writes m_writes;
    int m_pageRows = 1;
    QString m_rowSql;
    Rows m_keys;           // until the rows are read
    RecordStore m_records; // of the rows read
    std::unique_ptr<Statement> m_statement;
    bool m_hasRow = false;
    std::vector<FieldType> m_types;
    int m_calcCount = 0;
    std::deque<Record *> m_loaded; // the records read, the oldest first
};

} // namespace

ReadByKey &readByKey()
{
    static ReadByKey figures;
    return figures;
}

Record *RecordStore::add()
{
    if (m_size == m_blocks.size() * Block)
        m_blocks.push_back(std::make_unique<Record[]>(Block));
    return &(*this)[m_size++];
}

void RecordStore::clear()
{
    m_blocks.clear();
    m_size = 0;
}

std::unique_ptr<RowSource> RowSource::open(Connection &c, const SelectSpec &spec)
{
    // A big table is read by key: the keys in order now, the rows as they are needed.
    if (!spec.keySql.isEmpty() && spec.hiddenRowid) {
        const Writes writes = Writes::of(c);
        Rows keys;
        RecordStore records;
        if (spec.plainKeySql.isEmpty() || !readKeysInGermanOrder(c, spec, keys, records)) {
            keys.clear();
            records.clear();
            readKeys(c, spec, keys, records);
        }
        if (keys.size() > size_t(std::max(0, readByKey().rowsReadAtOnce)))
            return std::make_unique<ByKey>(c, spec, std::move(keys), std::move(records), writes);
    }
    return std::make_unique<AllAtOnce>(c, spec);
}

bool RowSource::unchanged(Connection &, const SelectSpec &) const
{
    return false;
}

void RowSource::load(Connection &, Rows &, size_t, std::initializer_list<const Record *>, std::vector<Record *> &)
{
}

void RowSource::forget(Record &)
{
}

} // namespace platform::db::detail
