// The one main of every test program: the suite's application object (Qt's German texts loaded
// as in the programs; an exception escaping an event handler shows through the message double),
// the test doubles, then GoogleTest.
#include "platform/ui/application.h"
#include "support/testlistener.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::installSeamListener();
    return RUN_ALL_TESTS();
}
