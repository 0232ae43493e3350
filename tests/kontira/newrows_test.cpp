// Every grid of Kontira in which the user adds rows: "+", a value typed into the new row, then ✓
// or a click on another row; the row is stored with the value.
#include "fixture.h"

#include "kontira/Adresse.h"
#include "kontira/Daten.h"
#include "kontira/Optionen.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/toolbar.h"
#include "support/gridentry.h"

#include <QTest>

using namespace kontiratest;
using kontira::Fmain;
using platform::ui::nbInsert;
using platform::ui::nbPost;
using testsupport::GridEntry;
using testsupport::NewRowGrid;
namespace {

using WithGrid = std::function<void(const GridEntry &)>;

// Opens the option window from the main menu and picks the named list. It clicks that list's
// entry, then passes steps the shared grid plus the navigator's insert and post buttons. If the
// item isn't found exactly once, the ASSERT records a fatal failure and returns from this helper
// without running steps.
void optionList(const QString &list, const WithGrid &steps)
{
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    ASSERT_TRUE(kontira::FOptionen);
    auto *form = kontira::FOptionen.data();
    const auto items = form->Liste->findItems(list, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The click goes to the list's viewport at the centre of the item, as a user's click would, so
    // the window's own handler switches the grid to that list's table.
    QTest::mouseClick(form->Liste->viewport(), Qt::LeftButton, {}, form->Liste->visualItemRect(items[0]).center());
    steps({form->DBGrid1, form->DBNavigator1->button(nbInsert), form->DBNavigator1->button(nbPost)});
}

// Each entry holds a grid name and a function that opens its window and passes steps the grid, the
// "+" control and the ✓ control. It also holds the text typed into the new row and a count query
// that finds that row in the database.
const NewRowGrid kontiraGrids[] = {
    {"Orte",
        [](const WithGrid &steps) {
            ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
            ASSERT_TRUE(kontira::FZiele);
            auto *form = kontira::FZiele.data();
            // In the places window, ToolButton6 is the "+", not the navigator's insert button.
            steps({form->DBGrid1, form->ToolButton6, form->DBNavigator1->button(nbPost)});
        },
        "Glückstadt Hafen", "SELECT count(*) FROM Ziele WHERE Ort = 'Glückstadt Hafen'"},
    {"Aktion", [](const WithGrid &steps) { optionList("Aktion", steps); }, "Leerfahrt",
        "SELECT count(*) FROM U_Aktion WHERE Aktion = 'Leerfahrt'"},
    {"Aufnahme", [](const WithGrid &steps) { optionList("Aufnahme", steps); }, "Depot Süd",
        "SELECT count(*) FROM U_Aufnahme WHERE Inhalt = 'Depot Süd'"},
    {"Ctrtyp", [](const WithGrid &steps) { optionList("Ctrtyp", steps); }, "Open Top",
        "SELECT count(*) FROM U_CtrTyp WHERE Ctrtyp = 'Open Top'"},
    {"Fuss", [](const WithGrid &steps) { optionList("Fuss", steps); }, "45",
        "SELECT count(*) FROM U_Fuss WHERE Fuss = 45"},
    {"Ruecknahme", [](const WithGrid &steps) { optionList("Ruecknahme", steps); }, "Kai 7",
        "SELECT count(*) FROM U_Ruecknahme WHERE Inhalt = 'Kai 7'"},
    // The place of a price row is picked from the places' list: "K" is Kiel.
    {"Preise",
        [](const WithGrid &steps) {
            ASSERT_TRUE(testsupport::click(Fmain, "Adressen1"));
            ASSERT_TRUE(kontira::FAdresse);
            auto *form = kontira::FAdresse.data();
            // Focus is set first so the Down key reaches the Modus control.
            form->Modus->setFocus();
            QTest::keyClick(form->Modus, Qt::Key_Down);
            // Moving to this address makes DBGrid2 show its price rows, so the count query looks
            // for the new row under that customer and place id.
            ASSERT_TRUE(kontira::Data->Adresse->Locate("Name", "Hansa Logistik"));
            steps({form->DBGrid2, form->ToolButton6, form->DBNavigator3->button(nbPost)});
        },
        "K", "SELECT count(*) FROM Kundenpreise WHERE Kundenid = 1 AND zielid = 2"},
};

class KontiraNewRows : public KontiraTest, public ::testing::WithParamInterface<testsupport::NewRowParam>
{
protected:
    void SetUp() override
    {
        KontiraTest::SetUp();
        // Each of these three lists already holds one row, so the new row is typed into a grid
        // that is not empty.
        exec("INSERT INTO U_Aktion VALUES ('Zustellung'); INSERT INTO U_Aufnahme VALUES ('Depot Nord');"
             "INSERT INTO U_Ruecknahme VALUES ('Kai 1');");
        start();
        Fmain->show();
        Fmain->activateWindow();
        // The steps use simulated clicks and keys, which need the main window to be shown and
        // active. If it doesn't become active, SetUp stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Fmain));
    }
};

} // namespace

TEST_P(KontiraNewRows, TheTypedValueIsStored)
{
    // grid indexes kontiraGrids; leave says how the new row is left, by ✓ or by a click on another
    // row.
    const auto [grid, leave] = GetParam();
    testsupport::expectNewRowStored(kontiraGrids[grid], leave, [this](const QString &sql) { return count(sql); });
}

// One test case is made per grid and way of leaving, each named by NewRowName.
INSTANTIATE_TEST_SUITE_P(
    Grids, KontiraNewRows, testsupport::newRowParams(kontiraGrids), testsupport::NewRowName{kontiraGrids});
