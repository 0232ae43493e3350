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
    r->values.resize(ncols);
    QVariant *out = r->values.data();
    for (int k = 0; k < ncols; ++k)
        out[k] = readColumn(s, k + first, types[size_t(k)]);
    r->calc.resize(calcCount);
    r->loaded = true;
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

// The keys of a table in German order read through plainKeySql; false when that order is not
// the German one.
bool readKeysInGermanOrder(Connection &c, const SelectSpec &spec, std::vector<qint64> &keys)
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
        keys.push_back(sqlite3_column_int64(st.get(), 0));
        std::swap(previous, current);
    }
    return true;
}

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

    std::vector<Record *> read(const std::vector<FieldType> &types, int calcCount, qint64 &nextSerial) override
    {
        std::vector<Record *> rows;
        sqlite3_stmt *s = m_statement->get();
        while (m_hasRow) {
            Record *r = m_records.add();
            fillRecord(r, s, m_first, types, calcCount);
            if (m_first) {
                r->hasRowid = sqlite3_column_type(s, 0) != SQLITE_NULL;
                r->rowid = sqlite3_column_int64(s, 0);
            }
            r->serial = nextSerial++;
            rows.push_back(r);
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
    ByKey(Connection &c, const SelectSpec &spec, std::vector<qint64> keys)
        : m_keys(std::move(keys))
        , m_pageRows(std::max(1, readByKey().pageRows))
        , m_rowSql(pageStatement(spec.rowSql, m_pageRows))
        , m_statement(std::make_unique<Statement>(c, m_rowSql))
    {
        QVariantList page;
        for (size_t i = 0; i < size_t(m_pageRows); ++i)
            page << (i < firstPage() ? QVariant(m_keys[i]) : QVariant());
        m_statement->bind({}, page);
        m_hasRow = firstStep(c, *m_statement, 1, spec.updateTable, m_columns);
    }

    std::vector<Record *> read(const std::vector<FieldType> &types, int calcCount, qint64 &nextSerial) override
    {
        m_types = types;
        m_calcCount = calcCount;
        std::vector<Record *> rows;
        rows.reserve(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i) {
            Record *r = m_records.add();
            r->rowid = m_keys[i];
            r->hasRowid = true;
            r->loaded = false;
            r->slot = int(i);
            r->serial = nextSerial++;
            rows.push_back(r);
        }
        // The first page, read now.
        QHash<qint64, Record *> page;
        for (size_t i = 0; i < firstPage(); ++i)
            page.insert(m_keys[i], rows[i]);
        sqlite3_stmt *s = m_statement->get();
        while (m_hasRow) {
            Record *r = page.value(sqlite3_column_int64(s, 0));
            if (r && !r->loaded)
                fillRecord(r, s, 1, m_types, m_calcCount);
            m_hasRow = m_statement->step();
        }
        m_statement.reset();
        std::vector<Record *> gone;
        for (size_t i = 0; i < firstPage(); ++i)
            settle(rows[i], gone);
        const auto firstEnd = rows.begin() + std::ptrdiff_t(firstPage());
        rows.erase(std::remove_if(rows.begin(), firstEnd, [](const Record *r) { return r->gone; }), firstEnd);
        m_keys = std::vector<qint64>();
        return rows;
    }

    void load(Connection &c, Record &record, std::initializer_list<const Record *> inUse, std::vector<Record *> &gone) override
    {
        if (record.loaded || record.slot < 0)
            return;
        // The rows of its page that are known by key only.
        QHash<qint64, Record *> page;
        sqlite3_stmt *s = c.cachedStatement(m_rowSql);
        const size_t start = size_t(record.slot) - size_t(record.slot) % size_t(m_pageRows);
        for (size_t i = start; i < std::min(m_records.size(), start + size_t(m_pageRows)); ++i) {
            Record &r = m_records[i];
            if (!r.loaded && r.slot >= 0) {
                page.insert(r.rowid, &r);
                sqlite3_bind_int64(s, int(page.size()), r.rowid);
            }
        }
        while (stepCached(c, s))
            if (Record *r = page.value(sqlite3_column_int64(s, 0)))
                fillRecord(r, s, 1, m_types, m_calcCount);
        sqlite3_reset(s);
        for (Record *r : std::as_const(page))
            settle(r, gone);
        // The rows read longest ago go, but for the ones in use.
        const size_t keep = size_t(std::max(1, readByKey().pagesKept)) * size_t(m_pageRows);
        for (size_t n = m_loaded.size(); m_loaded.size() > keep && n > 0; --n) {
            Record *old = m_loaded.front();
            m_loaded.pop_front();
            if (std::find(inUse.begin(), inUse.end(), old) != inUse.end() || page.contains(old->rowid)) {
                m_loaded.push_back(old);
                continue;
            }
            old->values = QVector<QVariant>();
            old->calc = QVector<QVariant>();
            old->loaded = false;
            old->calcGen = 0;
        }
    }

    void forget(Record &record) override
    {
        if (record.slot < 0)
            return;
        record.slot = -1;
        const auto it = std::find(m_loaded.begin(), m_loaded.end(), &record);
        if (it != m_loaded.end())
            m_loaded.erase(it);
    }

private:
    size_t firstPage() const { return std::min(m_keys.size(), size_t(m_pageRows)); }

    // A row just read; one that did not come is gone since the keys were read.
    void settle(Record *r, std::vector<Record *> &gone)
    {
        if (!r->loaded) {
            r->gone = true;
            r->slot = -1;
            gone.push_back(r);
            return;
        }
        r->calcGen = 0;
        m_loaded.push_back(r);
    }

    std::vector<qint64> m_keys; // until the rows are read
    int m_pageRows = 1;
    QString m_rowSql;
    std::unique_ptr<Statement> m_statement;
    bool m_hasRow = false;
    std::vector<FieldType> m_types;
    int m_calcCount = 0;
    RecordStore m_records;         // by slot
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

std::unique_ptr<RowSource> RowSource::open(Connection &c, const SelectSpec &spec, size_t expectedRows)
{
    // A big table is read by key: the keys in order now, the rows as they are needed.
    if (!spec.keySql.isEmpty() && spec.hiddenRowid) {
        std::vector<qint64> keys;
        keys.reserve(expectedRows);
        if (spec.plainKeySql.isEmpty() || !readKeysInGermanOrder(c, spec, keys)) {
            keys.clear();
            Statement ks(c, spec.keySql);
            ks.bind(spec.named, spec.positional);
            while (ks.step())
                keys.push_back(sqlite3_column_int64(ks.get(), 0));
        }
        if (keys.size() > size_t(std::max(0, readByKey().rowsReadAtOnce)))
            return std::make_unique<ByKey>(c, spec, std::move(keys));
    }
    return std::make_unique<AllAtOnce>(c, spec);
}

void RowSource::load(Connection &, Record &, std::initializer_list<const Record *>, std::vector<Record *> &)
{
}

void RowSource::forget(Record &)
{
}

} // namespace platform::db::detail
