/*
 * Gives the desktop's shell services. Open hands a URL to QDesktopServices, mail starts xdg-email
 * detached with arguments from mailArguments, and help opens an existing file. A settable pointer
 * lets another implementation replace them; shellServices falls back to the built-in SystemShell
 * when the pointer is null.
 */
#include "shell.h"

#include "platform/sys/errors.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace platform::ui {

using platform::sys::Exception;

namespace {

QUrl targetUrl(const QString &target)
{
    // A scheme of two letters or more ("http:", "mailto:"); "C:" alone would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch())
        return QUrl(target, QUrl::TolerantMode);
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

QString mailProgram()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        throw Exception(QStringLiteral("Das Mailprogramm xdg-email wurde nicht gefunden"));
    return program;
}

class SystemShell : public ShellServices
{
public:
    void open(const QString &target) override
    {
        if (target.isEmpty())
            return;
        QDesktopServices::openUrl(targetUrl(target));
    }

    void mail(const MailMessage &message) override
    {
        // Arguments are built before the program is looked up, so an invalid recipient throws even
        // when xdg-email exists.
        const QStringList args = mailArguments(message);
        const QString program = mailProgram();
        if (!QProcess::startDetached(program, args))
            throw Exception(QStringLiteral("Das Mailprogramm xdg-email konnte nicht gestartet werden"));
    }

    // Only the lookup is done; its exception is the signal.
    void checkMail() override { mailProgram(); }

    void help(const QString &helpFile, int) override
    {
        // The context number is ignored; a missing or non-regular file does nothing.
        if (!helpFile.isEmpty() && QFileInfo(helpFile).isFile())
            open(helpFile);
    }
};

SystemShell g_system;
ShellServices *g_services = nullptr;

} // namespace

ShellServices &shellServices()
{
    return g_services ? *g_services : g_system;
}

ShellServices &systemShellServices()
{
    return g_system;
}

void setShellServices(ShellServices *services)
{
    g_services = services;
}

QStringList mailArguments(const MailMessage &message)
{
    QStringList recipients;
    for (const QString &line : message.to) {
        const QString address = line.trimmed();
        if (address.isEmpty())
            continue;
        // A leading dash would be read as an option, so it is refused outright.
        if (address.startsWith(u'-'))
            throw Exception(QStringLiteral("Ungültige Empfängeradresse: %1").arg(address));
        recipients << address;
    }
    QStringList args;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString &file : message.attachments)
        if (!file.isEmpty())
            args << QStringLiteral("--attach") << file;
    // Options come first, then recipients. For example, to {" x ", ""} with subject "Hi" gives
    // ["--subject", "Hi", "x"].
    return args + recipients;
}

} // namespace platform::ui
