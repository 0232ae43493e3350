// Protokan: shows text log files and searches them.
#include "main.h"

#include "common/Qtools.h"
#include "platform/sys/application.h"
#include "platform/sys/messages.h"

int main(int argc, char **argv)
{
    platform::sys::Application app(argc, argv);
    common::InitQtools();
    platform::sys::setApplicationTitle(QStringLiteral("Protokan"));
    protokan::Tfmain form;
    form.show();
    return app.exec();
}
