/*
 * Runs every modal dialog through a replaceable runner, which is QDialog::exec unless one was
 * installed. While the dialog runs it carries a dynamic property, so isShownModally reports true
 * under any runner.
 */
#include "modal.h"

#include <QPointer>
#include <QVariant>

namespace platform::ui {

namespace {

class ExecRunner : public ModalRunner
{
public:
    int run(QDialog *dialog) override { return dialog->exec(); }
};

ExecRunner g_execRunner;
// Null means no runner is installed; modalRunner then falls back to g_execRunner.
ModalRunner *g_runner = nullptr;

} // namespace

ModalRunner &modalRunner()
{
    return g_runner ? *g_runner : g_execRunner;
}

void setModalRunner(ModalRunner *runner)
{
    g_runner = runner;
}

static const char *const ShownModallyProperty = "platformShownModally";

int ShowModal(QDialog *dialog)
{
    // The guard lets the restore step see whether the runner deleted the dialog.
    QPointer<QDialog> guard(dialog);
    const QVariant before = dialog->property(ShownModallyProperty);
    dialog->setProperty(ShownModallyProperty, true);
    struct Reset
    {
        QPointer<QDialog> &dialog;
        QVariant before;
        // Puts back the earlier property value, so a nested ShowModal on the same dialog leaves
        // the outer marking in place. Being a destructor, it also runs when run throws.
        ~Reset()
        {
            if (dialog)
                dialog->setProperty(ShownModallyProperty, before);
        }
    } reset{guard, before};
    return modalRunner().run(dialog);
}

bool isShownModally(const QWidget *window)
{
    return window && window->property(ShownModallyProperty).toBool();
}

} // namespace platform::ui
