// MDI frame: single-instance children, window menu, menu merging, tiling, closing, deactivation.
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi.h"
#include "platform/ui/scrollbox.h"
#include "platform/ui/toolbar.h"

#include "platform/ui/messages.h"

#include "support/events.h"
#include "support/layoutcheck.h"
#include "support/seams.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::ui;
using testsupport::flushDeletes;

namespace {

// When set, each Child appends "ask <caption>" and "close <caption>" to this list. Tests that
// check closing order point it at a local list and set it back to nullptr before that list goes
// away.
QStringList *g_log = nullptr;

// A child form that logs its closing steps and may refuse.
class Child : public Form
{
public:
    // The caption is also the object name.
    explicit Child(const QString &caption, bool refuse = false) : m_refuse(refuse)
    {
        setCaption(caption);
        setObjectName(caption);
    }
    // Public, so a test can change the child's answer after the child exists.
    bool m_refuse;

protected:
    // Logs every ask, even a refused one, then refuses exactly when m_refuse is set.
    void FormCloseQuery(bool &canClose) override
    {
        if (g_log)
            *g_log << "ask " + Caption();
        canClose = !m_refuse;
    }
    // Only logs; the frame test expects these lines after every ask has been answered.
    void FormClose() override
    {
        if (g_log)
            *g_log << "close " + Caption();
    }
};

// The four menus are members, built in declaration order before the constructor body, so the body
// can give them group indexes; their order is also their order in the menu bar.
struct Frame : MdiFrame
{
    QMenu *datei = menuBar()->addMenu("&Datei");
    QMenu *berichte = menuBar()->addMenu("&Berichte");
    QMenu *extras = menuBar()->addMenu("E&xtras");
    QMenu *fenster = menuBar()->addMenu("&Fenster");
    Frame()
    {
        // Extras and Fenster share group index 3, so a child menu with index 3 stands in for both
        // of them while its child is active.
        setGroupIndex(extras, 3);
        setGroupIndex(fenster, 3);
        fenster->addAction("Überlappend");
        fenster->addAction("&Nebeneinander");
        fenster->addSeparator();
        // The child list is added to this menu after the two fixed items and the separator.
        setWindowMenu(fenster);
        resize(800, 600);
        show();
        // The frame is made the active window because later checks on activation and focus depend
        // on it.
        QApplication::setActiveWindow(this);
    }
    // Only visible menu-bar actions count, so a menu hidden by merging drops out of the list.
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction *a : menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }
};


} // namespace

TEST(MdiFrame, ChildExistsOnceAndClearsItsReferenceWhenFreed)
{
    Frame frame;
    QPointer<Child> fzug;
    int created = 0;
    // created counts calls of the factory, to show when ShowChild builds a new form and when it
    // reuses one.
    auto make = [&] { ++created; return new Child("Zeitplan"); };

    // The third argument opens the child maximised.
    Child *first = frame.ShowChild(fzug, make, true);
    ASSERT_EQ(fzug, first);
    EXPECT_TRUE(first->mdiWindow()->isMaximized());
    QPointer<Child> other;
    frame.ShowChild(other, [] { return new Child("Stammdaten"); });
    EXPECT_EQ(frame.ActiveMDIChild(), other);

    // A live reference makes ShowChild reuse the form: it brings it forward and never calls the
    // factory.
    EXPECT_EQ(frame.ShowChild(fzug, make), first) << "the second use brings it to the front";
    EXPECT_EQ(created, 1);
    EXPECT_EQ(frame.ActiveMDIChild(), first);
    EXPECT_EQ(frame.MDIChildCount(), 2);

    // Closing takes the child out of the count at once, even though the form is freed later.
    first->Close();
    EXPECT_EQ(frame.MDIChildCount(), 1);
    Child *second = frame.ShowChild(fzug, make);
    EXPECT_EQ(created, 2) << "after closing, the next use creates a new one";
    // flushDeletes runs the pending deferred deletions; fzug must still point at second
    // afterwards, so freeing the old form did not clear a reference that now names a new one.
    flushDeletes();
    EXPECT_EQ(fzug, second);
    second->Close();
    flushDeletes();
    EXPECT_TRUE(fzug.isNull()) << "freeing the form clears the reference";
}

TEST(MdiFrame, CreateChildLeavesAnExistingWindowWhereItIs)
{
    Frame frame;
    QPointer<Child> einzelteile, reparatur;
    // With an empty reference, CreateChild builds the form from the factory.
    frame.CreateChild(einzelteile, [] { return new Child("Einzelteile der Rechnungen"); });
    frame.ShowChild(reparatur, [] { return new Child("Reparatur der Fahrzeuge"); });
    // The reference is still alive, so the factory is never used and reparatur stays the active
    // child.
    frame.CreateChild(einzelteile, [] { return new Child("zweite"); });
    EXPECT_EQ(frame.MDIChildCount(), 2);
    EXPECT_EQ(frame.ActiveMDIChild(), reparatur);
}

TEST(MdiFrame, ChildKeepsTheSizeItsFormWasGiven)
{
    Frame frame;
    QPointer<Child> sized, plain, large;
    Child *form = frame.ShowChild(sized, [] {
        auto *c = new Child("Grafik");
        c->resize(500, 300);
        return c;
    });
    // The factory's size of 500 by 300 is kept.
    EXPECT_EQ(form->size(), QSize(500, 300)) << "not the layout's size hint";
    // Never larger than the area it lives in.
    Child *big = frame.ShowChild(large, [] {
        auto *c = new Child("Groß");
        c->resize(3000, 3000);
        return c;
    });
    // The 3000 by 3000 form's window is kept within the area's viewport in both directions.
    EXPECT_LE(big->mdiWindow()->width(), frame.mdiArea()->viewport()->width());
    EXPECT_LE(big->mdiWindow()->height(), frame.mdiArea()->viewport()->height());
    // A sized window placed beside another stays inside the area.
    QPointer<Child> beside;
    // A 600 by 300 window opened beside the others is placed so it lies fully inside the viewport.
    Child *third = frame.ShowChild(beside, [] {
        auto *c = new Child("Daneben");
        c->resize(600, 300);
        return c;
    });
    EXPECT_TRUE(frame.mdiArea()->viewport()->rect().contains(third->mdiWindow()->geometry()));
    // A form without a size of its own takes what the area gives it.
    EXPECT_TRUE(frame.ShowChild(plain, [] { return new Child("ohne"); })->isVisible());
}

// A maximised child fills the client area; a normal one has its frame around the form.
static void expectMaximized(MdiFrame &frame, QWidget *form, const char *what)
{
    // The frame window that holds the form; the ASSERT ends this helper if there is none.
    QMdiSubWindow *w = mdiWindowOf(form);
    ASSERT_TRUE(w) << what;
    EXPECT_TRUE(w->isMaximized()) << what;
    EXPECT_TRUE(w->isVisible()) << what;
    // Maximised means the frame window's geometry is exactly the viewport rectangle.
    EXPECT_EQ(w->geometry(), frame.mdiArea()->viewport()->rect()) << what;
    if (frame.ActiveMDIChild() == form) {
        // Its frame's buttons stand in the menu bar.
        QWidget *buttons = frame.menuBar()->cornerWidget(Qt::TopRightCorner);
        // The corner buttons are checked only for the active child.
        ASSERT_TRUE(buttons) << what;
        EXPECT_TRUE(buttons->isVisible()) << what;
        EXPECT_EQ(buttons->parentWidget(), frame.menuBar()) << what;
        // "At the right" is taken to mean in the right half of the menu bar.
        EXPECT_GE(buttons->x(), frame.menuBar()->width() / 2) << what << ": at the right";
    }
}

// Checks a normal, framed child: its form has the expected size and sits wholly inside its frame
// window, below a title bar.
static void expectFramed(QWidget *form, const QSize &size, const char *what)
{
    QMdiSubWindow *w = mdiWindowOf(form);
    ASSERT_TRUE(w) << what;
    EXPECT_FALSE(w->isMaximized()) << what;
    EXPECT_EQ(form->size(), size) << what;
    // The form's rectangle in the frame window's coordinates.
    const QRect inWindow(form->mapTo(w, QPoint()), form->size());
    EXPECT_GT(inWindow.y(), 0) << what << ": a title bar above the form";
    EXPECT_TRUE(w->rect().contains(inWindow)) << what;
}

TEST(MdiFrame, NextToAMaximisedChildNewAndReshownChildrenOpenMaximised)
{
    Frame frame;
    QPointer<Child> zeitplan, stammdaten, auswertung;
    // sized returns a factory for a 400 by 250 child. It holds the caption pointer, which is safe
    // because only string literals are passed.
    auto sized = [](const char *caption) {
        return [caption] {
            auto *c = new Child(caption);
            c->resize(400, 250);
            return c;
        };
    };
    // Only the first child gets the maximise flag; the later ones open maximised because a
    // maximised child is already there.
    frame.ShowChild(zeitplan, sized("Zeitplan"), true);
    frame.ShowChild(stammdaten, sized("Stammdaten"));
    expectMaximized(frame, stammdaten, "new child beside a maximised one");
    expectMaximized(frame, zeitplan, "the previous one behind it");
    EXPECT_EQ(frame.ActiveMDIChild(), stammdaten);
    frame.ShowChild(auswertung, sized("Auswertung"));
    expectMaximized(frame, auswertung, "third child");
    expectMaximized(frame, stammdaten, "second child behind");

    // Brought back to the front through the window menu or its own menu item.
    frame.ShowChild(zeitplan, sized("Zeitplan"));
    EXPECT_EQ(frame.ActiveMDIChild(), zeitplan);
    expectMaximized(frame, zeitplan, "re-shown child");
    expectMaximized(frame, auswertung, "previous child behind the re-shown one");

    // Closing the front child leaves the next one maximised.
    zeitplan->Close();
    // The closed form is freed before ActiveMDIChild is checked.
    flushDeletes();
    ASSERT_TRUE(frame.ActiveMDIChild());
    expectMaximized(frame, frame.ActiveMDIChild(), "the child that comes to the front");

    // Tiling and cascading still lay out every child in its frame.
    frame.TileHorizontal();
    for (QWidget *form : frame.MDIChildren())
        EXPECT_FALSE(mdiWindowOf(form)->isMaximized());
    frame.Cascade();
    QList<QPoint> corners;
    for (QWidget *form : frame.MDIChildren()) {
        auto *w = mdiWindowOf(form);
        EXPECT_FALSE(w->isMaximized());
        EXPECT_GT(form->mapTo(w, QPoint()).y(), 0);
        corners << w->pos();
    }
    // After closing zeitplan, auswertung and stammdaten are the two children left.
    ASSERT_EQ(corners.size(), 2);
    EXPECT_NE(corners[0], corners[1]) << "cascaded, not on top of each other";

    // Beside a normal child, a new one opens at its own size in its frame.
    stammdaten->Close();
    flushDeletes();
    // auswertung is normal after Cascade; a new child beside it takes its factory size.
    QPointer<Child> grafik;
    frame.ShowChild(grafik, sized("Grafik"));
    expectFramed(grafik, QSize(400, 250), "new child beside a normal one");
    expectFramed(auswertung, auswertung->size(), "the normal one behind");
}

TEST(MdiFrame, WindowMenuListsTheOpenChildren)
{
    Frame frame;
    QPointer<Child> a, b;
    frame.ShowChild(a, [] { return new Child("Zeitplan"); });
    frame.ShowChild(b, [] { return new Child("Stammdaten"); });
    // Emitting aboutToShow makes the frame rebuild the child list, as opening the menu would.
    emit frame.fenster->aboutToShow();
    QStringList items;
    QAction *first = nullptr;
    for (QAction *act : frame.fenster->actions())
        if (!act->isSeparator()) {
            items << act->text();
            if (act->text() == "&1 Zeitplan")
                first = act;
        }
    // The two fixed items come first, then the children numbered from 1 in opening order with an
    // "&n " prefix; the separator is skipped.
    EXPECT_EQ(items, (QStringList{"Überlappend", "&Nebeneinander", "&1 Zeitplan", "&2 Stammdaten"}));
    ASSERT_TRUE(first);
    first->trigger();
    EXPECT_EQ(frame.ActiveMDIChild(), a);

    a->Close();
    b->Close();
    emit frame.fenster->aboutToShow();
    // Two items and one separator: the list is gone once no child is open.
    EXPECT_EQ(frame.fenster->actions().size(), 3) << "no children, no list";
}

TEST(MdiFrame, ActiveChildMenusMergeByGroupIndex)
{
    Frame frame;
    QPointer<Child> container, adressen;
    // Group index 1 places the child's menu after Datei and Berichte and before the index-3 menus,
    // as the expected title list shows.
    frame.ShowChild(container, [] {
        auto *c = new Child("Container");
        QMenu *m = c->Menu()->addMenu("&Container");
        setGroupIndex(m, 1);
        m->addAction("&Anlegen");
        return c;
    });
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Container", "E&xtras", "&Fenster"}));
    // The child's own menu bar stays hidden; its menus appear in the frame's bar.
    EXPECT_FALSE(container->Menu()->isVisible());

    frame.ShowChild(adressen, [] { return new Child("Adressen"); });
    // adressen brings no menus, so with it active Container is gone and the frame's menus come
    // back.
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "E&xtras", "&Fenster"}));

    // A child menu of a frame menu's group index replaces it while the child is active.
    QPointer<Child> own;
    frame.ShowChild(own, [] {
        auto *c = new Child("Eigene");
        // Index 3 makes Hilfe take the place of both Extras and Fenster.
        setGroupIndex(c->Menu()->addMenu("&Hilfe"), 3);
        return c;
    });
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Hilfe"}));
    // Bringing container to the front merges its menu back and restores Extras and Fenster.
    frame.bringToFront(container);
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Container", "E&xtras", "&Fenster"}));
    container->Close();
    own->Close();
    adressen->Close();
    flushDeletes();
    // With every child closed and freed, only the frame's own menus remain.
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "E&xtras", "&Fenster"}));
}

TEST(MdiFrame, TilesHorizontallyAndVertically)
{
    Frame frame;
    QPointer<Child> a, b;
    // a starts maximised, so the tiling below must also take it out of the maximised state.
    frame.ShowChild(a, [] { return new Child("a"); }, true);
    frame.ShowChild(b, [] { return new Child("b"); });
    const QRect area = frame.mdiArea()->viewport()->rect();

    frame.TileHorizontal();
    QRect ra = a->mdiWindow()->geometry(), rb = b->mdiWindow()->geometry();
    EXPECT_FALSE(a->mdiWindow()->isMaximized());
    EXPECT_EQ(ra.width(), area.width());
    EXPECT_EQ(rb.width(), area.width());
    // One above the other, with no shared row.
    EXPECT_LT(ra.bottom(), rb.top()) << "stacked one above the other";

    frame.TileVertical();
    ra = a->mdiWindow()->geometry();
    rb = b->mdiWindow()->geometry();
    EXPECT_EQ(ra.height(), area.height());
    EXPECT_EQ(rb.height(), area.height());
    EXPECT_LT(ra.right(), rb.left()) << "side by side";
}

TEST(MdiFrame, ATiledChildSmallerThanItsFormScrollsAndCarriesTheFormsTitle)
{
    Frame frame;
    // A small frame makes the tiled windows narrower than the row of five check boxes needs.
    frame.resize(600, 400);
    frame.show();
    QPointer<Child> row, a, b;
    frame.ShowChild(row, [] {
        auto *c = new Child("Zeile");
        auto *layout = new QHBoxLayout(c);
        for (const char *caption : {"Montag", "Dienstag", "Mittwoch", "Statistik", "Aktiv"})
            layout->addWidget(new QCheckBox(QLatin1String(caption), c));
        return c;
    });
    frame.ShowChild(a, [] { return new Child("a"); });
    frame.ShowChild(b, [] { return new Child("b"); });
    frame.TileVertical();
    QMdiSubWindow *w = row->mdiWindow();
    ASSERT_TRUE(w);
    // A precondition: if the window were wide enough, the scroll checks below would prove nothing.
    ASSERT_LT(w->width(), row->minimumSizeHint().width());
    // The form keeps the width its layout needs; the window scrolls it.
    EXPECT_GE(row->width(), row->minimumSizeHint().width());
    // Overlap and reach are checked with the shared support helpers.
    testsupport::expectNothingOverlaps(row);
    for (QCheckBox *box : row->findChildren<QCheckBox *>())
        EXPECT_TRUE(testsupport::reachable(box)) << box->text().toStdString();

    // A new caption on the form reaches its frame window's title.
    row->setCaption("Neu");
    EXPECT_EQ(w->windowTitle(), "Neu");
}

TEST(MdiFrame, ClosingTheFrameAsksEveryChildBeforeClosingAny)
{
    QStringList log;
    // Children log from here on; g_log is set back before log goes out of scope.
    g_log = &log;
    {
        Frame frame;
        QPointer<Child> a, b, c;
        frame.ShowChild(a, [] { return new Child("a"); });
        frame.ShowChild(b, [] { return new Child("b", true); });
        frame.ShowChild(c, [] { return new Child("c"); });

        // Children are asked in reverse opening order, and asking stops at b's refusal: a is never
        // asked and nothing closes.
        EXPECT_FALSE(frame.close());
        EXPECT_EQ(log, (QStringList{"ask c", "ask b"})) << "b refuses: nothing closes";
        EXPECT_EQ(frame.MDIChildCount(), 3);

        log.clear();
        b->m_refuse = false;
        EXPECT_TRUE(frame.close());
        // With no refusal, every child is asked before any is closed, and both rounds go c, b, a.
        EXPECT_EQ(log, (QStringList{"ask c", "ask b", "ask a", "close c", "close b", "close a"}));
        EXPECT_EQ(frame.MDIChildCount(), 0);
    }
    g_log = nullptr;
}

TEST(MdiFrame, CloseActiveChildLetsItDecide)
{
    QStringList log;
    g_log = &log;
    {
        Frame frame;
        // With no child open, CloseActiveChild must do nothing and must not fail.
        frame.CloseActiveChild(); // nothing open: nothing happens
        QPointer<Child> a;
        frame.ShowChild(a, [] { return new Child("a", true); });
        // The child refuses: it is asked, the refusal is logged and it stays open.
        frame.CloseActiveChild();
        EXPECT_EQ(log, QStringList{"ask a"});
        EXPECT_EQ(frame.MDIChildCount(), 1);
        a->m_refuse = false;
        frame.CloseActiveChild();
        EXPECT_EQ(frame.MDIChildCount(), 0);
        // The second call asks again and, with no refusal now, closes it.
        EXPECT_EQ(log, (QStringList{"ask a", "ask a", "close a"}));
    }
    g_log = nullptr;
}

TEST(MdiFrame, EndingTheRunAsksNoWindowAndRunsNoClosingSteps)
{
    // "Beenden" ends the message loop at once; freeing the frame afterwards closes nothing.
    QStringList log;
    g_log = &log;
    {
        // The frame is made on the heap so it can be deleted after the event loop ends, while log
        // still exists.
        auto *frame = new Frame;
        QPointer<Child> a;
        frame->ShowChild(a, [] { return new Child("a", true); });
        // The exit with code 0 is queued and runs once exec has started its loop.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // If the loop does not end, guard ends it with code 1 after five seconds, so the EXPECT
        // fails instead of the test hanging.
        QTimer guard; // ends a loop that did not end, and goes with the test
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        // Deleting the frame frees the child, which would refuse to close, and no ask or close
        // line may be logged.
        delete frame;
        EXPECT_TRUE(a.isNull());
    }
    // On failure the joined log shows which steps ran.
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    g_log = nullptr;
}

namespace {

// A child that closes itself when another window of the program becomes active.
class Evaluation : public Form
{
public:
    // The picker is named "start" and kept public so the test can open its calendar.
    Evaluation()
    {
        setCaption("Wochenauswertung");
        setObjectName("TFWochenauswertung");
        picker = new DateTimePicker(this);
        picker->setObjectName("start");
    }
    DateTimePicker *picker;
    int deactivations = 0;
    // Set to false when a test only counts deactivations and needs the form to stay.
    bool closeOnDeactivate = true;

protected:
    // Counts every call, then closes the form unless closeOnDeactivate is false.
    void FormDeactivate() override
    {
        ++deactivations;
        if (closeOnDeactivate)
            Close();
    }
};

// Makes the window the program's focus window, as the window system does when it is shown.
void focus(QWidget *window)
{
    // Both the active window and the focus-window signal are set, so the frame sees the change
    // whichever of them it follows.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    emit qGuiApp->focusWindowChanged(window->windowHandle());
}

} // namespace

TEST(MdiFrame, DeactivationByAnotherWindowOfTheProgramOnly)
{
    Frame frame;
    QPointer<Evaluation> eval;
    frame.ShowChild(eval, [] { return new Evaluation; });
    // Only counting here: the form must stay open through every step below.
    eval->closeOnDeactivate = false;
    int signals_ = 0;
    // The signal is counted apart from the override, to check that both run the same number of
    // times.
    QObject::connect(eval, &Form::OnDeactivate, [&] { ++signals_; });

    // The calendar drop-down of its date picker.
    DateTimePicker *picker = eval->picker;
    picker->resize(picker->sizeHint());
    // The click 4 pixels from the right edge hits the drop-down button and opens the calendar.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup) << "the calendar dropped down";
    // The form's own popup taking focus is no deactivation.
    focus(popup);
    popup->close();
    focus(&frame);
    // A message box of its own, and one through the message service.
    auto *box = new QMessageBox(QMessageBox::Warning, "Trassel", "Achtung", QMessageBox::Ok, eval);
    // A message box parented to the form, opened without blocking.
    box->open();
    focus(box);
    delete box;
    focus(&frame);
    // A message through the message service must not deactivate the form either.
    platform::ui::ShowMessage("Keine Daten");
    // A modal dialog of its own, shown while the modal double runs it.
    Dialog dialog(eval);
    dialog.setObjectName("TKalenderform");
    // The modal double is handed the dialog when ShowModal runs; this lambda focuses the dialog
    // and returns Accepted.
    testsupport::modals().expect([&](QDialog *d) {
        focus(d);
        return int(QDialog::Accepted);
    });
    dialog.ShowModal();
    focus(&frame);
    // Another program.
    emit qGuiApp->focusWindowChanged(nullptr);
    // A null focus window means another program is in front, which is no deactivation.
    focus(&frame);
    // None of the cases above counts as a deactivation.
    EXPECT_EQ(eval->deactivations, 0);

    // A window the program opens.
    QWidget about;
    // A window of the program with no parent: focusing it deactivates the form.
    about.setWindowTitle("Info");
    about.show();
    focus(&about);
    EXPECT_EQ(eval->deactivations, 1);
    EXPECT_EQ(signals_, 1);
    focus(&about);
    // A second focus without the frame active in between does not count again.
    EXPECT_EQ(eval->deactivations, 1) << "once until it is active again";
    about.hide();
    focus(&frame);
    about.show();
    focus(&about);
    // After the frame was active again, the next focus of the window counts again.
    EXPECT_EQ(eval->deactivations, 2);
    about.hide();
    focus(&frame);

    // Another child.
    QPointer<Child> zug;
    // Opening another child deactivates the form; the override and the signal both count it.
    frame.ShowChild(zug, [] { return new Child("Zeitplan"); });
    EXPECT_EQ(eval->deactivations, 3);
    EXPECT_EQ(signals_, 3);
    // Bringing the form back to the front is no deactivation.
    frame.bringToFront(eval);
    EXPECT_EQ(eval->deactivations, 3);
}

TEST(MdiFrame, ChildClosingOnDeactivationGoesWhenAnotherChildOpensNotWhenItCloses)
{
    Frame frame;
    QPointer<Evaluation> eval;
    QPointer<Child> zug;
    frame.ShowChild(eval, [] { return new Evaluation; });
    // closeOnDeactivate is still true, so opening zug makes eval close itself.
    frame.ShowChild(zug, [] { return new Child("Zeitplan"); });
    // Its form is freed only after the pending deletions run.
    flushDeletes();
    EXPECT_TRUE(eval.isNull()) << "activating another child closed and freed it";
    EXPECT_EQ(frame.MDIChildCount(), 1);
    EXPECT_EQ(frame.ActiveMDIChild(), zug);

    // Closing it itself is no deactivation.
    frame.ShowChild(eval, [] { return new Evaluation; });
    // Counted only after eval is open again, so this count starts at zero.
    int deactivations = 0;
    QObject::connect(eval, &Form::OnDeactivate, [&] { ++deactivations; });
    eval->closeOnDeactivate = false;
    // Closing itself must not run OnDeactivate, and zug becomes the active child.
    eval->Close();
    flushDeletes();
    EXPECT_TRUE(eval.isNull());
    EXPECT_EQ(deactivations, 0);
    EXPECT_EQ(frame.ActiveMDIChild(), zug);
}

namespace {

// A child with two edits, a tool button and a label in a scroll box.
class EntryForm : public Form
{
public:
    // The edits, button and label are members built before this body runs. They sit in a body
    // widget in the scroll box, which fills the form.
    explicit EntryForm(const QString &caption)
    {
        setCaption(caption);
        setObjectName(caption);
        auto *scroller = new ScrollBox(this);
        auto *body = new QWidget;
        auto *box = new QVBoxLayout(body);
        for (Edit *e : {first, second})
            box->addWidget(e);
        box->addWidget(button);
        box->addWidget(label);
        scroller->setWidget(body);
        (new QVBoxLayout(this))->addWidget(scroller);
        QObject::connect(button, &ToolButton::OnClick, [this] { ++clicks; });
    }
    Edit *first = new Edit;
    Edit *second = new Edit;
    ToolButton *button = new ToolButton;
    QLabel *label = new QLabel("Fahrzeug");
    // Counts OnClick of the tool button.
    int clicks = 0;
};

} // namespace

TEST(MdiFrame, AClickOnWhatTakesNoFocusKeepsTheFocusAndActivatesItsChild)
{
    Frame frame;
    // Focus and activation checks need an active frame.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QPointer<EntryForm> a;
    QPointer<EntryForm> b;
    frame.ShowChild(a, [] { return new EntryForm("Fahrzeuge"); });
    frame.ShowChild(b, [] { return new EntryForm("Verbrauch"); });
    frame.TileVertical();
    b->second->setObjectName("second");
    a->first->setObjectName("first");

    // In the active child a tool button, a label and the window's title bar leave the focus in
    // the edit: it never goes, not even for a moment.
    QTest::mouseClick(b->second, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), b->second);
    // Records focus changes from here on; an empty list means the focus never moved.
    testsupport::FocusMoves moves;
    QTest::mouseClick(b->button, Qt::LeftButton);
    EXPECT_EQ(b->clicks, 1);
    QTest::mouseClick(b->label, Qt::LeftButton);
    // A click 4 pixels below the top of the frame window, half way across, lands in its title bar.
    QTest::mouseClick(b->mdiWindow(), Qt::LeftButton, {}, QPoint(b->mdiWindow()->width() / 2, 4));
    EXPECT_EQ(QApplication::focusWidget(), b->second);
    EXPECT_EQ(moves.moves(), QStringList());

    // In another child the click activates it, its edit takes the focus back, the button clicks.
    QTest::mouseClick(a->first, Qt::LeftButton);
    ASSERT_EQ(frame.ActiveMDIChild(), a);
    // With a active, clicking b's button activates b and also clicks it, so clicks reaches 2.
    QTest::mouseClick(b->button, Qt::LeftButton);
    EXPECT_EQ(frame.ActiveMDIChild(), b);
    EXPECT_EQ(b->clicks, 2);
    // The focus goes back to the edit that last had it in b.
    EXPECT_EQ(QApplication::focusWidget(), b->second);
    QTest::mouseClick(a->label, Qt::LeftButton);
    EXPECT_EQ(frame.ActiveMDIChild(), a);
    // A click on a's label activates a and gives the focus back to a->first.
    EXPECT_EQ(QApplication::focusWidget(), a->first);

    // The tool button is never reached by Tab either.
    QTest::keyClick(a->first, Qt::Key_Tab);
    // Tab from the first edit goes to the second.
    EXPECT_EQ(QApplication::focusWidget(), a->second);
    QTest::keyClick(a->second, Qt::Key_Tab);
    // The next Tab must not land on the tool button.
    EXPECT_NE(QApplication::focusWidget(), a->button);
}
