// Protokan: shows text log files and searches them.
#include "main.h"

#include "common/Qtools.h"
#include "platform/ui/program.h"

// freeForms deletes whatever fmain still points to; a QPointer turns null once its object is
// destroyed, and deleting null does nothing.
int main(int argc, char **argv)
{
    return platform::ui::runProgram(argc, argv, {
        .title = QStringLiteral("Protokan"),
        .createForms = [] {
            common::InitQtools();
            (new protokan::Tfmain)->show();
            return true;
        },
        .freeForms = [] { delete protokan::fmain.data(); },
    });
}
