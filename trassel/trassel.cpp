// Trassel: daily train timetable with actual times, lateness and special trains.
#include "trassel/Start.h"

#include "platform/ui/program.h"

int main(int argc, char **argv)
{
    return platform::ui::runProgram(argc, argv, {
        .title = QStringLiteral("Trassel"),
        .createForms = trassel::StartUp,
        .freeForms = trassel::ShutDown,
        .failureCode = 1,
    });
}
