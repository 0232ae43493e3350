// Trassel: daily train timetable with actual times, lateness and special trains.
#include "trassel/Start.h"

#include "platform/ui/application.h"

int main(int argc, char **argv)
{
    platform::ui::Application app(argc, argv);
    if (!trassel::StartUp())
        return 1;
    const int rc = app.exec();
    trassel::ShutDown();
    return rc;
}
