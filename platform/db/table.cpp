/*
 * A dataset over one named table. selectSpec builds the select texts for the rows: the full
 * select, a key select, a key select in plain order when every order column is text, and a select
 * of rows by rowid. The order comes from IndexFieldNames or from a named index, and the schema
 * lookups are cached until the name, the order or the active state changes. A master link limits
 * the rows to those whose detail fields equal the master's current values and reloads them when
 * those values change.
 */
#include "platform/db/table.h"

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/engine_p.h"
#include "platform/db/order.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"

#include <QSet>

#include <sqlite3.h>

using platform::sys::EDatabaseError;

namespace platform::db {

namespace {

// The columns of a named index of the table, in index order.
QStringList indexColumns(Connection &c, const QString &table, const QString &index)
{
    // An index named table_index is preferred over one named plainly: the ORDER BY puts a match of
    // ?2 first. For table "Art" and index "Nr", "Art_Nr" wins over "Nr".
    detail::Statement find(c, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?1 COLLATE NOCASE "
        "AND (name=?2 COLLATE NOCASE OR name=?3 COLLATE NOCASE) "
        "ORDER BY name=?2 COLLATE NOCASE DESC"));
    find.bind({}, {table, table + u'_' + index, index});
    if (!find.step())
        throw EDatabaseError(QStringLiteral("Index '%1' der Tabelle '%2' nicht gefunden").arg(index, table));
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(find.get(), 0)));
    detail::Statement info(c, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
    info.bind({}, {name});
    QStringList cols;
    while (info.step()) {
        if (sqlite3_column_type(info.get(), 0) == SQLITE_NULL)
            continue; // an expression: no field to name
        cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0)));
    }
    return cols;
}

// The table's key columns in key order (none for a table without a declared key).
QStringList keyColumns(Connection &c, const QString &table)
{
    // pk is the column's position in the key, from 1; columns outside the key have 0.
    detail::Statement info(c, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"));
    info.bind({}, {table});
    QStringList out;
    while (info.step())
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0)));
    return out;
}

// Columns that sort in German order; numbers, keys and dates keep their plain order, and their
// indexes serve it.
QSet<QString> textColumns(Connection &c, const QString &table)
{
    detail::Statement info(c, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
    info.bind({}, {table});
    QSet<QString> out;
    while (info.step()) {
        // Names are held in lower case so that selectSpec can look them up regardless of case.
        if (SortsAsText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1)))))
            out.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0))).toLower());
    }
    return out;
}

} // namespace

class Table::MasterLink : public DataLink
{
public:
    explicit MasterLink(Table &table)
        : m_table(table)
    {
    }

protected:
    // Every master notification goes to masterChanged, which reloads only when the link values
    // differ.
    void ActiveChanged() override { m_table.masterChanged(); }
    void DataSetChanged() override { m_table.masterChanged(); }
    void DataSetScrolled() override { m_table.masterChanged(); }
    void RecordChanged(Field *) override { m_table.masterChanged(); }

private:
    Table &m_table;
};

Table::Table(QObject *parent)
    : DataSet(parent)
{
}

Table::~Table()
{
    // Released in the destructor body, while the Table it refers to is still whole.
    m_masterLink.reset();
}

void Table::SetTableName(const QString &name)
{
    QString n = name.trimmed();
    // Trimmed first, so " Kunden.DB " becomes "Kunden".
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    m_tableName = n;
    // Drops both cached lookups but does not reload, unlike orderChanged.
    m_orderColumns.reset();
    m_textColumns.reset();
}

void Table::SetIndexName(const QString &name)
{
    // IndexName and IndexFieldNames exclude each other: setting one clears the other.
    m_indexName = name;
    m_indexFieldNames.clear();
    orderChanged();
}

void Table::SetIndexFieldNames(const QString &fields)
{
    m_indexFieldNames = fields;
    m_indexName.clear();
    orderChanged();
}

void Table::orderChanged()
{
    m_orderColumns.reset();
    if (Active())
        reload(false), notifyDataSetChanged();
}

void Table::SetMasterSource(DataSource *source)
{
    // A null source drops the link; the next selectSpec then reads without it.
    if (!source) {
        m_masterLink.reset();
        return;
    }
    if (!m_masterLink)
        m_masterLink = std::make_unique<MasterLink>(*this);
    m_masterLink->SetDataSource(source);
}

DataSource *Table::MasterSource() const
{
    return m_masterLink ? m_masterLink->GetDataSource() : nullptr;
}

void Table::SetMasterFields(const QString &fields)
{
    m_masterFields = fields;
}

void Table::SetDetailFields(const QString &fields)
{
    m_detailFields = fields;
}

QStringList Table::orderColumns()
{
    if (m_orderColumns)
        return *m_orderColumns;
    QStringList cols;
    // IndexFieldNames wins over IndexName. With neither, the list is empty and the rows come in
    // rowid order only.
    if (!m_indexFieldNames.isEmpty())
        cols = detail::splitNames(m_indexFieldNames);
    else if (!m_indexName.isEmpty())
        cols = indexColumns(*requireConnection(), m_tableName, m_indexName);
    m_orderColumns = cols;
    return cols;
}

QStringList Table::detailFieldList()
{
    const int count = detail::splitNames(m_masterFields).size();
    QStringList fields = detail::splitNames(m_detailFields);
    // Detail fields are taken from DetailFields, then from the leading order columns, then from
    // the key. With two master fields and an order of (Nr, Pos, Datum), they are Nr and Pos.
    if (fields.isEmpty())
        fields = orderColumns().mid(0, count);
    // Without an index the link is on the detail's key (a detail ordered by its key).
    if (fields.isEmpty())
        fields = keyColumns(*requireConnection(), m_tableName);
    // Too few detail fields is an error; any beyond the master field count are cut off.
    if (fields.size() < count)
        throw EDatabaseError(QStringLiteral("%1: die Detailfelder der Verknüpfung fehlen").arg(m_tableName));
    return fields.mid(0, count);
}

QVariantList Table::masterValues() const
{
    QVariantList values;
    DataSource *src = MasterSource();
    DataSet *master = src ? src->DataSet() : nullptr;
    const QStringList names = detail::splitNames(m_masterFields);
    for (const QString &n : names) {
        // A missing, closed or empty master gives null for every field, which selectSpec turns
        // into no rows.
        if (!master || !master->Active() || master->IsEmpty()) {
            values << QVariant();
            continue;
        }
        Field *f = master->FindField(n);
        values << (f ? f->Value() : QVariant());
    }
    return values;
}

DataSet::SelectSpec Table::selectSpec()
{
    if (m_tableName.isEmpty())
        throw EDatabaseError(QStringLiteral("Kein Tabellenname angegeben"));
    SelectSpec spec;
    spec.updateTable = m_tableName;
    spec.hiddenRowid = true;
    const QString from = QStringLiteral(" FROM ") + detail::quoteIdent(m_tableName);
    // Ends at "rowid IN ": pageStatement appends the numbered parameters of a page.
    spec.rowSql = QStringLiteral("SELECT rowid AS \"rowid\", *") + from + QStringLiteral(" WHERE rowid IN ");
    QString where;
    m_linked = MasterSource() && !m_masterFields.isEmpty();
    if (m_linked) {
        const QStringList details = detailFieldList();
        m_linkValues = masterValues();
        bool missing = false;
        QStringList conds;
        for (int i = 0; i < details.size(); ++i) {
            // Any null link value gives WHERE 0 with no parameters, so positional is cleared to
            // match.
            if (!m_linkValues[i].isValid() || m_linkValues[i].isNull())
                missing = true;
            conds << detail::quoteIdent(details[i]) + QStringLiteral("=?%1").arg(i + 1);
            spec.positional << m_linkValues[i];
        }
        // Without a master value there are no detail rows.
        where = QStringLiteral(" WHERE ") + (missing ? QStringLiteral("0") : conds.join(QStringLiteral(" AND ")));
        if (missing)
            spec.positional.clear();
    }
    QStringList order;
    const QStringList columns = orderColumns();
    // Text columns are read only when there is an order to apply them to.
    if (!columns.isEmpty() && !m_textColumns)
        m_textColumns = textColumns(*requireConnection(), m_tableName);
    const QSet<QString> texts = columns.isEmpty() ? QSet<QString>() : *m_textColumns;
    QStringList plain;
    bool allText = !columns.isEmpty();
    for (const QString &c : columns) {
        const bool text = texts.contains(c.toLower());
        order << detail::quoteIdent(c) + (text ? QStringLiteral(" COLLATE ") + QLatin1String(GermanCollation) : QString());
        plain << detail::quoteIdent(c);
        allText = allText && text;
    }
    // rowid last makes the order total, so rows with equal values keep a fixed order; the
    // German-order check on plainKeySql relies on rowids ascending within equal texts.
    order << QStringLiteral("rowid");
    const QString tail = from + where + QStringLiteral(" ORDER BY ") + order.join(u',');
    spec.sql = QStringLiteral("SELECT rowid AS \"rowid\", *") + tail;
    spec.keySql = QStringLiteral("SELECT rowid") + tail;
    // Only when every order column is text: RowSource reads these keys in plain order and falls
    // back to keySql if any neighbouring pair is out of German order.
    if (allText)
        spec.plainKeySql = QStringLiteral("SELECT rowid, ") + plain.join(u',') + from + where + QStringLiteral(" ORDER BY ")
                           + plain.join(u',') + QStringLiteral(",rowid");
    return spec;
}

void Table::initNewRecord()
{
    if (!m_linked)
        return;
    const QStringList details = detailFieldList();
    const QVariantList values = masterValues();
    for (int i = 0; i < details.size() && i < values.size(); ++i)
        if (values[i].isValid() && !values[i].isNull())
            setFieldQuietly(FieldByName(details[i]), values[i]);
}

void Table::afterActiveChange()
{
    // Opened or closed: the schema is read again on the next read.
    m_orderColumns.reset();
    m_textColumns.reset();
}

void Table::masterChanged()
{
    if (!Active() || !m_linked)
        return;
    const QVariantList now = masterValues();
    bool same = now.size() == m_linkValues.size();
    // Values are compared through keyTextExternal rather than QVariant equality.
    for (int i = 0; same && i < now.size(); ++i)
        same = detail::keyTextExternal(now[i]) == detail::keyTextExternal(m_linkValues[i]);
    if (same)
        return;
    CheckBrowseMode();
    // The rows are read again under the new master values; AfterScroll, if set, is called after
    // the reload.
    reload(false);
    notifyDataSetChanged();
    if (AfterScroll)
        AfterScroll(*this);
}

} // namespace platform::db
