// Protokan: shows text log files and searches them.
#include "main.h"

#include "common/Qtools.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    common::InitQtools();
    platform::ui::setApplicationTitle(QStringLiteral("Protokan"));
    protokan::Tfmain form;
    form.show();
    return app.exec();
}
