/*
 * Checks that clicking buttons which take no focus on click leaves the keyboard focus on a home
 * control. Buttons are named by clickName; expectFocusKept looks each listed click up by that
 * name, puts the focus back on home, clicks and compares the focus moves. It then reports every
 * no-focus button that was neither clicked nor skipped.
 */
#include "support/focuscheck.h"

#include "support/events.h"
#include "support/seams.h"

#include "platform/ui/dbnavigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The button's objectName, after the name of the control it is part of (a navigator, up-down
// arrows).
QString clickName(const QAbstractButton *button)
{
    const QWidget *owner = button->parentWidget();
    // A navigator's name always prefixes its buttons; for other buttons a named or missing parent
    // gives the bare name, and an unnamed parent is climbed to the nearest named ancestor.
    // Example: button up in an unnamed box inside spin gives spin/up.
    if (!qobject_cast<const platform::ui::DBNavigator *>(owner)) {
        if (!owner || !owner->objectName().isEmpty())
            return button->objectName();
        while (owner && owner->objectName().isEmpty())
            owner = owner->parentWidget();
        if (!owner)
            return button->objectName();
    }
    return owner->objectName() + u'/' + button->objectName();
}

QAbstractButton *buttonNamed(QWidget *form, const QString &name)
{
    // The first button in findChildren order whose computed name matches wins.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (clickName(b) == name)
            return b;
    return nullptr;
}

QString focusName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

} // namespace

QStringList noFocusButtons(const QWidget *form)
{
    QStringList names;
    for (const QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        // Skipped: unnamed buttons, qt_ internals, buttons hidden relative to the form, and any
        // button that takes focus on click.
        if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_"))
            || !b->isVisibleTo(form) || (b->focusPolicy() & Qt::ClickFocus))
            continue;
        names << clickName(b);
    }
    return names;
}

void expectFocusKept(QWidget *form, const QString &home, const QList<FocusClick> &clicks, const QStringList &skipped)
{
    auto *control = form->findChild<QWidget *>(home);
    ASSERT_TRUE(control) << home.toStdString();
    QStringList clicked;
    for (const FocusClick &c : clicks) {
        SCOPED_TRACE(c.button.toStdString());
        clicked << c.button;
        QAbstractButton *button = buttonNamed(form, c.button);
        ASSERT_TRUE(button);
        if (QApplication::focusWidget() != control)
            control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focusName(), home);
        if (c.prepare)
            c.prepare();
        ASSERT_TRUE(button->isEnabled());
        // Comparing the count of shown dialogs before and after the click tells whether the click
        // opened a dialog.
        const qsizetype dialogs = modals().shown().size();
        FocusMoves moves;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(10);
        if (modals().shown().size() == dialogs) {
            // Without a dialog, the focus must not move at all, or must move exactly once from
            // home to focusAfter.
            EXPECT_EQ(moves.moves(), c.focusAfter.isEmpty() ? QStringList() : QStringList(home + " -> " + c.focusAfter));
        } else {
            // The dialog has gone: the window system gives the window back the activation.
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        }
        EXPECT_EQ(focusName(), c.focusAfter.isEmpty() ? home : c.focusAfter);
    }
    QStringList missing;
    for (const QString &name : noFocusButtons(form))
        if (!clicked.contains(name) && !skipped.contains(name))
            missing << name;
    EXPECT_EQ(missing, QStringList()) << "no-focus buttons the check does not click";
}

} // namespace testsupport
