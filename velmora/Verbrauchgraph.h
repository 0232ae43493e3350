#pragma once
// TFVerbrauchgraph: "Grafische Auswertung Treibstoffe", the consumption records of one vehicle
// as a bar chart (one bar per record at its date, as high as its litres), for all consumables
// or for one; printed on a landscape page.

#include "velmora/Verbrauchfenster.h"

#include <QList>
#include <QPointer>

namespace platform::chart {
class DBChart;
}

namespace platform::ui {
class ComboBox;
class DBNavigator;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace velmora {

class TFVerbrauchgraph : public TVerbrauchFenster
{
    Q_OBJECT
public:
    explicit TFVerbrauchgraph(QWidget *parent = nullptr);
    ~TFVerbrauchgraph() override;

    // The consumable id of each entry of Box after "(alle Betriebsstoffe)", in the same order.
    QList<int> BoxIds;

    // Tool bar
    platform::ui::ToolBar *ToolBar1 = nullptr;
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::ComboBox *Box = nullptr;
    platform::ui::ToolButton *ToolButton1 = nullptr; // "Grafik erneuern"
    platform::ui::ToolButton *ToolButton2 = nullptr; // "Grafik ausdrucken"
    // The chart
    platform::chart::DBChart *dbchart1 = nullptr;

    void FormCreate();
    void BoxClick();
    void DBGrid1CellClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void VerbrauchCalcFields(platform::db::DataSet &dataSet);

protected:
    void FormClose() override;

private:
    QWidget *createToolBar();
    void createChart();
    void wire();
    // Reads the current vehicle's records anew and redraws the bars.
    void reread();
};

// The chart window while it exists.
extern QPointer<TFVerbrauchgraph> FVerbrauchgraph;

} // namespace velmora
