/*
 * Builds the consumption chart window and keeps its bars in step with the chosen vehicle and
 * consumable. The constructor makes the chart, the tool bar and the vehicle list, connects their
 * events, and then opens the tables in FormCreate. FormCreate fills the consumable box and BoxIds
 * together, and they must stay in the same order, because BoxClick turns a box index into an id by
 * position. Grid clicks and the refresh button both go through reread, which refreshes the records
 * before redrawing. FormClose closes the two tables that FormCreate opened.
 */
#include "velmora/Verbrauchgraph.h"

#include "velmora/Daten.h"
#include "velmora/Fensterteile.h"

#include "platform/chart/dbchart.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/toolbar.h"

#include <QChart>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::db;

// Null until a window is assigned; QPointer makes it null again when that window is destroyed.
QPointer<TFVerbrauchgraph> FVerbrauchgraph;

namespace {
// Always entry 0 of Box; choosing it removes the consumable filter.
const QString AlleBetriebsstoffe = QStringLiteral("(alle Betriebsstoffe)");
} // namespace

TFVerbrauchgraph::TFVerbrauchgraph(QWidget *parent) : TVerbrauchFenster(parent)
{
    platform::ui::named(this, "FVerbrauchgraph");
    setCaption(QStringLiteral("Grafische Auswertung Treibstoffe"));
    // The chart must exist before the layout below adds it, and it binds to Verbrauch1, which the
    // base constructor has already made.
    createChart();

    auto *form = new QVBoxLayout(this);
    form->addWidget(createToolBar());
    auto *body = new QHBoxLayout;
    body->addWidget(createVehicleList());
    body->addWidget(dbchart1, 1);
    form->addLayout(body, 1);
    resize(800, 500);

    // Wiring happens after every control exists and before FormCreate, so the calculated-field
    // hook is in place before Verbrauch first opens.
    wire();
    // A table that cannot be opened shows its error; the window opens with an empty chart.
    platform::ui::guarded([this] { FormCreate(); });
}

TFVerbrauchgraph::~TFVerbrauchgraph() = default;

QWidget *TFVerbrauchgraph::createToolBar()
{
    using namespace platform::ui;
    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(false);
    ToolBar1->setFlat(true);
    // The navigator moves through Fahrzeug1, the vehicles, not through the records in the chart.
    DBNavigator1 = makeNavigator(ToolBar1, "DBNavigator1", Fahrzeug1, MoveNavButtons);
    ToolBar1->addControl(DBNavigator1);
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton3"));
    Box = make<ComboBox>(ToolBar1, "Box");
    Box->setStyle(ComboStyle::DropDownList);
    Box->setMinimumWidth(180);
    ToolBar1->addControl(Box);
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton4"));
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("erneuern"),
                                      QStringLiteral("Grafik erneuern"), style()->standardIcon(QStyle::SP_BrowserReload));
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("ausdrucken"),
                                      QStringLiteral("Grafik ausdrucken"),
                                      style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    return ToolBar1;
}

void TFVerbrauchgraph::createChart()
{
    dbchart1 = platform::ui::make<platform::chart::DBChart>(this, "dbchart1");
    dbchart1->setTitle(QStringLiteral("Verbrauch"));
    dbchart1->chart()->setBackgroundBrush(Qt::white);
    // Each Verbrauch1 row becomes one bar, labelled with its Datum and as high as its Menge, with
    // the bars in Datum order.
    dbchart1->setLabelField(QStringLiteral("Datum"));
    dbchart1->setValueField(QStringLiteral("Menge"));
    dbchart1->setOrderField(QStringLiteral("Datum"));
    dbchart1->setSeriesTitle(QStringLiteral("Menge"));
    dbchart1->setSeriesColor(Qt::red);
    dbchart1->setDataSource(Verbrauch1);
}

void TFVerbrauchgraph::wire()
{
    using namespace platform::ui;
    on(aktivbox, &CheckBox::OnClick, this, &TVerbrauchFenster::aktivboxClick);
    on(Box, &ComboBox::OnChange, this, &TFVerbrauchgraph::BoxClick);
    on(DBGrid1, &DBGrid::OnCellClick, this, &TFVerbrauchgraph::DBGrid1CellClick);
    on(ToolButton1, &ToolButton::OnClick, this, &TFVerbrauchgraph::ToolButton1Click);
    on(ToolButton2, &ToolButton::OnClick, this, &TFVerbrauchgraph::ToolButton2Click);
    // Every record that Verbrauch computes goes through the shared CalcVerbrauchstd.
    Verbrauch->OnCalcFields = [this](DataSet &d) { VerbrauchCalcFields(d); };
}

void TFVerbrauchgraph::FormCreate()
{
    // Box gets its fixed first entry before the tables open, so the "all" entry is still there if
    // opening them fails.
    Box->setItems({AlleBetriebsstoffe});
    Box->setItemIndex(0);
    Fahrzeug->Open();
    Verbrauch->Open();
    // Applies the check box's vehicle filter to the list that was just opened.
    aktivboxClick();

    // Each consumable's entry carries its id: the chart filters by id, never by name.
    QStringList names{AlleBetriebsstoffe};
    // Cleared first so that a second run does not append the ids twice. TypSQL is closed again as
    // soon as it has been read.
    BoxIds.clear();
    TypSQL->Open();
    Betriebsstoffe(names, BoxIds);
    TypSQL->Close();
    Box->setItems(names);
    Box->setItemIndex(0);
}

void TFVerbrauchgraph::BoxClick()
{
    // Box index 0 is the "all" entry, so index n maps to BoxIds[n-1]. Example: with BoxIds {4, 7},
    // index 2 gives entry 1 and the filter "VTyp = 7". Index 0, or no selection (-1), gives a
    // negative entry and lifts the filter.
    const int entry = Box->ItemIndex() - 1;
    if (entry >= 0 && entry < BoxIds.size()) {
        Verbrauch->SetFilter(QStringLiteral("VTyp = ") + QString::number(BoxIds.at(entry)));
        Verbrauch->SetFiltered(true);
    } else {
        Verbrauch->SetFiltered(false);
    }
    // Redraws from the rows as they are now filtered.
    dbchart1->RefreshData();
}

void TFVerbrauchgraph::DBGrid1CellClick()
{
    // A click in the vehicle list has moved the current vehicle, so its records are read again.
    reread();
}

void TFVerbrauchgraph::ToolButton1Click()
{
    reread();
}

void TFVerbrauchgraph::reread()
{
    // Records typed meanwhile in another window show.
    if (Verbrauch->Active())
        Verbrauch->Refresh();
    // Runs whether or not Verbrauch could be opened; only the refresh above needs an open table.
    dbchart1->RefreshData();
}

void TFVerbrauchgraph::ToolButton2Click()
{
    // One landscape page on the default printer; the printer's own settings stay as they are.
    dbchart1->Print(platform::report::Orientation::Landscape);
}

void TFVerbrauchgraph::VerbrauchCalcFields(DataSet &dataSet)
{
    CalcVerbrauchstd(dataSet);
}

void TFVerbrauchgraph::FormClose()
{
    // TypSQL needs no closing here, because FormCreate closes it right after reading.
    Fahrzeug->Close();
    Verbrauch->Close();
}

} // namespace velmora
