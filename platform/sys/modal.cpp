/*
 * ShowModal hands a dialog to the runner given to setModalRunner or, while none is set, to a
 * default runner that calls the dialog's exec.
 */
#include "modal.h"

namespace platform::sys {

namespace {

class ExecRunner : public ModalRunner
{
public:
    int run(QDialog *dialog) override { return dialog->exec(); }
};

ExecRunner g_default;
ModalRunner *g_runner = nullptr;

} // namespace

ModalRunner &modalRunner()
{
    return g_runner ? *g_runner : g_default;
}

void setModalRunner(ModalRunner *runner)
{
    g_runner = runner;
}

int ShowModal(QDialog *dialog)
{
    return modalRunner().run(dialog);
}

} // namespace platform::sys
