#pragma once
// A window of the program that is shown comes to the front and takes the focus: previews,
// dialogs and new windows alike, also where the window system would leave it behind the window
// that was active before (the owner of a dialog that has just closed, say).

class QObject;

namespace platform::ui {

// Installs the rule on the application object (done by Application).
void installWindowActivation(QObject *application);

} // namespace platform::ui
