// Kontira: container haulage dispatch and billing.
#include "kontira/main.h"

#include "platform/ui/program.h"

// Hands the run to runProgram with the form hooks below; failure ends with exit code 1.
int main(int argc, char **argv)
{
    return platform::ui::runProgram(argc, argv, {
        .title = QStringLiteral("Kontira"),
        .createForms = kontira::CreateForms,
        .freeForms = kontira::FreeForms,
        .failureCode = 1,
    });
}
