#pragma once
// Clicks on the buttons of a window that take no focus (tool buttons, navigator buttons), checked
// for the keyboard focus: it stays on the control that had it.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace testsupport {

// One click of a focus check.
struct FocusClick
{
    // The button: its objectName; "DBNavigator1/nbNext" for a navigator's button, "Jahr/up" for
    // an arrow of an up-down control.
    QString button;
    // Runs before the click, with the focus on the control: queues the answers and dialog handlers
    // the click needs, or types what enables the button.
    std::function<void()> prepare = {};
    // The control that has the focus afterwards where the click moves it on purpose.
    QString focusAfter = {};
};

// The buttons of the form that take no focus and are shown, named as FocusClick names them.
QStringList noFocusButtons(const QWidget *form);

// With the focus on `home` (a control of the form, by objectName), clicks each button with the
// mouse: each is enabled, the focus never goes elsewhere during a click that opens no window, and
// afterwards it is on `home` (or focusAfter). Every no-focus button of the form shown must be
// clicked or named in `skipped`.
void expectFocusKept(QWidget *form, const QString &home, const QList<FocusClick> &clicks,
                     const QStringList &skipped = {});

} // namespace testsupport
