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
// Characters outside Windows-1252 become '?'. The five bytes Windows-1252 leaves undefined map to
// and from their C1 codes (U+0081, U+008D, U+008F, U+0090, U+009D).
QByteArray toCp1252(const QString &text);

// Whole file as lines (CR LF or LF; a last line without LF counts). EFOpenError when unreadable.
QStringList readTextLines(const QString &path);
QString readTextFile(const QString &path);
// Creates or overwrites the file with every line ended by CR LF (the last one included), as
// Windows-1252. EInOutError when the file cannot be written ("Ungültiger Dateiname" for a missing
// folder, "Dateizugriff verweigert", "E/A-Fehler %d").
void writeTextLinesCp1252(const QString &path, const QStringList &lines);
// The same as UTF-8.
void writeTextLines(const QString &path, const QStringList &lines);

} // namespace platform::sys
