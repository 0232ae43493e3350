/*
 * Writes a dataset's rows back to one table by rowid. reset names the table and its columns and
 * drops the cached insert texts. insert builds one INSERT … RETURNING text per pattern of assigned
 * columns and reads the table's own values back into the record. update writes only the assigned
 * columns that changed. remove deletes by rowid. Each statement comes from the connection's cache,
 * is stepped to its end and reset.
 */
#include "platform/db/rowwriter_p.h"

#include "platform/db/connection.h"
#include "platform/db/engine_p.h"
#include "platform/db/record_p.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"

#include <QStringList>

#include <sqlite3.h>

using platform::sys::EDatabaseError;

namespace platform::db::detail {

void RowWriter::reset(const QString &table, std::vector<Column> columns)
{
    m_table = table;
    m_columns = std::move(columns);
    m_insertStatements.clear();
}

void RowWriter::insert(Connection &c, Record &r, const std::vector<bool> &assigned)
{
    if (m_table.isEmpty())
        throw EDatabaseError(QStringLiteral("Schreibgeschützte Datenmenge kann nicht geändert werden"));
    // The statement depends only on which columns were assigned: build it once per pattern.
    QByteArray pattern(qsizetype(m_columns.size()), '0');
    // One character per column, '1' for a column both writable and assigned: of three writable
    // columns with only the second assigned, the pattern is "010". An assigned column that is not
    // writable stays '0'.
    for (size_t k = 0; k < m_columns.size(); ++k)
        if (m_columns[k].writable && assigned[k])
            pattern[qsizetype(k)] = '1';
    auto it = m_insertStatements.constFind(pattern);
    if (it == m_insertStatements.constEnd()) {
        QStringList names, marks;
        // Assigned values are stored as bound; the database's own values (key, defaults) come back.
        QStringList returning{QStringLiteral("rowid")};
        for (size_t k = 0; k < m_columns.size(); ++k) {
            const Column &col = m_columns[k];
            if (!col.writable)
                continue;
            if (pattern[qsizetype(k)] == '1') {
                names << quoteIdent(col.name);
                marks << QStringLiteral("?");
            } else {
                // Unassigned writable columns come back after the rowid, in column order; the read
                // loop after the step walks the columns with the same test, so both orders must
                // stay alike.
                returning << quoteIdent(col.name);
            }
        }
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdent(m_table);
        // With nothing assigned the table fills every column itself, and RETURNING still brings
        // back the rowid and all writable columns.
        if (names.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        sql += QStringLiteral(" RETURNING ") + returning.join(u',');
        it = m_insertStatements.insert(pattern, sql);
    }
    sqlite3_stmt *s = c.cachedStatement(*it);
    int bindIndex = 1;
    // Bind indices follow the order of the names list, since both walk the columns in order. The
    // record must hold values, as r.data is dereferenced.
    for (size_t k = 0; k < m_columns.size(); ++k)
        if (pattern[qsizetype(k)] == '1')
            bindInternal(s, bindIndex++, m_columns[k].type, r.data->values[int(k)]);
    if (stepCached(c, s)) {
        r.hasRowid = true;
        r.rowid = sqlite3_column_int64(s, 0);
        // Column 0 of the returned row is the rowid. For pattern "010" with three writable
        // columns, result columns 1 and 2 go to columns 0 and 2.
        int col = 1;
        for (size_t k = 0; k < m_columns.size(); ++k)
            if (m_columns[k].writable && pattern[qsizetype(k)] != '1')
                r.data->values[int(k)] = readColumn(s, col++, m_columns[k].type);
        while (stepCached(c, s)) {
        }
    }
    sqlite3_reset(s);
}

void RowWriter::update(Connection &c, const Record &r, const Record *saved, const std::vector<bool> &assigned)
{
    QStringList sets;
    std::vector<size_t> bound;
    for (size_t k = 0; k < m_columns.size(); ++k) {
        if (!assigned[k] || !m_columns[k].writable)
            continue;
        // Skipped only when value and nullness both match, so a change between null and a value
        // that compares equal is still written.
        if (saved && saved->data->values[int(k)] == r.data->values[int(k)]
            && isNull(saved->data->values[int(k)]) == isNull(r.data->values[int(k)]))
            continue;
        sets << quoteIdent(m_columns[k].name) + QStringLiteral("=?");
        bound.push_back(k);
    }
    // Returns before the rowid check, so a record without a key passes when nothing changed.
    if (sets.isEmpty())
        return;
    if (!r.hasRowid)
        throw EDatabaseError(QStringLiteral("Datensatz ohne Schlüssel kann nicht gespeichert werden"));
    const QString sql = QStringLiteral("UPDATE ") + quoteIdent(m_table) + QStringLiteral(" SET ")
                        + sets.join(u',') + QStringLiteral(" WHERE rowid=?");
    sqlite3_stmt *s = c.cachedStatement(sql);
    for (size_t i = 0; i < bound.size(); ++i) {
        const size_t k = bound[i];
        bindInternal(s, int(i) + 1, m_columns[k].type, r.data->values[int(k)]);
    }
    sqlite3_bind_int64(s, int(bound.size()) + 1, r.rowid);
    while (stepCached(c, s)) {
    }
    sqlite3_reset(s);
    // Zero changes after the UPDATE means no row with that rowid was left.
    if (sqlite3_changes(c.Handle()) == 0)
        throw EDatabaseError(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht"));
}

void RowWriter::remove(Connection &c, const Record &r)
{
    if (!r.hasRowid)
        throw EDatabaseError(QStringLiteral("Datensatz ohne Schlüssel kann nicht gelöscht werden"));
    const QString sql = QStringLiteral("DELETE FROM ") + quoteIdent(m_table) + QStringLiteral(" WHERE rowid=?");
    sqlite3_stmt *s = c.cachedStatement(sql);
    sqlite3_bind_int64(s, 1, r.rowid);
    while (stepCached(c, s)) {
    }
    sqlite3_reset(s);
}

} // namespace platform::db::detail
