// The address, places and option windows on the demo database, opened as a user opens them.
#include "fixture.h"

#include "kontira/Adresse.h"
#include "kontira/Daten.h"
#include "kontira/Optionen.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "platform/ui/dbgrid.h"

#include <QGroupBox>

#include <QFile>

using namespace kontiratest;
using kontira::Data;
using kontira::FAdresse;
using kontira::Fmain;
using kontira::FOptionen;
using kontira::FZiele;
using testsupport::messages;

TEST_F(KontiraTest, DemoMasterDataWindowsOpenFromTheMainWindow)
{
    // The fixture's database is replaced by the demo database from the run folder before start()
    // opens it.
    ASSERT_TRUE(QFile::remove(m_db));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KONTIRA_RUN_DIR "/kontira.db"), m_db));
    start();

    ASSERT_TRUE(testsupport::click(Fmain, "TBAdressen"));
    ASSERT_TRUE(FAdresse);
    // The demo data has six addresses, and the price grid shows at least two rows for the first
    // one.
    EXPECT_EQ(FAdresse->DBGrid1->dataModel()->rowCount(), 6);
    EXPECT_GE(FAdresse->DBGrid2->dataModel()->rowCount(), 2);
    // The window is kept as a raw pointer so that a second click on the menu item can be shown to
    // bring back this same window, not a new one.
    kontira::TFAdresse *adressen = FAdresse;
    ASSERT_TRUE(testsupport::click(Fmain, "Adressen1"));
    EXPECT_EQ(FAdresse.data(), adressen);

    ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
    ASSERT_TRUE(FZiele);
    EXPECT_EQ(FZiele->DBGrid1->dataModel()->rowCount(), 8);
    // One place has no price in any list.
    EXPECT_EQ(count("SELECT count(*) FROM Ziele WHERE id NOT IN (SELECT zielid FROM Kundenpreise)"), 1);

    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    ASSERT_TRUE(FOptionen);
    // The option window opens on the Aktion list, which must have rows in the demo data.
    EXPECT_EQ(FOptionen->box2->title(), "Aktion");
    EXPECT_GT(FOptionen->DBGrid1->dataModel()->rowCount(), 0);
    kontira::TFOptionen *optionen = FOptionen;
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    EXPECT_EQ(FOptionen.data(), optionen);

    // The job window and the three windows.
    EXPECT_EQ(Fmain->MDIChildCount(), 4);
    EXPECT_EQ(Fmain->ActiveMDIChild(), FOptionen.data());
    // None of these windows showed a message box.
    EXPECT_EQ(messages().count(), 0);
}
