#pragma once
// Text files: read as UTF-8, or Windows-1252 when not valid UTF-8; a trailing CR is not part of a
// line. Written as Windows-1252 where the original wrote ANSI.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::sys {

bool isValidUtf8(const char *data, qsizetype size);
QString decodeText(const QByteArray &bytes);
QString fromCp1252(const QByteArray &bytes);
// Characters outside Windows-1252 become '?'.
QByteArray toCp1252(const QString &text);

// Whole file as lines (CR LF or LF; a last line without LF counts). EFOpenError when unreadable.
QStringList readTextLines(const QString &path);
QString readTextFile(const QString &path);
// Writes lines joined by CR LF as Windows-1252. EFOpenError / EInOutError on failure.
void writeTextLinesCp1252(const QString &path, const QStringList &lines);
// Writes lines joined by CR LF as UTF-8.
void writeTextLines(const QString &path, const QStringList &lines);

} // namespace platform::sys
