#pragma once
// TFVerbrauchgraph: "Grafische Auswertung Treibstoffe", the consumption records of one vehicle
// as a bar chart (one bar per record at its date, as high as its litres), for all consumables
// or for one; printed on a landscape page.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/mdi.h"

#include <QList>
#include <QPointer>

class QGroupBox;

namespace platform::chart {
class DBChart;
}

namespace platform::ui {
class CheckBox;
class ComboBox;
class DBGrid;
class DBNavigator;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace velmora {

class TFVerbrauchgraph : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFVerbrauchgraph(QWidget *parent = nullptr);
    ~TFVerbrauchgraph() override;

    // Datasets
    platform::db::Table *Fahrzeug = nullptr;
    platform::db::DataSource *Fahrzeug1 = nullptr;
    platform::db::Table *Verbrauch = nullptr;
    platform::db::DataSource *Verbrauch1 = nullptr;
    platform::db::Query *TypSQL = nullptr;
    platform::db::Field *VerbrauchId = nullptr;
    platform::db::Field *VerbrauchFid = nullptr;
    platform::db::Field *VerbrauchDatum = nullptr;
    platform::db::Field *VerbrauchVtyp = nullptr;
    platform::db::Field *VerbrauchMenge = nullptr;
    platform::db::Field *VerbrauchVtypname = nullptr;
    platform::db::Field *Verbrauchverbrauchstd = nullptr;
    platform::db::Field *VerbrauchStd = nullptr;
    // The consumable id of each entry of Box after "(alle Betriebsstoffe)", in the same order.
    QList<int> BoxIds;

    // Tool bar
    platform::ui::ToolBar *ToolBar1 = nullptr;
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::ComboBox *Box = nullptr;
    platform::ui::ToolButton *ToolButton1 = nullptr; // "Grafik erneuern"
    platform::ui::ToolButton *ToolButton2 = nullptr; // "Grafik ausdrucken"
    // Vehicles
    QGroupBox *GroupBox1 = nullptr; // "Fahrzeug"
    platform::ui::CheckBox *aktivbox = nullptr;
    platform::ui::DBGrid *DBGrid1 = nullptr;
    // The chart
    platform::chart::DBChart *dbchart1 = nullptr;

    void FormCreate();
    void aktivboxClick();
    void BoxClick();
    void DBGrid1CellClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void VerbrauchCalcFields(platform::db::DataSet &dataSet);

protected:
    void FormClose() override;

private:
    void createDataSets();
    QWidget *createToolBar();
    QWidget *createVehicleList();
    void createChart();
    void wire();
    // Reads the current vehicle's records anew and redraws the bars.
    void reread();
};

// The chart window while it exists.
extern QPointer<TFVerbrauchgraph> FVerbrauchgraph;

} // namespace velmora
