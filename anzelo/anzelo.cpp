// Anzelo: edits the picture list and the announcement text of the information display.
#include "main.h"

#include "platform/ui/program.h"

int main(int argc, char **argv)
{
    return platform::ui::runProgram(argc, argv, {
        .title = {},
        .createForms = [] {
            anzelo::CreateForms();
            anzelo::Form1->show();
            return true;
        },
        .freeForms = anzelo::FreeForms,
    });
}
