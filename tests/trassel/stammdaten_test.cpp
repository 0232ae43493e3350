// The master data window: the trains' filter by check box and group tab, "Werktags" and
// "deaktivieren", the mail texts loaded and saved, closing with a pending edit, tiled on a small
// screen.
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Stammdaten.h"

#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/dialogparts.h"
#include "support/files.h"
#include "support/layoutcheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

using namespace trasseltest;
using testsupport::fileBytes;
using trassel::Data;
using trassel::FMain;
using trassel::FStammdaten;

namespace {

// Walks the filtered train table from first to last, collecting each number as displayed. It then
// puts the cursor back on the first row so later steps start from a known place. The order is the
// dataset's own, which the cases expect to be by group, then by time.
QStringList shownTrains()
{
    QStringList trains;
    auto *t = Data->st_terminal;
    for (t->First(); !t->Eof(); t->Next())
        trains << t->FieldByName("Zug")->DisplayText();
    t->First();
    return trains;
}

class MasterDataTest : public TrasselTest
{
protected:
    void open()
    {
        ASSERT_TRUE(testsupport::click(FMain, "Stammdaten1"));
        ASSERT_TRUE(FStammdaten);
    }
};

} // namespace

TEST_F(MasterDataTest, FiltersTheTrainsByActiveFlagAndGroupTab)
{
    // Train 102 is made inactive so that the active-only filter leaves it out.
    exec("UPDATE Stamm_Terminal SET aktiv = 0 WHERE Zug = 102");
    start();
    open();
    EXPECT_EQ(FStammdaten->Caption(), "Stammdaten");
    EXPECT_EQ(FStammdaten->PageControl->ActivePage(), FStammdaten->TabTerminal);
    // The first tab stands for all trains, followed by one tab per group in table order.
    EXPECT_EQ(FStammdaten->ZugTab->Tabs(), (QStringList{"Alle Züge", "Nord", "Süd", "Ost"}));
    EXPECT_TRUE(FStammdaten->aktivezuege->Checked());
    EXPECT_EQ(FStammdaten->aktivezuege->text(), "  nur aktive Züge");
    QStringList titles;
    for (const platform::ui::Column &c : FStammdaten->DBGrid2->Columns())
        titles << (c.Title.isEmpty() ? c.FieldName : c.Title);
    EXPECT_EQ(titles, (QStringList{"Zug", "Terminal", "Zeit", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "Statistik",
                                   "aktiv", "Gruppenname", "Gruppe", "START", "ENDE"}));

    struct Case
    {
        bool onlyActive;
        int tab;
        const char *filter;
        QStringList trains; // by group, then time
    };
    // For example, with the check box off and tab 1 (group 1) the filter is "gruppe = 1". 102 at
    // 07:00 then comes before 101 at 09:00.
    const Case cases[] = {
        {true, 0, "aktiv", {"101", "201", "301"}},
        {true, 2, "aktiv and gruppe = 2", {"201"}},
        {false, 0, "", {"102", "101", "201", "301"}},
        {false, 3, "gruppe = 3", {"301"}},
        {false, 1, "gruppe = 1", {"102", "101"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        FStammdaten->ZugTab->setTabIndex(c.tab);
        FStammdaten->ZugTabChange(); // as the user's choice of the tab does
        FStammdaten->aktivezuege->setChecked(c.onlyActive);
        // The filter is applied after both controls are set, so each result depends on both.
        FStammdaten->ApplyTrainFilter();
        EXPECT_EQ(Data->st_terminal->Filter(), c.filter);
        // Filtered stays on even when the filter text is empty, as in the case that shows all
        // trains.
        EXPECT_TRUE(Data->st_terminal->Filtered());
        EXPECT_EQ(shownTrains(), c.trains);
    }
}

// A group tab filters by the id read with the group's name, not by its position.
TEST_F(MasterDataTest, GroupTabsFilterByTheGroupsOwnId)
{
    // Deleting Süd leaves a gap in the ids: Ost keeps id 3 and West gets 4. A filter built from
    // the tab position would pick the wrong group.
    exec("DELETE FROM Stamm_Gruppen WHERE Gruppe = 'Süd';"
         "INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('West');"
         "INSERT INTO Stamm_Terminal (Zug, Terminal, Gruppe, aktiv) VALUES (401, 'Aachen', 4, 1)");
    start();
    open();
    EXPECT_EQ(FStammdaten->ZugTab->Tabs(), (QStringList{"Alle Züge", "Nord", "Ost", "West"}));
    FStammdaten->ZugTab->setTabIndex(2);
    FStammdaten->ZugTabChange();
    // Ost sits at tab 2 but its id is 3.
    EXPECT_EQ(Data->st_terminal->Filter(), "aktiv and gruppe = 3");
    EXPECT_EQ(shownTrains(), QStringList{"301"});
    FStammdaten->ZugTab->setTabIndex(3);
    FStammdaten->ZugTabChange();
    EXPECT_EQ(shownTrains(), QStringList{"401"});
}

TEST_F(MasterDataTest, WerktagsAndDeaktivieren)
{
    start();
    open();
    // "Werktags" on the train that runs on Saturdays only: Monday to Friday set, Saturday kept.
    ASSERT_TRUE(Data->st_terminal->Locate("Zug", 301));
    ASSERT_TRUE(testsupport::click(FStammdaten, "ToolButton1"));
    EXPECT_EQ(scalar("SELECT Mo || Di || Mi || \"Do\" || Fr || Sa || So FROM Stamm_Terminal WHERE Zug = 301"), "1111110");
    // The change is posted at once, leaving the table browsing.
    EXPECT_EQ(Data->st_terminal->State(), platform::db::dsBrowse);

    // "deaktivieren" clears the weekdays and the active flag; the train leaves the list at once.
    ASSERT_TRUE(Data->st_terminal->Locate("Zug", 101));
    ASSERT_TRUE(testsupport::click(FStammdaten, "ToolButton3"));
    EXPECT_EQ(scalar("SELECT Mo || Di || Mi || \"Do\" || Fr || Sa || So || aktiv FROM Stamm_Terminal WHERE Zug = 101"),
              "00000000");
    // 101 drops out because the active-only filter is still on.
    EXPECT_EQ(shownTrains(), (QStringList{"102", "201", "301"}));
}

TEST_F(MasterDataTest, LoadsAndSavesTheMailTexts)
{
    const QString list1 = m_dir->write("mail/empfaenger.txt", "a@example.org\r\nb@example.org\r\n");
    const QString body = m_dir->write("mail/body.txt", QByteArray("Gr\xfc\xdf" "e\r\naus Hamburg\r\n"));
    const QString list2 = m_dir->file("mail/empfaenger2.txt"); // not there yet
    writeIni(m_db, "[Mail]\nEmpfaenger=" + list1 + "\nEmpfaenger2=" + list2 + "\nBody=" + body +
                       "\nBetreff=Zugdaten\n");
    start();
    open();
    // CRLF line ends in the file appear as plain newlines in the editor, and the missing second
    // list gives an empty field without a message.
    EXPECT_EQ(FStammdaten->editempfaenger->Text(), "a@example.org\nb@example.org");
    EXPECT_EQ(FStammdaten->editempfaenger2->Text(), "");
    EXPECT_EQ(FStammdaten->editbody->Text(), "Grüße\naus Hamburg"); // Windows-1252 read
    EXPECT_EQ(FStammdaten->editBetreff->Text(), "Zugdaten");

    FStammdaten->editempfaenger->setText("c@example.org");
    FStammdaten->editempfaenger2->setText("d@example.org\ne@example.org");
    FStammdaten->editbody->setText("Grüße");
    FStammdaten->editBetreff->setText("Züge vom Tag");
    // The four buttons together save both lists, the body and the subject. Each list line is
    // written back ending in CRLF, so two lines give two CRLF-ended lines.
    for (const char *button : {"SpeedButton2", "SpeedButton4", "SpeedButton1", "SpeedButton3"})
        ASSERT_TRUE(testsupport::click(FStammdaten, button));
    EXPECT_TRUE(testsupport::messages().texts().isEmpty());
    EXPECT_EQ(fileBytes(list1), "c@example.org\r\n");
    EXPECT_EQ(fileBytes(list2), "d@example.org\r\ne@example.org\r\n");
    EXPECT_EQ(fileBytes(body), "Grüße\r\n"); // saved as UTF-8
    // The subject is saved to the settings file, not to a text file.
    EXPECT_EQ(platform::sys::IniFile(platform::sys::settingsFile()).ReadString("Mail", "Betreff", ""), "Züge vom Tag");
}

TEST_F(MasterDataTest, SaveWithoutAWritablePathReportsItAndKeepsTheText)
{
    // Only the second list has a path, and its folder does not exist. The first list has no path
    // at all, so its message names an empty path, which is why it shows a double space.
    writeIni(m_db, "[Mail]\nEmpfaenger2=" + m_dir->file("fehlt/liste.txt") + "\n");
    start();
    open();
    FStammdaten->editempfaenger->setText("a@example.org");
    FStammdaten->editempfaenger2->setText("b@example.org");
    ASSERT_TRUE(testsupport::click(FStammdaten, "SpeedButton2"));
    ASSERT_TRUE(testsupport::click(FStammdaten, "SpeedButton4"));
    EXPECT_EQ(testsupport::messages().texts(),
              (QStringList{"Datei  kann nicht erstellt werden",
                           "Datei " + m_dir->file("fehlt/liste.txt") + " kann nicht erstellt werden"}));
    EXPECT_EQ(FStammdaten->editempfaenger->Text(), "a@example.org");
    EXPECT_EQ(FStammdaten->editempfaenger2->Text(), "b@example.org");
}

TEST_F(MasterDataTest, ClosingPostsAPendingEdit)
{
    start();
    open();
    ASSERT_TRUE(Data->st_terminal->Locate("Zug", 201));
    Data->st_terminal->Edit();
    Data->st_terminal->FieldByName("Terminal")->SetAsString("München Nord");
    {
        // A post that fails keeps the window open with the row in edit.
        auto lock = holdWriteLock();
        // Close returns false while the post fails on the held lock.
        EXPECT_FALSE(FStammdaten->Close());
        EXPECT_EQ(testsupport::messages().texts().size(), 1);
        EXPECT_EQ(Data->st_terminal->State(), platform::db::dsEdit);
    }
    EXPECT_TRUE(FStammdaten->Close());
    // Deferred deletion must run before FStammdaten reads as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FStammdaten);
    EXPECT_EQ(scalar("SELECT Terminal FROM Stamm_Terminal WHERE Zug = 201"), "München Nord");
}

TEST_F(MasterDataTest, TiledOnASmallScreenItScrollsInsteadOfDrawingControlsOverOneAnother)
{
    exec("UPDATE Stamm_Terminal SET Terminal = 'Hamburg-Waltershof' WHERE Zug = 102");
    start();
    // A frame of 800 by 600 leaves too little room for two tiled windows side by side.
    platform::ui::showFramedOnScreen(FMain, QSize(800, 600));
    open();
    ASSERT_TRUE(Data->st_terminal->Locate("Zug", 102));
    ASSERT_EQ(FMain->MDIChildCount(), 2);
    ASSERT_TRUE(testsupport::click(FMain, "Nebeneinander1"));
    // Tiling makes the window narrower than its minimum size hint, which is the situation under
    // test.
    EXPECT_LT(FStammdaten->mdiWindow()->width(), FStammdaten->minimumSizeHint().width()) << "no room";
    EXPECT_EQ(FStammdaten->DBText1->text(), "Hamburg-Waltershof");
    EXPECT_EQ(FStammdaten->DBCheckBox8->text(), "Statistik");
    // Every open child window, the timetable included, is checked for controls that stay usable.
    for (QWidget *form : FMain->MDIChildren())
        testsupport::expectAllUsable(form);
}
