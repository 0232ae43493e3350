/*
 * Holds test doubles for the platform's message, modal dialog and shell services, and the set-up
 * for each test that installs them. installSeamListener runs once: it creates the run's temporary
 * folder, sends previews and printing away from any user, adds a gtest listener and installs the
 * defaults. Around each test the listener clears the three global doubles, installs them again as
 * the services, resets clock, arguments, program file and title, and points the registry at a new
 * folder for that test. Tests queue answers and dialog handlers ahead of time; each question or
 * dialog takes the front entry, and entries still queued when the test ends fail it.
 */
#include "support/seams.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/sys/arguments.h"
#include "platform/sys/clock.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/ui/application.h"
#include "support/testlistener.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

// Used only in failure text; "?" covers a value outside the switch.
const char *buttonsName(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return "OK";
    case MsgButtons::OkCancel: return "OK/Cancel";
    case MsgButtons::YesNo: return "Yes/No";
    case MsgButtons::YesNoCancel: return "Yes/No/Cancel";
    }
    return "?";
}

// The three doubles live for the whole run; the listener clears them between tests.
MessageDouble g_messages;
ModalDouble g_modals;
ShellRecorder g_shell;
std::unique_ptr<QTemporaryDir> g_runDir;  // the registry between tests
std::unique_ptr<QTemporaryDir> g_testDir; // the registry of the running test

QString defaultRegistryFolder()
{
    // While a test runs, its own folder is used; between tests the run's folder is used. The
    // result is an empty string until installSeamListener has created the run's folder.
    const auto &dir = g_testDir ? g_testDir : g_runDir;
    return dir ? dir->path() + QStringLiteral("/registry") : QString();
}

} // namespace

// ---- messages ----

void MessageDouble::answer(MsgResult result, const QString &textPart)
{
    // show consumes these answers first in, first out, one per question.
    m_script.push_back({result, textPart});
}

QStringList MessageDouble::texts() const
{
    QStringList out;
    for (const auto &m : m_messages)
        out << m.text;
    return out;
}

RecordedMessage MessageDouble::last() const
{
    // With no message recorded, the test fails and a blank Ok record is returned so the caller can
    // go on.
    if (m_messages.isEmpty()) {
        ADD_FAILURE() << "no message was shown";
        return {QString(), MsgIcon::None, MsgButtons::Ok, QString(), MsgResult::Ok};
    }
    return m_messages.last();
}

void MessageDouble::clear()
{
    m_messages.clear();
    m_script.clear();
}

MsgResult MessageDouble::show(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption)
{
    MsgResult result = MsgResult::Ok;
    // Plain OK messages need no queued answer; they are recorded and answered Ok.
    if (buttons != MsgButtons::Ok) {
        if (m_script.empty()) {
            ADD_FAILURE() << "unexpected question (" << buttonsName(buttons) << "): " << text.toStdString();
            // A question with no queued answer fails the test and gets the refusing answer: Cancel
            // for OK/Cancel, No for Yes/No and Yes/No/Cancel.
            result = buttons == MsgButtons::OkCancel ? MsgResult::Cancel : MsgResult::No;
        } else {
            const Scripted s = m_script.front();
            m_script.pop_front();
            // An empty textPart matches any question. A question that does not contain the text
            // fails the test but still takes the answer.
            if (!s.textPart.isEmpty() && !text.contains(s.textPart))
                ADD_FAILURE() << "question \"" << text.toStdString() << "\" does not contain \""
                              << s.textPart.toStdString() << "\"";
            result = s.result;
        }
    }
    // An empty caption is recorded as the application title.
    m_messages.append({text, icon, buttons,
                       caption.isEmpty() ? platform::ui::applicationTitle() : caption, result});
    return result;
}

// ---- real message boxes ----

RealMessageBoxes::RealMessageBoxes()
{
    // While this object lives, messages go to real boxes; destroying it restores the global
    // double, not whatever service was installed before.
    platform::ui::setMessageService(this);
}

RealMessageBoxes::~RealMessageBoxes()
{
    platform::ui::setMessageService(&g_messages);
}

MsgResult RealMessageBoxes::show(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption)
{
    // The double decides and records the answer first, so queued answers and failures behave as
    // they do without real boxes; a real box is then shown and clicked to give that answer.
    const MsgResult answer = g_messages.show(text, icon, buttons, caption);
    const auto role = [](MsgResult r) {
        switch (r) {
        case MsgResult::Ok:
            return QMessageBox::AcceptRole;
        case MsgResult::Cancel:
            return QMessageBox::RejectRole;
        case MsgResult::Yes:
            return QMessageBox::YesRole;
        case MsgResult::No:
            return QMessageBox::NoRole;
        }
        // InvalidRole matches no button, so nothing is clicked.
        return QMessageBox::InvalidRole;
    }(answer);
    // The timer fires inside the box's modal event loop and polls every 5 ms for the active modal
    // widget.
    QTimer answering;
    answering.setInterval(5);
    int ticks = 0;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Only the box showing this text is answered, not some other modal window.
        if (!box || box->text() != text)
            return;
        // Answered once it holds the activation (after a second in any case).
        if (!box->isActiveWindow() && ++ticks < 200)
            return;
        // Clicks the first button with the wanted role; if none matches, the timer keeps polling.
        for (QAbstractButton *b : box->buttons()) {
            if (box->buttonRole(b) == role) {
                answering.stop();
                b->click();
                return;
            }
        }
    });
    answering.start();
    const QPointer<QWidget> before = QApplication::activeWindow();
    // Blocks until the box has been answered.
    const MsgResult shown = platform::ui::boxMessageService().show(text, icon, buttons, caption);
    // The window manager gives the activation back to the window below, later, from the event
    // loop; the offscreen platform has none to do it.
    QTimer::singleShot(0, [before] {
        if (before && before->isVisible() && !QApplication::activeWindow())
            before->activateWindow();
    });
    // The box's result must match the queued answer; the box's result is returned either way.
    if (shown != answer)
        ADD_FAILURE() << "the message box \"" << text.toStdString() << "\" was not answered as scripted";
    return shown;
}

// ---- modal dialogs ----

void ModalDouble::expect(Handler handler, const QString &dialogName)
{
    // run takes handlers from the front, one per dialog.
    m_handlers.push_back({std::move(handler), dialogName});
}

ModalDouble::Handler ModalDouble::press(const QString &buttonName, std::function<void(QDialog *)> fill)
{
    // The handler captures the name and fill by value, so it still works after press returns. fill
    // runs first to enter values, then the button is clicked through click(), which fails on a
    // disabled button.
    return [buttonName, fill](QDialog *d) {
        if (fill)
            fill(d);
        auto *button = d->findChild<QAbstractButton *>(buttonName);
        if (!button) {
            ADD_FAILURE() << "dialog has no button " << buttonName.toStdString();
            // A missing button fails the test, and the handler returns Rejected.
            return int(QDialog::Rejected);
        }
        click(button);
        return d->result();
    };
}

void ModalDouble::clear()
{
    m_handlers.clear();
    m_shown.clear();
}

int ModalDouble::run(QDialog *dialog)
{
    // The dialog is named by its objectName, or by its class name when it has none; the expected
    // name may match either one.
    const QString name = dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                        : dialog->objectName();
    // Every dialog is recorded, including one that was not expected.
    m_shown << name;
    if (m_handlers.empty()) {
        ADD_FAILURE() << "unexpected modal dialog " << name.toStdString();
        // An unexpected dialog is rejected and never shown.
        return QDialog::Rejected;
    }
    auto [handler, wanted] = m_handlers.front();
    m_handlers.pop_front();
    if (!wanted.isEmpty() && wanted != name && wanted != QLatin1String(dialog->metaObject()->className()))
        ADD_FAILURE() << "expected modal dialog " << wanted.toStdString() << ", got " << name.toStdString();

    // The guard shows whether the handler destroyed the dialog. A dialog that still exists and is
    // visible is closed with the handler's result.
    QPointer<QDialog> guard(dialog);
    // The result is reset to 0 (Rejected) first, so the result the handler reads reflects only its
    // own action.
    dialog->setResult(0);
    // show, not exec, so the handler runs at once, without a nested event loop.
    dialog->show();
    const int result = handler(dialog);
    if (guard && guard->isVisible())
        guard->done(result);
    return result;
}

// ---- shell ----

void ShellRecorder::open(const QString &target)
{
    opened << target;
}

void ShellRecorder::mail(const platform::ui::MailMessage &message)
{
    // When mailError is set, mail and checkMail throw it as a platform exception and nothing is
    // recorded.
    if (!mailError.isEmpty())
        throw platform::sys::Exception(mailError);
    // The arguments are built even though nothing is launched, so tests can check them in
    // mailArgs.
    const QStringList args = platform::ui::mailArguments(message);
    mails << message;
    mailArgs << args;
}

void ShellRecorder::checkMail()
{
    if (!mailError.isEmpty())
        throw platform::sys::Exception(mailError);
}

void ShellRecorder::help(const QString &helpFile, int context)
{
    helps.append({helpFile, context});
}

void ShellRecorder::clear()
{
    opened.clear();
    mails.clear();
    mailArgs.clear();
    helps.clear();
    // clear resets mailError as well.
    mailError.clear();
}

MessageDouble &messages()
{
    return g_messages;
}

ModalDouble &modals()
{
    return g_modals;
}

ShellRecorder &shell()
{
    return g_shell;
}

void verifyScriptsUsed()
{
    if (g_messages.pendingAnswers() > 0)
        ADD_FAILURE() << g_messages.pendingAnswers() << " scripted message answer(s) never asked for";
    if (g_modals.pending() > 0)
        ADD_FAILURE() << g_modals.pending() << " queued modal dialog handler(s) never used";
}

// ---- clicks ----

bool click(QAbstractButton *button)
{
    // A missing or disabled button fails the test and returns false without a click.
    if (!button) {
        ADD_FAILURE() << "no button to click";
        return false;
    }
    if (!button->isEnabled()) {
        ADD_FAILURE() << "button " << button->objectName().toStdString() << " is disabled";
        return false;
    }
    platform::ui::guarded([button] { button->click(); });
    return true;
}

bool click(QObject *root, const QString &name)
{
    // Buttons are looked up before actions, so a button wins over an action with the same name.
    if (auto *button = root->findChild<QAbstractButton *>(name))
        return click(button);
    if (auto *action = root->findChild<QAction *>(name)) {
        if (!action->isEnabled()) {
            ADD_FAILURE() << "action " << name.toStdString() << " is disabled";
            return false;
        }
        platform::ui::guarded([action] { action->trigger(); });
        return true;
    }
    ADD_FAILURE() << "no button or action named " << name.toStdString();
    return false;
}

// ---- program folder ----

ProgramFolder::ProgramFolder(const QString &program) : m_program(program)
{
    // The failure is reported, and construction goes on.
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
    // While this object lives, the program file and registry point into its folder; the destructor
    // points the registry back to the test's or the run's folder.
    platform::sys::setProgramFile(programFile());
    platform::sys::setRegistryFolder(m_dir.path() + QStringLiteral("/registry"));
}

ProgramFolder::~ProgramFolder()
{
    platform::sys::setProgramFile(QString());
    platform::sys::setRegistryFolder(defaultRegistryFolder());
}

QString ProgramFolder::path() const
{
    // The path ends with '/', so file() only appends the name.
    return m_dir.path() + u'/';
}

QString ProgramFolder::file(const QString &name) const
{
    return path() + name;
}

QString ProgramFolder::programFile() const
{
    return file(m_program);
}

QString ProgramFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString full = file(name);
    // Creates the sub-folders named in name first; "data/a.ini" creates data.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    // A failed write is reported, and the path is still returned.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << full.toStdString();
    return full;
}

QString ProgramFolder::writeText(const QString &name, const QString &utf8Text) const
{
    return write(name, utf8Text.toUtf8());
}

// ---- per-test set-up ----

namespace {

// With forTest, the test gets a new temporary registry folder. Without it, the folder is dropped
// and the run's folder is used. The reset comes first, so the previous test's folder is deleted
// before the new one is made.
void installDefaults(bool forTest)
{
    g_messages.clear();
    g_modals.clear();
    g_shell.clear();
    platform::ui::setMessageService(&g_messages);
    platform::ui::setModalRunner(&g_modals);
    platform::ui::setShellServices(&g_shell);
    platform::sys::Clock::reset();
    platform::sys::resetArguments();
    platform::sys::setProgramFile(QString());
    platform::ui::setApplicationTitle(QString());
    g_testDir.reset();
    if (forTest)
        g_testDir = std::make_unique<QTemporaryDir>();
    platform::sys::setRegistryFolder(defaultRegistryFolder());
}

class SeamListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override { installDefaults(true); }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // Runs before installDefaults clears the queues, so leftover entries are still counted.
        verifyScriptsUsed();
        // Windows closed during the test are freed, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reinstalls the defaults so nothing set during the test outlives it.
        installDefaults(false);
    }
};

} // namespace

void installSeamListener()
{
    // Must come first, because the file printer's path lies inside this folder.
    g_runDir = std::make_unique<QTemporaryDir>();
    // A preview no test expected fails that test instead of waiting for a user; printing without
    // a printer service of the test's own goes into a file of the run.
    static platform::report::CallbackPreviewHost refusingHost;
    refusingHost.onPreview = [](platform::report::ReportPrinter &printer) {
        // Only a printer with a preview attached fails the test.
        if (printer.previewAttached())
            ADD_FAILURE() << "a report preview was shown without a preview host installed by the test";
    };
    platform::report::setDefaultPreviewHost(&refusingHost);
    // Static, so the printer is made once, writing into the run's folder.
    static platform::report::PdfPrinterService filePrinter(g_runDir->filePath(QStringLiteral("printed.pdf")));
    platform::report::setDefaultPrinterService(&filePrinter);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamListener);
    // Installs the defaults for code that runs before the first test starts.
    installDefaults(false);
}

} // namespace testsupport
