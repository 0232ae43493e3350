// The one main of every test program: the suite's application object (Qt's German texts loaded
// as in the programs; an exception escaping an event handler shows through the message double),
// the test doubles, then GoogleTest.
#include "platform/ui/application.h"
#include "support/testlistener.h"

#include <gtest/gtest.h>

// For the sanitizer build. An exception that a test lets escape through Qt's own frames (built
// without clean-ups) skips the guard pointers there, so their shared count is never freed.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installSeamListener();
    return RUN_ALL_TESTS();
}
