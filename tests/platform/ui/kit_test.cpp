// The window kit: named components and menus, guarded handlers that drop unused signal arguments.
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"

#include "platform/sys/errors.h"

#include "support/seams.h"

#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

using namespace platform::ui;
using testsupport::messages;

// make creates a child of the window with the given text, and the add helpers give menus, actions
// and separators their names, so findChild can find each of them by that name.
TEST(Kit, ComponentsAndMenusCarryTheirNames)
{
    QMainWindow window;
    auto *label = make<QLabel>(&window, "Label1", QStringLiteral("Ansage:"));
    EXPECT_EQ(label->parent(), &window);
    EXPECT_EQ(label->text(), "Ansage:");
    QMenu *datei = addMenu(window.menuBar(), "Datei1", QStringLiteral("&Datei"));
    QAction *ende = addItem(datei, "Beenden1", QStringLiteral("&Beenden"), Qt::ALT | Qt::Key_F4);
    addSeparator(datei, "N1");
    EXPECT_EQ(window.findChild<QLabel *>("Label1"), label);
    EXPECT_EQ(window.findChild<QMenu *>("Datei1"), datei);
    // The name is also on the menu's own action in the menu bar.
    EXPECT_EQ(datei->menuAction()->objectName(), "Datei1");
    EXPECT_EQ(window.findChild<QAction *>("Beenden1"), ende);
    EXPECT_EQ(ende->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    // The separator is the last action in the menu and keeps its name.
    EXPECT_EQ(datei->actions().last()->objectName(), "N1");
}

// Click and Fail take no arguments, so on must drop the bool that triggered sends.
struct Receiver : QObject
{
    int clicks = 0;
    void Click() { ++clicks; }
    // The thrown text is what the test then expects as the last message.
    void Fail() { throw platform::sys::Exception(QStringLiteral("Fehler im Handler")); }
};

TEST(Kit, HandlersRunGuardedAndOnlyWhileTheReceiverLives)
{
    QAction action;
    auto *receiver = new Receiver;
    on(&action, &QAction::triggered, receiver, &Receiver::Click); // drops the checked argument
    bool seen = false;
    // The lambda takes the checked argument; the action is not checkable, so triggered passes
    // false and seen becomes true.
    on(&action, &QAction::triggered, receiver, [&](bool checked) { seen = !checked; });
    action.trigger();
    EXPECT_EQ(receiver->clicks, 1);
    EXPECT_TRUE(seen);

    on(&action, &QAction::triggered, receiver, &Receiver::Fail);
    // Fail throws, yet trigger returns normally, and Click, connected earlier, still ran, which
    // makes clicks 2.
    action.trigger();
    EXPECT_EQ(messages().last().text, "Fehler im Handler");
    EXPECT_EQ(receiver->clicks, 2);

    // The receiver was the context of every connection, so deleting it removes them all and the
    // next trigger runs nothing.
    delete receiver;
    action.trigger(); // nothing left connected
}
