/*
 * Checks UTF-8 strictly and converts between QString and Windows-1252. Utf8Validator keeps its
 * open-sequence state between feed calls, so a character split across two chunks is still checked
 * as a whole. isValidUtf8 is the single-chunk case followed by finish. The Windows-1252 functions
 * share the Cp1252High table: fromCp1252 indexes it by byte, and cp1252Byte searches it from
 * character back to byte.
 */
#include "encoding.h"

#include <QList>

#include <cstdint>
#include <cstring>

namespace platform::sys {

bool Utf8Validator::feed(const char *data, qsizetype size)
{
    // Once the input is invalid, later chunks are not examined.
    if (!m_valid)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        if (m_need == 0) {
            // Fast path: eight ASCII bytes at a time.
            while (end - p >= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                if (w & 0x8080808080808080ull)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            // A lead byte narrows only the range of its first continuation byte; the continuation
            // bytes after it go back to 0x80..0xBF.
            m_lo = 0x80;
            m_hi = 0xBF;
            // 0xC0, 0xC1, stray continuation bytes 0x80..0xBF and 0xF5 upward all reach the error
            // branch, since they can never start a valid sequence.
            if (c >= 0xC2 && c <= 0xDF) {
                m_need = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_need = 2;
                // E0 requires a second byte from A0 to rule out overlongs, ED caps it at 9F to
                // exclude surrogates, F0 requires 90 against overlongs, and F4 caps it at 8F so
                // the value stays at or below U+10FFFF.
                if (c == 0xE0)
                    m_lo = 0xA0;
                else if (c == 0xED)
                    m_hi = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_need = 3;
                if (c == 0xF0)
                    m_lo = 0x90;
                else if (c == 0xF4)
                    m_hi = 0x8F;
            } else {
                m_valid = false;
                return false;
            }
        } else {
            const unsigned char c = *p++;
            if (c < m_lo || c > m_hi) {
                m_valid = false;
                return false;
            }
            m_lo = 0x80;
            m_hi = 0xBF;
            --m_need;
        }
    }
    return true;
}

namespace {

// Windows-1252 0x80..0x9F. The five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1
// code, as Windows itself maps them, so they survive a round trip.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

int cp1252Byte(char32_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point; every other character is
    // found only through the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

bool isAscii(const char *data, std::size_t size)
{
    std::uint64_t high = 0;
    std::size_t i = 0;
    // All eight-byte words are ORed together with no early exit, the tail byte by byte, and the
    // single top-bit test at the end covers every byte.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        high |= w;
    }
    for (; i < size; ++i)
        high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080ull) == 0;
}

bool isValidUtf8(const char *data, qsizetype size)
{
    Utf8Validator v;
    return v.feed(data, size) && v.finish();
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes outside 0x80..0x9F map to the code point of the same number.
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 turns a character outside the BMP into a single '?' rather than one per UTF-16 unit.
    for (char32_t c : text.toUcs4()) {
        const int b = cp1252Byte(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::optional<QByteArray> toCp1252Exact(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        const int b = cp1252Byte(c);
        // The first character without a byte ends the conversion with nothing, so no partial
        // output is returned.
        if (b < 0)
            return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

} // namespace platform::sys
