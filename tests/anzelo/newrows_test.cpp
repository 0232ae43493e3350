// The picture grid, the one grid of Anzelo in which rows are added: "Neues Bild", a number typed
// into the new row's first cell, then "Speichern" or a click on another row; the row is stored.
#include "anzelo_fixture.h"

#include "platform/ui/controls.h"
#include "support/gridentry.h"

using anzelo::Form1;
using testsupport::GridEntry;
using testsupport::NewRowGrid;

namespace anzelotest {
namespace {

// "Neues Bild" stores the numbered row and leaves it in edit; the button keeps the keyboard, so
// the user clicks into the cell.
const NewRowGrid anzeloGrids[] = {
    {"Bilder",
        [](const std::function<void(const GridEntry &)> &steps) {
            steps({Form1->DBGrid1, Form1->Button3, Form1->Button1, true});
        },
        "17", "SELECT count(*) FROM Image WHERE Nr = 17 AND Datei IS NULL"},
};

class AnzeloNewRows : public AnzeloTest, public ::testing::WithParamInterface<testsupport::NewRowParam>
{
protected:
    void SetUp() override
    {
        makeDatabase("INSERT INTO Image (Nr, Datei, Zeit, Aktiv) VALUES (1, 'a.jpg', 10, 1), (2, 'b.jpg', 8, 0);");
        start();
    }
};

TEST_P(AnzeloNewRows, TheTypedValueIsStored)
{
    const auto [grid, leave] = GetParam();
    testsupport::expectNewRowStored(
        anzeloGrids[grid], leave, [this](const QString &sql) { return scalar(sql).toInt(); });
    EXPECT_EQ(images(), QStringList({"1|a.jpg|10|1", "2|b.jpg|8|0", "17|-|-|0"}));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, AnzeloNewRows, testsupport::newRowParams(anzeloGrids), testsupport::NewRowName{anzeloGrids});

} // namespace
} // namespace anzelotest
