// Every grid of Trassel in which the user adds rows (the master data's groups and trains): "+",
// a value typed into the new row, then ✓ or a click on another row; the row is stored.
#include "fixture.h"

#include "trassel/Main.h"
#include "trassel/Stammdaten.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/tabs.h"
#include "support/gridentry.h"

#include <QTabBar>
#include <QTest>

using namespace trasseltest;
using platform::ui::DBGrid;
using platform::ui::DBNavigator;
using platform::ui::nbInsert;
using platform::ui::nbPost;
using testsupport::GridEntry;
using testsupport::NewRowGrid;
using trassel::FMain;
using trassel::FStammdaten;
namespace {

using WithGrid = std::function<void(const GridEntry &)>;

// The master data window on the page of the grid.
void masterData(int page, DBGrid *trassel::TFStammdaten::*grid, DBNavigator *trassel::TFStammdaten::*navigator,
    const WithGrid &steps)
{
    ASSERT_TRUE(testsupport::click(FMain, "Stammdaten1"));
    ASSERT_TRUE(FStammdaten);
    QTabBar *pages = FStammdaten->PageControl->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(page).center());
    DBNavigator *buttons = FStammdaten->*navigator;
    steps({FStammdaten->*grid, buttons->button(nbInsert), buttons->button(nbPost)});
}

const NewRowGrid trasselGrids[] = {
    {"Gruppen",
        [](const WithGrid &steps) {
            masterData(0, &trassel::TFStammdaten::DBGrid1, &trassel::TFStammdaten::DBNavigator1, steps);
        },
        "West", "SELECT count(*) FROM Stamm_Gruppen WHERE Gruppe = 'West'"},
    {"Zuege",
        [](const WithGrid &steps) {
            masterData(1, &trassel::TFStammdaten::DBGrid2, &trassel::TFStammdaten::DBNavigator2, steps);
        },
        "4711", "SELECT count(*) FROM Stamm_Terminal WHERE Zug = 4711"},
};

class TrasselNewRows : public TrasselTest, public ::testing::WithParamInterface<testsupport::NewRowParam>
{
protected:
    void SetUp() override
    {
        TrasselTest::SetUp();
        start();
        FMain->show();
        FMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FMain));
    }
};

} // namespace

TEST_P(TrasselNewRows, TheTypedValueIsStored)
{
    const auto [grid, leave] = GetParam();
    testsupport::expectNewRowStored(trasselGrids[grid], leave, [this](const QString &sql) { return count(sql); });
}

INSTANTIATE_TEST_SUITE_P(
    Grids, TrasselNewRows, testsupport::newRowParams(trasselGrids), testsupport::NewRowName{trasselGrids});
