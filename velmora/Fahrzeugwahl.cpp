/*
 * Lists the vehicle names from Fahrzeug in a read-only grid and records the clicked row as the
 * choice. The query declares its three fields itself; the aktiv box narrows the list to active
 * vehicles through a filter, and FormCreate opens the query and clears the choice. Nothing is
 * chosen until a cell is clicked, so pressing OK straight away leaves the id at 0.
 */
#include "velmora/Fahrzeugwahl.h"

#include "velmora/Fensterteile.h"

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;
using platform::db::ftString;

TFFahrzeugWahl::TFFahrzeugWahl(QWidget *owner) : Dialog(owner)
{
    named(this, "FFahrzeugWahl");
    setWindowTitle(QStringLiteral("Fahrzeug auswählen"));

    QFahrzeug = make<platform::db::Query>(this, "QFahrzeug");
    QFahrzeug->SetDatabaseName(QStringLiteral("zeb"));
    // The id and Aktiv columns are read for the choice and for the filter; they are not shown.
    QFahrzeug->SQL().Add(QStringLiteral("select Fahrzeug, id, Aktiv from Fahrzeug order by Fahrzeug"));
    QFahrzeug->AddField(QStringLiteral("Fahrzeug"), ftString, 40);
    QFahrzeug->AddField(QStringLiteral("id"), platform::db::ftInteger);
    QFahrzeug->AddField(QStringLiteral("Aktiv"), platform::db::ftBoolean);
    DataSource1 = make<platform::db::DataSource>(this, "DataSource1");
    DataSource1->SetDataSet(QFahrzeug);

    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    // The record-list options without the indicator, plus a selection that stays visible when the
    // grid loses focus.
    DBGrid1->setOptions(dgTitles | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect
                        | dgAlwaysShowSelection | dgConfirmDelete | dgCancelOnExit);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("Fahrzeug"), {}, 260);
    DBGrid1->setDataSource(DataSource1);

    BitBtn1 = makeOkButton(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn2 = makeCancelButton(this, "BitBtn2", QStringLiteral("Abbruch"));
    aktivbox = make<CheckBox>(this, "aktivbox", QStringLiteral("aktiv"));
    // Ticked at design time: the list still starts with every vehicle.
    aktivbox->setChecked(true);

    auto *side = new QVBoxLayout;
    side->addWidget(BitBtn1);
    side->addWidget(BitBtn2);
    side->addSpacing(12);
    side->addWidget(aktivbox);
    side->addStretch();
    auto *row = new QHBoxLayout(this);
    row->addWidget(DBGrid1, 1);
    row->addLayout(side);
    resize(420, 320);
    centreOnScreen(this);

    on(DBGrid1, &DBGrid::OnCellClick, this, &TFFahrzeugWahl::DBGrid1CellClick);
    on(aktivbox, &CheckBox::OnClick, this, &TFFahrzeugWahl::aktivboxClick);
    platform::ui::guarded([this] { FormCreate(); });
}

void TFFahrzeugWahl::FormCreate()
{
    QFahrzeug->Open();
    FahrzeugAuswahlId = 0;
}

void TFFahrzeugWahl::DBGrid1CellClick()
{
    // Both values come from the query's current row, which the click has moved to.
    FahrzeugAuswahlId = QFahrzeug->FieldByName(QStringLiteral("id"))->AsInteger();
    FahrzeugName = QFahrzeug->FieldByName(QStringLiteral("Fahrzeug"))->AsString();
}

void TFFahrzeugWahl::aktivboxClick()
{
    // A tick keeps only the active vehicles; clearing it shows them all again.
    showActiveOnly(*QFahrzeug, aktivbox->Checked());
}

} // namespace velmora
