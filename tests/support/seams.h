#pragma once
// Test doubles every test program has in force (installed by the shared test main, fresh for
// every test): messages, modal dialogs, shell/mail/help, command line, clock, registry folder.

#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

class QAbstractButton;
class QObject;

namespace testsupport {

using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

struct RecordedMessage
{
    QString text;
    MsgIcon icon;
    MsgButtons buttons;
    QString caption;
    MsgResult result;
};

// Records every message; answers questions (any button set but OK alone) from a script. A question
// without a scripted answer fails the test and is answered No (Cancel for OK/Cancel). Scripted
// answers still unused when the test ends fail it too.
class MessageDouble : public platform::ui::MessageService
{
public:
    // Queues the answer to the next question; with textPart the question must contain that text.
    void answer(MsgResult result, const QString &textPart = QString());

    const QList<RecordedMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    int count() const { return int(m_messages.size()); }
    // The last message (fails the test and gives an empty record when there was none).
    RecordedMessage last() const;
    int pendingAnswers() const { return int(m_script.size()); }
    // Forgets messages and script.
    void clear();

    MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption) override;

private:
    struct Scripted
    {
        MsgResult result;
        QString textPart;
    };
    QList<RecordedMessage> m_messages;
    std::deque<Scripted> m_script;
};

// While it exists, every message is shown as the real message box (modal, a window of its own
// that takes the activation) and answered by a timer once the box is the active window, as a
// user answers it: questions with the answer scripted in messages(), which records every message
// as usual; a plain message with OK. For paths where the box taking and giving back the
// activation matters (an editor left with a bad value).
class RealMessageBoxes : public platform::ui::MessageService
{
public:
    RealMessageBoxes();
    ~RealMessageBoxes() override;
    RealMessageBoxes(const RealMessageBoxes &) = delete;
    RealMessageBoxes &operator=(const RealMessageBoxes &) = delete;

    MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption) override;
};

// Runs queued handlers instead of a modal loop. The dialog is shown (so its show handlers run),
// the handler fills it in and returns the result; a dialog still open afterwards is closed with
// that result. A modal dialog with no handler queued fails the test and gives Rejected.
class ModalDouble : public platform::ui::ModalRunner
{
public:
    using Handler = std::function<int(QDialog *)>;

    // Queues a handler; with dialogName the dialog's objectName (or class name) must match.
    void expect(Handler handler, const QString &dialogName = QString());
    // A handler that runs fill (if any), then clicks the named button as the user would
    // (an exception shows through the message service) and returns the dialog's result.
    static Handler press(const QString &buttonName, std::function<void(QDialog *)> fill = {});

    // objectName (or class name) of every dialog run so far.
    const QStringList &shown() const { return m_shown; }
    int pending() const { return int(m_handlers.size()); }
    void clear();

    int run(QDialog *dialog) override;

private:
    std::deque<QPair<Handler, QString>> m_handlers;
    QStringList m_shown;
};

// Records shell opens, mails and help requests; never starts a program. mail() checks the
// arguments as the real service does (a recipient starting with "-" throws) and records them;
// with mailError set, mail() and checkMail() throw Exception(mailError) instead, as a missing
// xdg-email would.
class ShellRecorder : public platform::ui::ShellServices
{
public:
    QStringList opened;
    QList<platform::ui::MailMessage> mails;
    QList<QStringList> mailArgs;
    QList<QPair<QString, int>> helps;
    QString mailError;

    void open(const QString &target) override;
    void mail(const platform::ui::MailMessage &message) override;
    void checkMail() override;
    void help(const QString &helpFile, int context) override;
    void clear();
};

// The doubles in force for the running test.
MessageDouble &messages();
ModalDouble &modals();
ShellRecorder &shell();
// Fails the test for scripted answers or dialog handlers still unused (done at every test's end).
void verifyScriptsUsed();

// Clicks a button or triggers an action found by objectName under root, as a user's click:
// an exception is shown through the message service instead of reaching the test.
// Fails the test when there is no such enabled button or action; returns false then.
bool click(QObject *root, const QString &name);
bool click(QAbstractButton *button);

// A program folder of its own: a temporary folder holding the (nonexistent) program file
// <folder>/<program>, so programFolder(), settingsFile() and the registry all point inside it.
// Restores the test's defaults when destroyed. After creating it, call the program's start-up
// init (common::InitQtools()) where the code under test reads SqlDir and friends.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString &program = QStringLiteral("program"));
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    // The folder with a trailing "/".
    QString path() const;
    // path() + relative name
    QString file(const QString &name) const;
    QString programFile() const;
    // Writes a file below the folder (creating sub-folders); returns its full path.
    QString write(const QString &name, const QByteArray &bytes) const;
    QString writeText(const QString &name, const QString &utf8Text) const;

private:
    QTemporaryDir m_dir;
    QString m_program;
};

} // namespace testsupport
