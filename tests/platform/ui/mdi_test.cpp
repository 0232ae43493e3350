// MDI frame: single-instance children, window menu, menu merging, tiling, closing.
#include "platform/ui/mdi.h"

#include "support/seams.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

QStringList *g_log = nullptr;

// A child form that logs its closing steps and may refuse.
class Child : public Form
{
public:
    explicit Child(const QString &caption, bool refuse = false) : m_refuse(refuse)
    {
        setCaption(caption);
        setObjectName(caption);
    }
    bool m_refuse;

protected:
    void FormCloseQuery(bool &canClose) override
    {
        if (g_log)
            *g_log << "ask " + Caption();
        canClose = !m_refuse;
    }
    void FormClose() override
    {
        if (g_log)
            *g_log << "close " + Caption();
    }
};

struct Frame : MdiFrame
{
    QMenu *datei = menuBar()->addMenu("&Datei");
    QMenu *berichte = menuBar()->addMenu("&Berichte");
    QMenu *extras = menuBar()->addMenu("E&xtras");
    QMenu *fenster = menuBar()->addMenu("&Fenster");
    Frame()
    {
        setGroupIndex(extras, 3);
        setGroupIndex(fenster, 3);
        fenster->addAction("Überlappend");
        fenster->addAction("&Nebeneinander");
        fenster->addSeparator();
        setWindowMenu(fenster);
        resize(800, 600);
        show();
        QApplication::setActiveWindow(this);
    }
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction *a : menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(MdiFrame, ChildExistsOnceAndClearsItsReferenceWhenFreed)
{
    Frame frame;
    QPointer<Child> fzug;
    int created = 0;
    auto make = [&] { ++created; return new Child("Zeitplan"); };

    Child *first = frame.ShowChild(fzug, make, true);
    ASSERT_EQ(fzug, first);
    EXPECT_TRUE(first->mdiWindow()->isMaximized());
    QPointer<Child> other;
    frame.ShowChild(other, [] { return new Child("Stammdaten"); });
    EXPECT_EQ(frame.ActiveMDIChild(), other);

    EXPECT_EQ(frame.ShowChild(fzug, make), first) << "the second use brings it to the front";
    EXPECT_EQ(created, 1);
    EXPECT_EQ(frame.ActiveMDIChild(), first);
    EXPECT_EQ(frame.MDIChildCount(), 2);

    first->Close();
    EXPECT_EQ(frame.MDIChildCount(), 1);
    Child *second = frame.ShowChild(fzug, make);
    EXPECT_EQ(created, 2) << "after closing, the next use creates a new one";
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
    frame.CreateChild(einzelteile, [] { return new Child("Einzelteile der Rechnungen"); });
    frame.ShowChild(reparatur, [] { return new Child("Reparatur der Fahrzeuge"); });
    frame.CreateChild(einzelteile, [] { return new Child("zweite"); });
    EXPECT_EQ(frame.MDIChildCount(), 2);
    EXPECT_EQ(frame.ActiveMDIChild(), reparatur);
}

TEST(MdiFrame, WindowMenuListsTheOpenChildren)
{
    Frame frame;
    QPointer<Child> a, b;
    frame.ShowChild(a, [] { return new Child("Zeitplan"); });
    frame.ShowChild(b, [] { return new Child("Stammdaten"); });
    emit frame.fenster->aboutToShow();
    QStringList items;
    QAction *first = nullptr;
    for (QAction *act : frame.fenster->actions())
        if (!act->isSeparator()) {
            items << act->text();
            if (act->text() == "&1 Zeitplan")
                first = act;
        }
    EXPECT_EQ(items, (QStringList{"Überlappend", "&Nebeneinander", "&1 Zeitplan", "&2 Stammdaten"}));
    ASSERT_TRUE(first);
    first->trigger();
    EXPECT_EQ(frame.ActiveMDIChild(), a);

    a->Close();
    b->Close();
    emit frame.fenster->aboutToShow();
    EXPECT_EQ(frame.fenster->actions().size(), 3) << "no children, no list";
}

TEST(MdiFrame, ActiveChildMenusMergeByGroupIndex)
{
    Frame frame;
    QPointer<Child> container, adressen;
    frame.ShowChild(container, [] {
        auto *c = new Child("Container");
        QMenu *m = c->Menu()->addMenu("&Container");
        setGroupIndex(m, 1);
        m->addAction("&Anlegen");
        return c;
    });
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Container", "E&xtras", "&Fenster"}));
    EXPECT_FALSE(container->Menu()->isVisible());

    frame.ShowChild(adressen, [] { return new Child("Adressen"); });
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "E&xtras", "&Fenster"}));

    // A child menu of a frame menu's group index replaces it while the child is active.
    QPointer<Child> own;
    frame.ShowChild(own, [] {
        auto *c = new Child("Eigene");
        setGroupIndex(c->Menu()->addMenu("&Hilfe"), 3);
        return c;
    });
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Hilfe"}));
    frame.bringToFront(container);
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "&Container", "E&xtras", "&Fenster"}));
    container->Close();
    own->Close();
    adressen->Close();
    flushDeletes();
    EXPECT_EQ(frame.menuTitles(), (QStringList{"&Datei", "&Berichte", "E&xtras", "&Fenster"}));
}

TEST(MdiFrame, TilesHorizontallyAndVertically)
{
    Frame frame;
    QPointer<Child> a, b;
    frame.ShowChild(a, [] { return new Child("a"); }, true);
    frame.ShowChild(b, [] { return new Child("b"); });
    const QRect area = frame.mdiArea()->viewport()->rect();

    frame.TileHorizontal();
    QRect ra = a->mdiWindow()->geometry(), rb = b->mdiWindow()->geometry();
    EXPECT_FALSE(a->mdiWindow()->isMaximized());
    EXPECT_EQ(ra.width(), area.width());
    EXPECT_EQ(rb.width(), area.width());
    EXPECT_LT(ra.bottom(), rb.top()) << "stacked one above the other";

    frame.TileVertical();
    ra = a->mdiWindow()->geometry();
    rb = b->mdiWindow()->geometry();
    EXPECT_EQ(ra.height(), area.height());
    EXPECT_EQ(rb.height(), area.height());
    EXPECT_LT(ra.right(), rb.left()) << "side by side";
}

TEST(MdiFrame, ClosingTheFrameAsksEveryChildBeforeClosingAny)
{
    QStringList log;
    g_log = &log;
    {
        Frame frame;
        QPointer<Child> a, b, c;
        frame.ShowChild(a, [] { return new Child("a"); });
        frame.ShowChild(b, [] { return new Child("b", true); });
        frame.ShowChild(c, [] { return new Child("c"); });

        EXPECT_FALSE(frame.close());
        EXPECT_EQ(log, (QStringList{"ask c", "ask b"})) << "b refuses: nothing closes";
        EXPECT_EQ(frame.MDIChildCount(), 3);

        log.clear();
        b->m_refuse = false;
        EXPECT_TRUE(frame.close());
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
        frame.CloseActiveChild(); // nothing open: nothing happens
        QPointer<Child> a;
        frame.ShowChild(a, [] { return new Child("a", true); });
        frame.CloseActiveChild();
        EXPECT_EQ(log, QStringList{"ask a"});
        EXPECT_EQ(frame.MDIChildCount(), 1);
        a->m_refuse = false;
        frame.CloseActiveChild();
        EXPECT_EQ(frame.MDIChildCount(), 0);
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
        auto *frame = new Frame;
        QPointer<Child> a;
        frame->ShowChild(a, [] { return new Child("a", true); });
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QTimer guard; // ends a loop that did not end, and goes with the test
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        delete frame;
        EXPECT_TRUE(a.isNull());
    }
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    g_log = nullptr;
}
