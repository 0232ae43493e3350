// The check box "aktive Fahrzeuge" of the chart, the repair window and the vehicle chooser:
// the current vehicle stays while it remains in the list; one that leaves it gives the first.
#include "fixture.h"

#include "velmora/Fahrzeugwahl.h"
#include "velmora/Reparaturen1.h"
#include "velmora/Verbrauchgraph.h"
#include "velmora/main.h"

#include "platform/chart/dbchart.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace velmoratest;
using testsupport::click;
using testsupport::messages;

namespace {

// One window's vehicle list, its check box and a way to pick a vehicle as the user does.
struct VehicleList
{
    platform::db::DataSet *vehicles = nullptr;
    platform::ui::CheckBox *aktivbox = nullptr;
    platform::ui::DBGrid *grid = nullptr;
    std::function<void()> beforePicking; // shows the list where it is hidden
};

void pick(const VehicleList &list, const QString &name)
{
    if (list.beforePicking)
        list.beforePicking();
    QAbstractItemModel *model = list.grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index).toString() == name) {
            QTest::mouseClick(list.grid->viewport(), Qt::LeftButton, {}, list.grid->visualRect(index).center());
            return;
        }
    }
    FAIL() << "no row " << name.toStdString();
}

QString current(const VehicleList &list)
{
    return list.vehicles->FieldByName("Fahrzeug")->AsString();
}

// Clicks the box until it is ticked with the filter on (the chooser opens ticked yet unfiltered).
void tickFiltered(const VehicleList &list)
{
    for (int i = 0; i < 2 && !(list.aktivbox->Checked() && list.vehicles->Filtered()); ++i)
        click(list.aktivbox);
    ASSERT_TRUE(list.aktivbox->Checked() && list.vehicles->Filtered());
}

class ActiveVehicles : public VelmoraTest
{
protected:
    void SetUp() override
    {
        VelmoraTest::SetUp();
        // Radlader L 120 (1) has two Diesel records, Bagger 210 (4) one.
        exec("INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std) VALUES"
             " (1, '2006-03-05 00:00:00', 1, 60, 10), (1, '2006-02-01 00:00:00', 1, 10, 2),"
             " (4, '2006-05-01 00:00:00', 1, 40, 8)");
        start();
    }

    // Active: Radlader L 120, Bagger 210; inactive: Bagger 320; unflagged: Anhänger. Keeps the
    // active vehicle that is not first over clearing, and gives the first over ticking on an
    // inactive one.
    void check(const VehicleList &list, const std::function<void(const QString &)> &shows = {})
    {
        tickFiltered(list);
        list.vehicles->First();
        const QString first = current(list);
        const QString kept = first == "Bagger 210" ? "Radlader L 120" : "Bagger 210";
        pick(list, kept);
        ASSERT_EQ(current(list), kept);
        click(list.aktivbox);
        EXPECT_FALSE(list.vehicles->Filtered());
        EXPECT_EQ(list.vehicles->RecordCount(), 4);
        EXPECT_EQ(current(list), kept);
        if (shows)
            shows(kept);
        click(list.aktivbox);
        EXPECT_EQ(current(list), kept);

        click(list.aktivbox);
        pick(list, "Bagger 320");
        ASSERT_EQ(current(list), "Bagger 320");
        click(list.aktivbox);
        EXPECT_EQ(list.vehicles->RecordCount(), 2);
        EXPECT_EQ(current(list), first);
        EXPECT_EQ(list.vehicles->RecNo(), 1);
        if (shows)
            shows(first);
        EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
    }
};

} // namespace

TEST_F(ActiveVehicles, TheChartKeepsItsVehicleAndItsBars)
{
    ASSERT_TRUE(click(velmora::FMain, "GrafikVerbrauch1"));
    velmora::TFVerbrauchgraph *w = velmora::FVerbrauchgraph;
    ASSERT_TRUE(w);
    check({w->Fahrzeug, w->aktivbox, w->DBGrid1, {}}, [w](const QString &vehicle) {
        const qsizetype expected = vehicle == "Bagger 210" ? 1 : 2;
        EXPECT_EQ(w->dbchart1->Bars().size(), expected) << vehicle.toStdString();
    });
}

TEST_F(ActiveVehicles, TheRepairWindowKeepsItsVehicle)
{
    ASSERT_TRUE(click(velmora::FMain, "Reparaturen1"));
    velmora::TFreparatur *w = velmora::Freparatur;
    ASSERT_TRUE(w);
    check({w->Fahrzeug, w->aktivbox, w->DBGrid1, [w] { click(w, "SpeedButton1"); }},
        [w](const QString &vehicle) { EXPECT_EQ(w->DBText1->text(), vehicle); });
}

TEST_F(ActiveVehicles, TheChooserKeepsItsVehicle)
{
    velmora::TFFahrzeugWahl wahl;
    wahl.show();
    check({wahl.QFahrzeug, wahl.aktivbox, wahl.DBGrid1, {}});
}
