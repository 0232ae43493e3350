// The message service, the central error display, the modal runner and their test doubles.
#include "platform/sys/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"
#include "platform/ui/program.h"
#include "support/seams.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::sys;
using namespace platform::ui;
using testsupport::messages;
using testsupport::modals;

namespace {

// Throws from its event handler whatever the test gives it.
class Thrower : public QObject
{
public:
    std::function<void()> action;

protected:
    // Lets an exception from action leave event() uncaught. The tests expect event delivery to
    // catch it and show it as an error message, with sendEvent then returning false.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            action();
        // Only reached when action returns normally; events of other types go straight to the base
        // handling.
        return QObject::event(e);
    }
};

// Answers the next real message box by clicking the button with the given text, and reports
// what it looked like.
struct BoxAnswer
{
    QString title, text;
    QStringList buttons;
    // Stays NoIcon when no box was found, so a test comparing the icon then sees the default.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Schedules a zero-delay timer that fires inside the modal loop of the box opened by the caller's
// next call, so it must be called before that call. seen must outlive the timer. With escape set
// the box is rejected instead of clicked, which the real message service turns into Cancel.
void answerNextBox(const QString &buttonText, BoxAnswer *seen, bool escape = false)
{
    QTimer::singleShot(0, [=] {
        // The box is found as the active modal widget; any other kind of modal dialog counts as no
        // box and fails the test.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        // Every button text is recorded before anything is clicked, so a test can check the whole
        // button set even when it presses one.
        for (auto *b : box->buttons())
            seen->buttons << b->text();
        if (escape) {
            box->reject();
            return;
        }
        // The text must match exactly, including the '&' mnemonic marker; if no button matches,
        // nothing is clicked and the box stays open.
        for (auto *b : box->buttons())
            if (b->text() == buttonText)
                b->click();
    });
}

// Shows a window that closes and frees itself as soon as another window takes the focus, as a
// splash does, and waits until it is the active window.
void showSelfClosingSplash(QPointer<QWidget> &splash, Qt::WindowFlags flags = {})
{
    splash = new QWidget(nullptr, flags);
    // With WA_DeleteOnClose, close() deletes the widget later; the QPointer becomes null once the
    // DeferredDelete events are flushed, which the callers check.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->activateWindow();
    // Waits at most 5000 ms. ASSERT_TRUE in a void helper only leaves the helper, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == splash; }, 5000));
    QWidget *self = splash.data();
    // self is the connection's context, so the connection is dropped when the widget is destroyed
    // and the lambda never touches a freed widget.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, self, [self](QWindow *w) {
        // A null focus window, when focus leaves the application, does not close the splash; only
        // another window of the application does.
        if (w && w != self->windowHandle())
            self->close();
    });
}

} // namespace

TEST(MessageService, HelpersPassIconButtonsAndApplicationTitle)
{
    // Every recorded message carries this title as its caption, checked by the loop at the end.
    setApplicationTitle("Trassel");
    ShowMessage("Bitte erst eine Gruppe anlegen");
    // Queues one answer for the double; the text is a part the next question must contain.
    messages().answer(MsgResult::Yes, "eingetragen");
    // Confirm asks with the Question icon and YesNo buttons (m[1]) and gives true for Yes.
    EXPECT_TRUE(Confirm("Sollen Die Züge eingetragen werden?"));
    messages().answer(MsgResult::Cancel);
    EXPECT_EQ(MessageDlg("Beenden?", MsgIcon::Information, MsgButtons::OkCancel), MsgResult::Cancel);

    const auto &m = messages().messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].icon, MsgIcon::None);
    EXPECT_EQ(m[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(m[1].icon, MsgIcon::Question);
    EXPECT_EQ(m[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m[2].icon, MsgIcon::Information);
    EXPECT_EQ(m[2].result, MsgResult::Cancel);
    for (const auto &r : m)
        EXPECT_EQ(r.caption, "Trassel");
}

TEST(MessageDouble, UnscriptedQuestionFailsAndAnswersNoOrCancel)
{
    // Both start at Ok, so the checks below prove the double replaced them.
    MsgResult r1 = MsgResult::Ok, r2 = MsgResult::Ok;
    // With no scripted answer the double adds a non-fatal failure and answers No where No is
    // offered, and Cancel for OkCancel (r2).
    EXPECT_NONFATAL_FAILURE(r1 = MessageDlg("Löschen?", MsgIcon::Question, MsgButtons::YesNoCancel),
                            "unexpected question");
    EXPECT_NONFATAL_FAILURE(r2 = MessageDlg("Weiter?", MsgIcon::Information, MsgButtons::OkCancel),
                            "unexpected question");
    EXPECT_EQ(r1, MsgResult::No);
    EXPECT_EQ(r2, MsgResult::Cancel);
    // A plain message needs no script.
    ShowMessage("Hinweis");
    // The two failed questions are still recorded, so three messages in all.
    EXPECT_EQ(messages().count(), 3);
    EXPECT_EQ(messages().last().text, "Hinweis");
}

TEST(MessageDouble, ScriptIsUsedInOrderAndChecksTheText)
{
    // Answers are used first in, first out: No goes to the first Confirm, Yes to the second.
    messages().answer(MsgResult::No, "erste");
    messages().answer(MsgResult::Yes);
    EXPECT_FALSE(Confirm("die erste Frage"));
    EXPECT_TRUE(Confirm("die zweite Frage"));

    messages().answer(MsgResult::Yes, "Zug 4711");
    bool answer = false;
    // A text that does not contain the scripted part fails the test, but the scripted Yes is still
    // returned.
    EXPECT_NONFATAL_FAILURE(answer = Confirm("Zug 4712 löschen?"), "does not contain");
    EXPECT_TRUE(answer);
    EXPECT_EQ(messages().texts(), (QStringList{"die erste Frage", "die zweite Frage", "Zug 4712 löschen?"}));
}

TEST(MessageDouble, UnusedAnswersAndHandlersFailTheTest)
{
    // What the test listener checks when a test ends, checked here directly.
    messages().answer(MsgResult::Yes);
    EXPECT_NONFATAL_FAILURE(testsupport::verifyScriptsUsed(), "1 scripted message answer(s) never asked for");
    // clear() drops the unused answer so the end-of-test check does not fail this test a second
    // time; the same holds for modals().clear() below.
    messages().clear();
    modals().expect([](QDialog *) { return 1; });
    EXPECT_NONFATAL_FAILURE(testsupport::verifyScriptsUsed(), "1 queued modal dialog handler(s) never used");
    modals().clear();
}

TEST(ErrorDisplay, NotifyShowsEscapingExceptionsExceptTheSilentAbort)
{
    setApplicationTitle("Protokan");
    Thrower t;
    t.action = [] { throw ERegistryException(QString::fromUtf8("Fehler beim Holen der Daten für 'zeilevorher'")); };
    QEvent e1(QEvent::User);
    // false: the exception did not reach this caller and the event counts as not handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&t, &e1));

    // Abort reaches the same display but adds no message, which the count of three below proves.
    t.action = [] { Abort(); };
    QEvent e2(QEvent::User);
    QCoreApplication::sendEvent(&t, &e2);

    t.action = [] { throw std::runtime_error("kaputt"); };
    QEvent e3(QEvent::User);
    QCoreApplication::sendEvent(&t, &e3);

    // A thrown value of no exception class is shown with a fixed text, checked as m[2].
    t.action = [] { throw 42; };
    QEvent e4(QEvent::User);
    QCoreApplication::sendEvent(&t, &e4);

    const auto &m = messages().messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0].text, QString::fromUtf8("Fehler beim Holen der Daten für 'zeilevorher'"));
    EXPECT_EQ(m[0].icon, MsgIcon::Error);
    EXPECT_EQ(m[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(m[0].caption, "Protokan");
    EXPECT_EQ(m[1].text, "kaputt");
    EXPECT_EQ(m[2].text, "Unbekannter Fehler");
}

TEST(ErrorDisplay, GuardedReportsWhetherItRanThrough)
{
    int steps = 0;
    EXPECT_TRUE(guarded([&] { ++steps; }));
    // The throw stops the callable after the first increment, so steps ends at 2, not 3, and the
    // error is shown once.
    EXPECT_FALSE(guarded([&] {
        ++steps;
        throw EDatabaseError("Tabelle fehlt");
        ++steps;
    }));
    // Abort also gives false but shows nothing, so only one text is recorded.
    EXPECT_FALSE(guarded([] { Abort(); }));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(messages().texts(), QStringList{"Tabelle fehlt"});
}

// A program's start shows an error that it raises again and again (each dataset opened on a
// database that could not be opened) once; another error shows, and after the start each one does.
TEST(ErrorDisplay, AStartShowsTheSameErrorOnce)
{
    const auto refused = [] { throw EDatabaseError("Die Datei x.db ist keine Datenbank"); };
    Thrower window;
    window.action = refused;
    // While the callable runs, a repeat of an error already shown is not shown again, whether it
    // comes through guarded or through event delivery. A different error still shows, and
    // startForms returns what the callable returned.
    EXPECT_TRUE(startForms([&] {
        guarded(refused);
        guarded(refused);
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&window, &e);
        guarded([] { throw EFOpenError("Datei y.sql nicht gefunden"); });
        return true;
    }));
    EXPECT_EQ(messages().texts(), (QStringList{"Die Datei x.db ist keine Datenbank", "Datei y.sql nicht gefunden"}));

    // After startForms has returned the suppression is over: two failures give two messages.
    messages().clear();
    guarded(refused);
    guarded(refused);
    EXPECT_EQ(messages().count(), 2);

    messages().clear();
    // An exception escaping the callable makes startForms return false; both failures together
    // leave one message.
    EXPECT_FALSE(startForms([&] {
        guarded(refused);
        refused();
        return true;
    }));
    // A callable returning false gives false and shows nothing.
    EXPECT_FALSE(startForms([] { return false; }));
    EXPECT_EQ(messages().texts(), QStringList{"Die Datei x.db ist keine Datenbank"});
}

TEST(DefaultMessageService, GermanButtonsCaptionIconAndResult)
{
    // nullptr restores the real service, which shows QMessageBox dialogs; answerNextBox answers
    // each one.
    setMessageService(nullptr); // the real one, answered by a timer
    setApplicationTitle("Kontira");

    BoxAnswer seen;
    answerNextBox("&Nein", &seen);
    EXPECT_EQ(MessageDlg("Wirklich?", MsgIcon::Question, MsgButtons::YesNoCancel), MsgResult::No);
    EXPECT_EQ(seen.title, "Kontira");
    EXPECT_EQ(seen.text, "Wirklich?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    // Sorted so the check does not depend on the order in which the box lays out its buttons.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{"&Ja", "&Nein", "Abbrechen"}));

    BoxAnswer esc;
    // Rejecting an OkCancel box, as Escape does, gives Cancel.
    answerNextBox(QString(), &esc, true);
    EXPECT_EQ(MessageDlg("Update?", MsgIcon::Information, MsgButtons::OkCancel), MsgResult::Cancel);
    esc.buttons.sort();
    EXPECT_EQ(esc.buttons, (QStringList{"Abbrechen", "OK"}));

    BoxAnswer plain;
    answerNextBox("OK", &plain);
    ShowMessage("Fertig");
    EXPECT_EQ(plain.icon, QMessageBox::NoIcon);

    BoxAnswer err;
    answerNextBox("OK", &err);
    // Errors shown by guarded get the Critical icon.
    guarded([] { throw EFOpenError("Datei x kann nicht geöffnet werden"); });
    EXPECT_EQ(err.icon, QMessageBox::Critical);
    EXPECT_EQ(err.text, QString::fromUtf8("Datei x kann nicht geöffnet werden"));
}

TEST(DefaultMessageService, SurvivesItsParentWindowFreeingItselfOnDeactivation)
{
    setMessageService(nullptr);
    QPointer<QWidget> splash;
    ASSERT_NO_FATAL_FAILURE(showSelfClosingSplash(splash));
    // Rejects the box after 500 ms if it is still shown; the expected Cancel proves the box
    // outlived the splash freeing itself as the box took the focus.
    QTimer::singleShot(500, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    EXPECT_EQ(MessageDlg("Datei x nicht gefunden", MsgIcon::Error, MsgButtons::OkCancel), MsgResult::Cancel);
    // Runs the pending deletion of the closed splash so the QPointer check below is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

// A question asked while the splash is the active window: the splash closes itself as the box
// takes the focus, the box stays and gives the answer of the button pressed.
TEST(DefaultMessageService, QuestionOverTheSplashStaysUntilAnswered)
{
    setMessageService(nullptr);
    QPointer<QWidget> splash;
    ASSERT_NO_FATAL_FAILURE(showSelfClosingSplash(splash, Qt::Window | Qt::FramelessWindowHint));
    // Stays true if no box is found, so the check below fails in that case too.
    bool parentIsSplash = true;
    QTimer::singleShot(300, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "the question is not shown";
            return;
        }
        // The box must not be a child of the splash, or deleting the splash would take the box
        // with it.
        parentIsSplash = box->parentWidget() && box->parentWidget() == splash.data();
        if (splash)
            splash->close(); // at the latest now
        // Checks 200 ms later that the box is still shown, then clicks "&Ja" to get Yes.
        QTimer::singleShot(200, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "the question went with the splash";
                return;
            }
            for (auto *b : box->buttons())
                if (b->text() == "&Ja")
                    b->click();
        });
    });
    EXPECT_EQ(MessageDlg("Sollen Die Züge eingetragen werden?", MsgIcon::Question, MsgButtons::YesNo), MsgResult::Yes);
    EXPECT_FALSE(parentIsSplash);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST(ModalDouble, HandlersFillAndConfirmDialogsInOrder)
{
    QDialog dialog;
    dialog.setObjectName("Tfexportauswahl");
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName("Titel");
    auto *ok = new QPushButton("OK", &dialog);
    ok->setObjectName("Button1");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    bool visibleInHandler = false;
    // The handler runs while the dialog is visible; its return value becomes ShowModal's result.
    // The second argument is the object name the dialog must have.
    modals().expect(
        [&](QDialog *d) {
            visibleInHandler = d->isVisible();
            d->findChild<QLineEdit *>("Titel")->setText("Januar");
            return int(QDialog::Rejected);
        },
        "Tfexportauswahl");
    // press builds a handler that runs the lambda and then clicks the button named Button1, whose
    // clicked signal accepts the dialog.
    modals().expect(testsupport::ModalDouble::press("Button1", [](QDialog *d) {
        d->findChild<QLineEdit *>("Titel")->setText("Februar");
    }));

    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_TRUE(visibleInHandler);
    // The dialog is hidden again after the handler has run.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->text(), "Januar");

    EXPECT_EQ(ShowModal(&dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "Februar");
    // shown() lists the object name of each dialog that was run, in order.
    EXPECT_EQ(modals().shown(), (QStringList{"Tfexportauswahl", "Tfexportauswahl"}));
}

TEST(ModalDouble, UnexpectedOrWrongDialogFails)
{
    QDialog dialog;
    dialog.setObjectName("TKalenderform");
    int result = -1;
    // An unexpected dialog fails the test, gives Rejected and leaves the dialog hidden.
    EXPECT_NONFATAL_FAILURE(result = ShowModal(&dialog), "unexpected modal dialog TKalenderform");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    modals().expect([](QDialog *) { return int(QDialog::Accepted); }, "TFupdate");
    // The queued handler expects TFupdate but the dialog is named TKalenderform, so the failure
    // names the expected dialog.
    EXPECT_NONFATAL_FAILURE(ShowModal(&dialog), "expected modal dialog TFupdate");
}

TEST(ModalDouble, PressShowsAnExceptionOfTheButtonAndKeepsTheDialogOpen)
{
    QDialog dialog;
    auto *ok = new QPushButton("OK", &dialog);
    ok->setObjectName("OKBtn");
    // The button's slot throws, so the clicked connection never accepts the dialog.
    QObject::connect(ok, &QPushButton::clicked, [] { throw EConvertError("'x' ist kein gültiges Datum"); });
    modals().expect(testsupport::ModalDouble::press("OKBtn"));
    // The exception from the click is shown as a message and the result is Rejected.
    EXPECT_EQ(ShowModal(&dialog), QDialog::Rejected);
    EXPECT_EQ(messages().texts(), QStringList{QString::fromUtf8("'x' ist kein gültiges Datum")});
}

TEST(DefaultModalRunner, RunsTheDialogsOwnLoop)
{
    // nullptr restores the real runner, which runs the dialog's own event loop.
    setModalRunner(nullptr);
    QDialog dialog;
    // Fires inside that loop; done(7) ends it, and ShowModal passes any int code through
    // unchanged, not only Accepted or Rejected.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(7); });
    EXPECT_EQ(ShowModal(&dialog), 7);
}
