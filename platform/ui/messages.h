#pragma once
// The message service: every message box of the suite goes through it, so tests can answer.

#include <QString>

namespace platform::ui {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

class MessageService
{
public:
    virtual ~MessageService() = default;
    // caption is the application title unless a caller gives one.
    virtual MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons,
                           const QString &caption) = 0;
};

// The service in force (a QMessageBox-based one unless a test installed its own).
MessageService &messageService();
// The QMessageBox-based service, whatever is installed.
MessageService &boxMessageService();
// Installs a service (not owned); nullptr returns to the default one.
void setMessageService(MessageService *service);

// The application title (the caption of message boxes).
QString applicationTitle();
void setApplicationTitle(const QString &title);

// A plain message with an OK button and no icon.
void ShowMessage(const QString &text);
// A message with an icon and a button set; returns the button pressed.
MsgResult MessageDlg(const QString &text, MsgIcon icon, MsgButtons buttons);
// Yes/No confirmation with the question icon; true on Yes.
bool Confirm(const QString &text);

} // namespace platform::ui
