// Velmora: vehicle fleet with fuel and consumables, repair invoices and parts, reports and a chart.
#include "velmora/main.h"

#include "platform/ui/program.h"

int main(int argc, char **argv)
{
    return platform::ui::runProgram(argc, argv, {
        .title = {},
        .createForms = [] {
            velmora::CreateForms();
            velmora::FMain->showMaximized();
            return true;
        },
        .freeForms = velmora::FreeForms,
    });
}
