#pragma once
// Text encodings of the suite's files: UTF-8 checked strictly, and Windows-1252 where the
// original read and wrote ANSI.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

namespace platform::sys {

// Validates UTF-8 across chunk boundaries (strict: no overlongs, surrogates or values past U+10FFFF).
class Utf8Validator
{
public:
    // Feeds the next bytes; false once the input is known to be invalid.
    bool feed(const char *data, qsizetype size);
    // True when everything fed is valid and no sequence is left open.
    bool finish() const { return m_valid && m_need == 0; }

private:
    bool m_valid = true;
    int m_need = 0;                  // continuation bytes still expected
    unsigned char m_lo = 0x80, m_hi = 0xBF; // range of the next continuation byte
};

// True when no byte is above 0x7F (looked at eight at a time).
bool isAscii(const char *data, std::size_t size);

// True when the bytes are valid UTF-8 as a whole.
bool isValidUtf8(const char *data, qsizetype size);

QString fromCp1252(const QByteArray &bytes);
// Characters outside Windows-1252 become '?'. The five bytes Windows-1252 leaves undefined map to
// and from their C1 codes (U+0081, U+008D, U+008F, U+0090, U+009D).
QByteArray toCp1252(const QString &text);
// The same, but nothing when a character has no byte in Windows-1252.
std::optional<QByteArray> toCp1252Exact(const QString &text);

} // namespace platform::sys
