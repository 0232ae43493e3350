#pragma once
// What most dialogs are built with: the OK button (default, Enter) and the cancel button
// (Escape), each closing the dialog with its result, and placing a window on the screen.

#include <QSize>
#include <QString>

class QWidget;

namespace platform::ui {

class Button;

// A default button that closes its dialog with mrOk.
Button *makeOkButton(QWidget *parent, const char *name, const QString &caption);
// A cancel button that closes its dialog with mrCancel.
Button *makeCancelButton(QWidget *parent, const char *name, const QString &caption);
// Moves a window, at its present size, to the centre of the primary screen.
void centreOnScreen(QWidget *window);
// Shows a window (not maximised) whose outer size, frame and title bar included, is the size
// given, or the screen's free area where that is smaller, in the centre of that area.
void showFramedOnScreen(QWidget *window, QSize outer);

} // namespace platform::ui
