#pragma once
// What most dialogs are built with: the OK button (default, Enter) and the cancel button
// (Escape), each closing the dialog with its result, and placing a window in the screen's centre.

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

} // namespace platform::ui
