#include "platform/db/order.h"

#include <cstring>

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

void RegisterGermanOrder(sqlite3 *handle)
{
    sqlite3_create_collation_v2(handle, GermanCollation, SQLITE_UTF8, nullptr, &collate, nullptr);
}

} // namespace platform::db
