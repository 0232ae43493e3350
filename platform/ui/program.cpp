#include "program.h"

#include "platform/sys/application.h"
#include "platform/sys/messages.h"

namespace platform::ui {

int runProgram(int &argc, char **argv, const ProgramStart &start)
{
    platform::sys::Application app(argc, argv);
    if (!start.title.isEmpty())
        platform::sys::setApplicationTitle(start.title);
    bool started = false;
    platform::sys::guarded([&] { started = start.createForms(); });
    const int rc = started ? app.exec() : start.failureCode;
    if (start.freeForms)
        start.freeForms();
    return rc;
}

} // namespace platform::ui
