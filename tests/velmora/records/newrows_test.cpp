// Every grid of Velmora in which the user adds rows: "+", a value typed into the new row, then ✓
// (the parts dialog: "OK") or a click on another row; the row is stored with the value.
#include "records_fixture.h"

#include "velmora/Fahrzeug.h"
#include "velmora/Kategorien.h"
#include "velmora/Reparaturen1.h"
#include "velmora/Typen.h"
#include "velmora/austausch.h"
#include "velmora/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"
#include "support/gridentry.h"

#include <QDialog>
#include <QTest>

#include <functional>

using namespace velmoratest;
using platform::ui::nbInsert;
using platform::ui::nbPost;
using testsupport::GridEntry;
using testsupport::NewRowGrid;
using velmora::FMain;
namespace {

using WithGrid = std::function<void(const GridEntry &)>;

// Opens FTypen through the main menu item, then switches its tab control by clicking the centre of
// tab `tab` rather than setting the index, so the tab bar's own click handling runs. It checks
// that the page really changed and hands the grid with the navigator's insert and post buttons to
// the steps. A failed ASSERT returns from pickList only, so the steps are skipped while the test
// records the failure.
void pickList(int tab, const WithGrid &steps)
{
    ASSERT_TRUE(testsupport::click(FMain, "HerstellerVerbrauchsstoffe1"));
    ASSERT_TRUE(velmora::FTypen);
    auto *form = velmora::FTypen.data();
    QTest::mouseClick(form->Control->tabBar(), Qt::LeftButton, {}, form->Control->tabBar()->tabRect(tab).center());
    ASSERT_EQ(form->Control->TabIndex(), tab);
    steps({form->DBGrid1, form->DBNavigator1->button(nbInsert), form->DBNavigator1->button(nbPost)});
}

// Runs the steps in a modal dialog, which stays open until they are done.
template<typename Dialog>
void inDialog(const char *name, const std::function<GridEntry(Dialog *)> &entry, const WithGrid &steps)
{
    // Registers a handler with the modal double for the dialog called `name`, so it must be in
    // place before the action that shows that dialog. The handler activates the dialog and waits
    // for it so that typed keys and clicks reach it. It runs the steps only if the dialog casts to
    // Dialog, closes the dialog if the steps left it open, and returns the dialog's result as the
    // modal's result.
    testsupport::modals().expect(
        [entry, steps](QDialog *d) {
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            auto *dialog = qobject_cast<Dialog *>(d);
            if (dialog)
                steps(entry(dialog));
            if (d->isVisible())
                d->close();
            return d->result();
        },
        name);
}

// Each entry holds a name, a function that opens the grid and passes it to the steps, the value to
// type, and a count query for that value. The test indexes this array with the grid number from
// its parameter, so entries are found by position. None of the typed values is in the seeded data
// (Diesel, Öl, Benzin, MAN, Bagger, Motor, Getriebe, Bremse, Filter), so any count above zero
// comes from the new row.
const NewRowGrid velmoraGrids[] = {
    {"Verbrauchsarten", [](const WithGrid &steps) { pickList(0, steps); }, "AdBlue",
        "SELECT count(*) FROM Typ WHERE Verbrauch = 'AdBlue'"},
    {"Hersteller", [](const WithGrid &steps) { pickList(1, steps); }, "Liebherr",
        "SELECT count(*) FROM Typ WHERE Hersteller = 'Liebherr'"},
    {"Fahrzeugtypen", [](const WithGrid &steps) { pickList(2, steps); }, "Radlader",
        "SELECT count(*) FROM Typ WHERE Ftyp = 'Radlader'"},
    {"Fahrzeuge",
        [](const WithGrid &steps) {
            ASSERT_TRUE(testsupport::click(FMain, "Fahrzeuge1"));
            ASSERT_TRUE(velmora::FFahrzeug);
            auto *form = velmora::FFahrzeug.data();
            steps({form->DBGrid1, form->DBNavigator1->button(nbInsert), form->DBNavigator1->button(nbPost)});
        },
        "Radlader 3", "SELECT count(*) FROM Fahrzeug WHERE Fahrzeug = 'Radlader 3'"},
    {"Kategorien",
        [](const WithGrid &steps) {
            // The handler is registered first because the menu click below is what shows
            // Fkategorie.
            inDialog<velmora::TFkategorie>(
                "Fkategorie",
                [](velmora::TFkategorie *d) {
                    return GridEntry{d->DBGrid1, d->DBNavigator1->button(nbInsert), d->DBNavigator1->button(nbPost)};
                },
                steps);
            ASSERT_TRUE(testsupport::click(FMain, "ErsatzteilKategorien1"));
        },
        "Auspuff", "SELECT count(*) FROM Tkategorie WHERE Typname = 'Auspuff'"},
    // The parts dialog: "+" on its first page, then a click on the page "Übersicht" and into the
    // new row's cell; its "OK" posts.
    {"Einzelteile",
        [](const WithGrid &steps) {
            // Opens the repair window on invoice 1 from SetUp, so the parts table has the part
            // 'Filter' to double-click. The query's Rid = 1 also requires the new part to belong
            // to that invoice.
            ASSERT_TRUE(testsupport::click(FMain, "Reparaturen1"));
            ASSERT_TRUE(velmora::Freparatur);
            auto *parts = velmora::Freparatur->TabelleEinzelteile;
            inDialog<velmora::Tfaustausch>(
                "faustausch",
                [](velmora::Tfaustausch *d) {
                    // Button1 stands in as the post button, because the dialog posts through its
                    // "OK" rather than the navigator.
                    GridEntry entry{d->DBGrid1, d->DBNavigator1->button(nbInsert), d->Button1, true};
                    entry.afterInsert = [d] {
                        QTest::mouseClick(d->PageControl1->tabBar(), Qt::LeftButton, {},
                            d->PageControl1->tabBar()->tabRect(1).center());
                    };
                    return entry;
                },
                steps);
            // The handler is already registered; this double-click on the first cell of the parts
            // table is what opens faustausch.
            QTest::mouseDClick(
                parts->viewport(), Qt::LeftButton, {}, parts->visualRect(parts->model()->index(0, 0)).center());
        },
        "Zündkerze", "SELECT count(*) FROM Austausch WHERE Ersatzteil = 'Zündkerze' AND Rid = 1"},
};

// Combines the records fixture with a gtest parameter holding a grid index and a way of leaving
// the new row.
class VelmoraNewRows : public RecordsTest, public ::testing::WithParamInterface<testsupport::NewRowParam>
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // Runs before start() creates the forms. It adds a type 'Bagger' and invoice 1 of vehicle
        // 1 with one part, which the Einzelteile entry needs to open its dialog.
        exec("INSERT INTO Typ (Id, Ftyp) VALUES (5, 'Bagger');"
             "INSERT INTO Reparaturen (Id, Fid, Datum, Firma, \"Rec-Nr\", Betrag)"
             " VALUES (1, 1, '2007-05-10 00:00:00', 'Meyer', 'R-1', 10);"
             "INSERT INTO Austausch (Rid, Ersatzteil, Betrag, Typ) VALUES (1, 'Filter', 10, 1);");
        start();
        // The main window is shown and made active before any step, since every step clicks or
        // types into its children and the input must reach an active window.
        FMain->show();
        FMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FMain));
    }
};

} // namespace

TEST_P(VelmoraNewRows, TheTypedValueIsStored)
{
    // `grid` picks the entry in velmoraGrids and `leave` chooses how the row is left; the check
    // counts through the fixture's own database connection.
    const auto [grid, leave] = GetParam();
    testsupport::expectNewRowStored(velmoraGrids[grid], leave, [this](const QString &sql) { return count(sql); });
}

// One test instance per parameter from newRowParams over the array, each named by NewRowName.
INSTANTIATE_TEST_SUITE_P(
    Grids, VelmoraNewRows, testsupport::newRowParams(velmoraGrids), testsupport::NewRowName{velmoraGrids});
