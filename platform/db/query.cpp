/*
 * Implements a query dataset over SQLite statements. SqlStrings holds the statement lines and
 * calls back into its Query on every change; the Query then closes itself and rebuilds its
 * parameter list from the :name markers, keeping the values of names still present. selectSpec
 * turns the text into the statement the dataset opens: it translates it through the connection,
 * adds the German order and passes the parameter values by name. For an editable query it also
 * picks the update table and splices in that table's key as a hidden rowid column. ExecSQL runs
 * the text once without reading rows.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/engine_p.h"
#include "platform/db/order.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

using platform::sys::EDatabaseError;

namespace platform::db {

namespace {

// The :name parameters of a statement, outside texts, quoted names and comments.
QStringList parameterNames(const QString &s)
{
    // Quoted texts (with doubled quotes inside), bracketed names and both comment styles are
    // skipped, so a colon inside them is not taken for a parameter. Names are deduplicated without
    // regard to case, keeping the first spelling: 'a = :Id or b = :id' gives [Id].
    QStringList names;
    QSet<QString> seen;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            for (++i; i < n; ++i) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == u'[') {
            // An unclosed bracket, like an unclosed quote, runs to the end of the text.
            const qsizetype close = s.indexOf(u']', i);
            i = close < 0 ? n : close;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            const qsizetype nl = s.indexOf(u'\n', i);
            i = nl < 0 ? n : nl;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == u'_')
                   && (i == 0 || s[i - 1] != u':')) {
            // A name must start with a letter or underscore and must not follow another colon, so
            // '::x' yields no parameter. i is left on the name's last character because the loop
            // adds one.
            qsizetype j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            if (!seen.contains(name.toLower())) {
                seen.insert(name.toLower());
                names << name;
            }
            i = j - 1;
        }
    }
    return names;
}

// Position right after the leading SELECT keyword (and DISTINCT / ALL), or -1.
qsizetype afterSelect(const QString &sql)
{
    // Allows white space, comments and opening parentheses before SELECT. For '(SELECT DISTINCT a
    // FROM t)' the result points just after DISTINCT, where the key column is inserted.
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/|\()*select\b(?:\s+(?:distinct|all)\b)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return -1;
    return m.capturedEnd();
}

// The name under which the table is known in the statement: itself, or its alias.
QString tableAlias(const QString &sql, const QString &table)
{
    static const QSet<QString> keywords{QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
                                        QStringLiteral("outer"), QStringLiteral("cross"), QStringLiteral("join"),
                                        QStringLiteral("on"), QStringLiteral("where"), QStringLiteral("group"),
                                        QStringLiteral("order"), QStringLiteral("natural"), QStringLiteral("using"),
                                        QStringLiteral("limit"), QStringLiteral("union"), QStringLiteral("having")};
    // Built on each call because the table name is part of the pattern. Takes the first word after
    // the table name (past an optional AS) that is not a join or clause keyword: 'FROM kunden k
    // JOIN' gives k, while in 'FROM kunden WHERE' that match is passed over.
    const QRegularExpression re(QStringLiteral(R"(\b%1\b\s+(?:as\s+)?([A-Za-z_][A-Za-z0-9_]*))")
                                    .arg(QRegularExpression::escape(table)),
                                QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!keywords.contains(m.captured(1).toLower()))
            return m.captured(1);
    }
    return QString();
}

} // namespace

// --- SqlStrings -------------------------------------------------------------------------------

void SqlStrings::Clear()
{
    m_lines.clear();
    changed();
}

void SqlStrings::Add(const QString &line)
{
    m_lines.append(line);
    changed();
}

QString SqlStrings::Text() const
{
    return m_lines.join(u'\n');
}

void SqlStrings::SetText(const QString &text)
{
    QString t = text;
    // CRLF and a lone CR both become line feeds. One trailing empty line is dropped, so 'a\nb\n'
    // gives two lines and Text() returns 'a\nb'.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    m_lines = t.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    changed();
}

void SqlStrings::LoadFromFile(const QString &path)
{
    m_lines = platform::sys::readTextLines(path);
    changed();
}

void SqlStrings::changed()
{
    if (m_onChange)
        m_onChange();
}

// --- Query ------------------------------------------------------------------------------------

Query::Query(QObject *parent)
    : DataSet(parent)
{
    // Every change to the lines goes through sqlChanged, which closes the query and rebuilds the
    // parameters.
    m_sql.m_onChange = [this] { sqlChanged(); };
}

Query::~Query()
{
    // Clears the callback before the members are destroyed, so a change can no longer reach this
    // object.
    m_sql.m_onChange = nullptr;
}

void Query::sqlChanged()
{
    Close();
    // The new list is built before m_params is replaced, because FindParam still searches the old
    // list to carry values over by name, ignoring case.
    std::vector<std::unique_ptr<Param>> next;
    for (const QString &name : parameterNames(m_sql.Text())) {
        auto p = std::make_unique<Param>(name);
        if (Param *old = FindParam(name))
            p->SetValue(old->Value());
        next.push_back(std::move(p));
    }
    m_params = std::move(next);
}

Param *Query::FindParam(const QString &name) const
{
    for (const auto &p : m_params)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param *Query::ParamByName(const QString &name) const
{
    if (Param *p = FindParam(name))
        return p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' nicht gefunden").arg(name));
}

QList<QPair<QString, QVariant>> Query::paramValues() const
{
    QList<QPair<QString, QVariant>> out;
    for (const auto &p : m_params)
        out.append({p->Name(), p->Value()});
    return out;
}

void Query::SetUpdateTable(const QString &table)
{
    // Only a real change closes the query, since the update table shapes the statement that
    // selectSpec builds; SetRequestLive follows the same rule.
    if (m_updateTable == table)
        return;
    Close();
    m_updateTable = table;
}

void Query::SetRequestLive(bool on)
{
    if (m_requestLive == on)
        return;
    Close();
    m_requestLive = on;
}

bool Query::writable() const
{
    return !m_updateTable.isEmpty() || m_requestLive;
}

DataSet::SelectSpec Query::selectSpec()
{
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Keine SQL-Anweisung angegeben"));
    Connection *c = requireConnection();
    SelectSpec spec;
    // The connection translates the text first, and then each ORDER BY term that sorts text gets
    // the German collation.
    spec.sql = OrderStatement(c->Handle(), c->Translate(text));
    spec.named = paramValues();
    QString table = m_updateTable;
    if (table.isEmpty() && m_requestLive) {
        // A live query writes to the one table its columns come from.
        detail::Statement probe(*c, spec.sql);
        QSet<QString> tables;
        QString found;
        // Columns that come from no table, such as expressions, give no table name and are
        // ignored. A table is chosen only when exactly one remains, compared without regard to
        // case.
        for (int i = 0; i < sqlite3_column_count(probe.get()); ++i) {
            if (const char *t = sqlite3_column_table_name(probe.get(), i)) {
                found = QString::fromUtf8(t);
                tables.insert(found.toLower());
            }
        }
        if (tables.size() == 1)
            table = found;
    }
    if (table.isEmpty())
        return spec;
    // This position is where the key column goes, right after SELECT and any DISTINCT or ALL.
    const qsizetype at = afterSelect(spec.sql);
    if (at < 0)
        throw EDatabaseError(QStringLiteral("Nur eine SELECT-Anweisung kann bearbeitet werden"));
    // The key column: the table's INTEGER PRIMARY KEY (the rowid under its own name, which a
    // parenthesised join still shows), else the rowid.
    QString key = QStringLiteral("rowid");
    {
        // Finds the single INTEGER column that forms the whole primary key; a composite key or a
        // key of another type leaves rowid.
        detail::Statement pk(*c, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 "
                                                "AND upper(type) = 'INTEGER' AND (SELECT count(*) FROM "
                                                "pragma_table_info(?1) WHERE pk > 0) = 1"));
        pk.bind({}, {table});
        if (pk.step())
            key = detail::quoteIdent(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(pk.get(), 0))));
    }
    // Turns 'SELECT a FROM kunden' into 'SELECT "kunden".rowid AS "rowid", a FROM kunden'.
    auto withKey = [&](const QString &qualifier) {
        return spec.sql.left(at) + u' ' + detail::quoteIdent(qualifier) + u'.' + key + QStringLiteral(" AS \"rowid\",")
               + spec.sql.mid(at);
    };
    QString sql = withKey(table);
    // Preparing the statement is the test. When the table is aliased, its own name is not visible
    // and preparation fails, so the key is qualified by the alias instead; if no alias is found,
    // the error is raised again.
    try {
        detail::Statement probe(*c, sql);
    } catch (const EDatabaseError &) {
        const QString alias = tableAlias(spec.sql, table);
        if (alias.isEmpty())
            throw;
        sql = withKey(alias);
    }
    spec.sql = sql;
    spec.updateTable = table;
    spec.hiddenRowid = true;
    return spec;
}

void Query::ExecSQL()
{
    const QString text = m_sql.Text();
    if (text.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Keine SQL-Anweisung angegeben"));
    Connection *c = requireConnection();
    detail::Statement st(*c, c->Translate(text));
    st.bind(paramValues());
    // Steps to the end, discarding any rows.
    while (st.step()) {
    }
    // A read-only statement reports zero; any other reports the connection's change count for the
    // last statement.
    m_rowsAffected = sqlite3_stmt_readonly(st.get()) ? 0 : sqlite3_changes(c->Handle());
}

} // namespace platform::db
