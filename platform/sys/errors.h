#pragma once
// Exception types standing in for the class library's, and the silent abort.

#include <QString>

#include <exception>
#include <string>

namespace platform::sys {

// Base of every error the suite raises; its message is what the central error display shows.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// Silent abort: cancels the operation under way, shows nothing.
class EAbort : public Exception
{
public:
    EAbort();
};

// Text that is not a valid number, date or time ("'abc' ist kein gültiger Integerwert").
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Database and dataset errors (engine messages, dataset contract violations).
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// File could not be opened ("Datei %s kann nicht geöffnet werden").
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// File could not be created ("Datei %s kann nicht erstellt werden").
class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};

// Input/output error while reading or writing a file or folder.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};

// Registry read or write failure ("Fehler beim Holen der Daten für '%s'").
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};

// Index out of range in a list or tab control.
class EListError : public Exception
{
public:
    using Exception::Exception;
};

[[noreturn]] void Abort();

// "Datei %s kann nicht geöffnet werden"
EFOpenError fileOpenError(const QString &path);
// "Datei %s kann nicht erstellt werden"
EFCreateError fileCreateError(const QString &path);

// The class library's input/output error text for an operating-system error number: "Datei nicht
// gefunden", "Ungültiger Dateiname" (a missing folder), "Zu viele geöffnete Dateien",
// "Dateizugriff verweigert", "Disk voll", else "E/A-Fehler %d".
QString inOutErrorText(int errnoValue);
// The same for an error met on a path: a missing file in a folder that does not exist either is
// the missing folder's "Ungültiger Dateiname".
QString inOutErrorText(int errnoValue, const QString &path);

} // namespace platform::sys
