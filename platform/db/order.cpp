#include "platform/db/order.h"

#include "platform/db/dialect.h"

#include <QStringList>

#include <cstring>
#include <optional>
#include <vector>

#include <sqlite3.h>

namespace platform::db {

namespace {

// Walks a UTF-8 text in German order units: ASCII letters in lower case, Ä/ä Ö/ö Ü/ü as a o u,
// ß as two s; every other byte as it is (UTF-8 keeps the order of the characters).
class Units
{
public:
    Units(const unsigned char *p, const unsigned char *end)
        : m_p(p)
        , m_end(end)
    {
    }

    // The next unit, -1 at the end.
    int next()
    {
        if (m_pending) {
            const int c = m_pending;
            m_pending = 0;
            return c;
        }
        if (m_p >= m_end)
            return -1;
        const unsigned char c = *m_p++;
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
        if (c == 0xC3 && m_p < m_end) {
            switch (*m_p) {
            case 0x84: // Ä
            case 0xA4: // ä
                ++m_p;
                return 'a';
            case 0x96: // Ö
            case 0xB6: // ö
                ++m_p;
                return 'o';
            case 0x9C: // Ü
            case 0xBC: // ü
                ++m_p;
                return 'u';
            case 0x9F: // ß
                ++m_p;
                m_pending = 's';
                return 's';
            default:
                break;
            }
        }
        return c;
    }

private:
    const unsigned char *m_p;
    const unsigned char *m_end;
    int m_pending = 0;
};

int collate(void *, int aSize, const void *a, int bSize, const void *b)
{
    return CompareGermanUtf8(static_cast<const char *>(a), aSize, static_cast<const char *>(b), bSize);
}

} // namespace

int CompareGermanUtf8(const char *a, int aSize, const char *b, int bSize)
{
    const auto *pa = reinterpret_cast<const unsigned char *>(a);
    const auto *pb = reinterpret_cast<const unsigned char *>(b);
    Units ua(pa, pa + aSize), ub(pb, pb + bSize);
    for (;;) {
        const int ca = ua.next();
        const int cb = ub.next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca < 0)
            break;
    }
    // Equal in German order: the exact texts decide ("Meier" before "meier").
    const int n = std::memcmp(a, b, size_t(aSize < bSize ? aSize : bSize));
    if (n != 0)
        return n < 0 ? -1 : 1;
    return aSize == bSize ? 0 : (aSize < bSize ? -1 : 1);
}

int CompareGerman(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return CompareGermanUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

bool SortsAsText(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return true;
    return type.trimmed().isEmpty() || (type.contains(QLatin1String("BLOB")) && !type.contains(QLatin1String("INT")));
}

namespace {

// A prepared statement, finalised when it goes; never stepped.
class Prepared
{
public:
    Prepared(sqlite3 *handle, const QString &sql)
    {
        if (!sql.isEmpty())
            sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
    }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Whether a term is one bare name (maybe quoted) or a number, and which.
QString bareName(const QString &term)
{
    QString t = term.trimmed();
    if (t.size() >= 2 && ((t.front() == u'"' && t.back() == u'"') || (t.front() == u'[' && t.back() == u']')
                          || (t.front() == u'`' && t.back() == u'`')))
        return t.mid(1, t.size() - 2);
    for (const QChar c : t)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return QString();
    return t;
}

std::optional<QString> declaredType(sqlite3_stmt *stmt, int column)
{
    if (!stmt || column < 0 || column >= sqlite3_column_count(stmt))
        return std::nullopt;
    const char *decl = sqlite3_column_decltype(stmt, column);
    if (!decl)
        return std::nullopt; // an expression
    return QString::fromUtf8(decl);
}

} // namespace

QString OrderStatement(sqlite3 *handle, const QString &statement)
{
    const QStringList terms = OuterOrderTerms(statement);
    if (terms.isEmpty())
        return GermanOrderBy(statement);
    std::vector<bool> german(size_t(terms.size()), true);
    const Prepared plain(handle, statement);
    if (!plain.get())
        return GermanOrderBy(statement); // the open reports the error
    // A position or a result name first, as SQLite resolves them.
    const int results = sqlite3_column_count(plain.get());
    QStringList others;
    std::vector<int> other;
    for (int i = 0; i < terms.size(); ++i) {
        const QString name = bareName(terms[i]);
        bool isPosition = false;
        const int position = name.toInt(&isPosition);
        int found = isPosition ? position - 1 : -1;
        for (int c = 0; c < results && found < 0 && !name.isEmpty(); ++c)
            if (name.compare(QString::fromUtf8(sqlite3_column_name(plain.get(), c)), Qt::CaseInsensitive) == 0)
                found = c;
        if (found >= 0 || isPosition) {
            const std::optional<QString> type = declaredType(plain.get(), found);
            german[size_t(i)] = !type || SortsAsText(*type);
        } else {
            others << terms[i];
            other.push_back(i);
        }
    }
    // The other terms as further result columns: SQLite resolves them and gives their declared
    // types. A compound select cannot take them.
    if (!others.isEmpty()) {
        const Prepared probe(handle, WithResultColumns(statement, others));
        const int first = probe.get() ? sqlite3_column_count(probe.get()) - int(others.size()) : 0;
        for (size_t k = 0; k < other.size() && probe.get(); ++k) {
            const std::optional<QString> type = declaredType(probe.get(), first + int(k));
            german[size_t(other[k])] = !type || SortsAsText(*type);
        }
    }
    return GermanOrderBy(statement, [&german](const OrderTerm &t) {
        return t.outerIndex < 0 || t.outerIndex >= int(german.size()) || german[size_t(t.outerIndex)];
    });
}

void RegisterGermanOrder(sqlite3 *handle)
{
    sqlite3_create_collation_v2(handle, GermanCollation, SQLITE_UTF8, nullptr, &collate, nullptr);
}

} // namespace platform::db
