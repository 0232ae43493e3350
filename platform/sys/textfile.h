#pragma once
// Text files: read as UTF-8, or Windows-1252 when not valid UTF-8; a trailing CR is not part of a
// line. Written as Windows-1252 where the original wrote ANSI.
//
// Every writer puts the new text into a temporary file beside the target and then renames it over
// the target: a write that fails half-way leaves the old file as it was and no temporary behind.

#include "platform/sys/encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::sys {

// UTF-8 (a byte order mark dropped) when valid, Windows-1252 otherwise.
QString decodeText(const QByteArray &bytes);

// A descriptor for reading the file (close-on-exec, non-blocking, so that opening a pipe or device
// never waits). EInOutError with the system's error when it cannot be opened.
int openForReading(const QString &path);
// True when the descriptor is a regular file.
bool isRegularFile(int fd);

// The bytes of a regular file; nothing when it is missing, unreadable, or not a regular file (a
// pipe, device or folder is never waited on).
std::optional<QByteArray> readRegularFile(const QString &path);
// Whole file as lines (CR LF or LF; a last line without LF counts). EFOpenError when unreadable or
// not a regular file.
QStringList readTextLines(const QString &path);
QString readTextFile(const QString &path);
enum class TextEncoding
{
    Cp1252, // what the original wrote as ANSI
    Utf8,
};

// Saves a text, as a memo saves its lines, the one way the programs save a memo or an export:
// every line ended by CR LF (the last one included; a final line break starts no empty line).
// EFCreateError "Datei %s kann nicht erstellt werden" when the path is empty or the file cannot be
// created; EInOutError ("Disk voll", "E/A-Fehler %d") when writing fails.
void saveTextFile(const QString &path, const QString &text, TextEncoding encoding = TextEncoding::Cp1252);
// The same for lines (each ended by CR LF).
void saveTextLines(const QString &path, const QStringList &lines, TextEncoding encoding = TextEncoding::Cp1252);

// Creates or overwrites the file with every line ended by CR LF (the last one included), as
// Windows-1252, as a file opened for rewriting: EInOutError when the file cannot be written
// ("Ungültiger Dateiname" for a missing folder, "Dateizugriff verweigert", "Disk voll",
// "E/A-Fehler %d"); an empty path is "Datei  kann nicht erstellt werden".
void writeTextLinesCp1252(const QString &path, const QStringList &lines);
// The same as UTF-8.
void writeTextLines(const QString &path, const QStringList &lines);

} // namespace platform::sys
