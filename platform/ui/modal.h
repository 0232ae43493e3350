#pragma once
// The modal runner: every modal dialog of the suite is run through it, so tests can fill in and
// confirm dialogs without a nested event loop.

#include <QDialog>

#include <functional>

namespace platform::ui {

class ModalRunner
{
public:
    virtual ~ModalRunner() = default;
    // Returns the dialog's result (QDialog::Accepted / Rejected or a custom code).
    virtual int run(QDialog *dialog) = 0;
};

ModalRunner &modalRunner();
void setModalRunner(ModalRunner *runner);

// Shows the dialog modally through the runner in force.
int ShowModal(QDialog *dialog);
// Whether the window is a dialog being shown through ShowModal right now (whatever the runner).
bool isShownModally(const QWidget *window);

} // namespace platform::ui
