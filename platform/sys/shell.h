#pragma once
// Shell open, mail and help: services so that tests can record what would be opened.

#include <QString>
#include <QStringList>

namespace platform::sys {

struct MailMessage
{
    QStringList to;          // blank lines are skipped
    QString subject;         // left out when empty
    QString body;            // left out when empty
    QStringList attachments; // one --attach each
};

class ShellServices
{
public:
    virtual ~ShellServices() = default;
    // Opens a file, folder or web address (the shell verb "open").
    virtual void open(const QString &target) = 0;
    // Prepares a mail for the user to send. Throws Exception when it cannot.
    virtual void mail(const MailMessage &message) = 0;
    // Shows a help file at a context (only when the file exists).
    virtual void help(const QString &helpFile, int context) = 0;
};

ShellServices &shellServices();
void setShellServices(ShellServices *services);

// The xdg-email argument list for a message (without the program name). Throws Exception for a
// recipient starting with "-".
QStringList mailArguments(const MailMessage &message);

} // namespace platform::sys
