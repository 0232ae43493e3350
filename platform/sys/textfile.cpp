#include "textfile.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace platform::sys {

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
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

QString ioErrorText(const QString &path, int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Ungültiger Dateiname");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("Dateizugriff verweigert");
    case EISDIR:
        return QStringLiteral("Datei %1 kann nicht erstellt werden").arg(path);
    default:
        return QStringLiteral("E/A-Fehler %1").arg(err);
    }
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly))
        throw fileOpenError(path);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const int err = errno;
        if (!QFileInfo(path).absoluteDir().exists())
            throw EInOutError(QStringLiteral("Ungültiger Dateiname"));
        throw EInOutError(ioErrorText(path, err));
    }
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const int err = errno;
        throw EInOutError(QStringLiteral("E/A-Fehler %1").arg(err ? err : EIO));
    }
}

QByteArray joinLines(const QStringList &lines, QByteArray (*encode)(const QString &))
{
    QByteArray out;
    for (const QString &line : lines) {
        out += encode(line);
        out += "\r\n";
    }
    return out;
}

QByteArray toUtf8(const QString &s)
{
    return s.toUtf8();
}

} // namespace

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false; // continuation byte, overlong lead (C0/C1) or beyond U+10FFFF
        }
        if (size - i <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false; // overlong or out of range
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false; // surrogates are not characters
        i += n + 1;
    }
    return true;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        const int b = cp1252Byte(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF") && isValidUtf8(view.data() + 3, view.size() - 3))
        return QString::fromUtf8(view.sliced(3));
    if (isValidUtf8(view.data(), view.size()))
        return QString::fromUtf8(view);
    return fromCp1252(bytes);
}

QString readTextFile(const QString &path)
{
    return decodeText(readAll(path));
}

QStringList readTextLines(const QString &path)
{
    const QString text = readTextFile(path);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        qsizetype len = end - start;
        if (len > 0 && text[end - 1] == u'\r')
            --len;
        lines << text.mid(start, len);
        start = next;
    }
    return lines;
}

void writeTextLinesCp1252(const QString &path, const QStringList &lines)
{
    writeAll(path, joinLines(lines, &toCp1252));
}

void writeTextLines(const QString &path, const QStringList &lines)
{
    writeAll(path, joinLines(lines, &toUtf8));
}

} // namespace platform::sys
