#pragma once
// Shell open, mail and help: services so that tests can record what would be opened.

#include <QString>
#include <QStringList>

namespace platform::ui {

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
    // Prepares a mail for the user to send (xdg-email, started detached; nothing is started when
    // the arguments are refused). Throws Exception when it cannot, "... nicht gefunden" when
    // xdg-email is not installed.
    virtual void mail(const MailMessage &message) = 0;
    // Throws the same Exception as mail() when no mail can be prepared at all (xdg-email missing),
    // so a caller can find out before it writes the attachments.
    virtual void checkMail() {}
    // Shows a help file at a context (only when the file exists).
    virtual void help(const QString &helpFile, int context) = 0;
};

// The services in force: the system's unless a test installed its own.
ShellServices &shellServices();
// The system's own services (desktop open, xdg-email, help), whatever is installed.
ShellServices &systemShellServices();
// Installs services (not owned); nullptr returns to the system's.
void setShellServices(ShellServices *services);

// The xdg-email argument list for a message (without the program name): --subject, --body (each
// left out when empty), one --attach per file, then the recipients (trimmed, blank ones skipped).
// Throws Exception for a recipient starting with "-", which xdg-email would take for an option.
QStringList mailArguments(const MailMessage &message);

} // namespace platform::ui
