// Anzelo: edits the picture list and the announcement text of the information display.
#include "main.h"

#include "platform/sys/application.h"

int main(int argc, char **argv)
{
    platform::sys::Application app(argc, argv);
    anzelo::CreateForms();
    anzelo::Form1->show();
    const int rc = app.exec();
    anzelo::FreeForms();
    return rc;
}
