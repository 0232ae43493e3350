/*
 * Runs a program from start to exit code. It creates the application object, sets the title if one
 * is given, and builds the forms through startForms. It enters the event loop only when they
 * started, then calls freeForms if it is set.
 */
#include "program.h"

#include "platform/ui/application.h"
#include "platform/ui/messages.h"

namespace platform::ui {

int runProgram(int &argc, char **argv, const ProgramStart &start)
{
    platform::ui::Application app(argc, argv);
    if (!start.title.isEmpty())
        platform::ui::setApplicationTitle(start.title);
    const bool started = startForms(start.createForms);
    const int rc = started ? app.exec() : start.failureCode;
    if (start.freeForms)
        start.freeForms();
    return rc;
}

bool startForms(const std::function<bool()> &createForms)
{
    // Kept alive for the whole of createForms, so that repeated identical errors show once.
    const ShowEachErrorOnce once;
    bool started = false;
    guarded([&] { started = createForms(); });
    return started;
}

} // namespace platform::ui
