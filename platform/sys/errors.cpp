/*
 * Builds the suite's exceptions and their German texts. inOutErrorText maps errno values to five
 * class-library messages, with a numbered fallback for the rest.
 */
#include "errors.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

namespace platform::sys {

// m_utf8 is filled from m_message after the move. This works because m_message is declared first
// and so is initialised first. what() returns this UTF-8 copy.
Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}

EAbort::EAbort() : Exception(QStringLiteral("Operation abgebrochen")) {}

void Abort()
{
    throw EAbort();
}

EFOpenError fileOpenError(const QString &path)
{
    return EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(path));
}

EFCreateError fileCreateError(const QString &path)
{
    return EFCreateError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(path));
}

QString inOutErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return QStringLiteral("Datei nicht gefunden");
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return QStringLiteral("Ungültiger Dateiname");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return QStringLiteral("Dateizugriff verweigert");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Disk voll");
    default:
        return QStringLiteral("E/A-Fehler %1").arg(errnoValue);
    }
}

QString inOutErrorText(int errnoValue, const QString &path)
{
    // For "/missing/dir/a.txt", the error is ENOENT, but the parent folder does not exist either,
    // so ENOTDIR's text "Ungültiger Dateiname" is returned. An empty path keeps the plain text.
    if (errnoValue == ENOENT && !path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return inOutErrorText(ENOTDIR);
    return inOutErrorText(errnoValue);
}

} // namespace platform::sys
