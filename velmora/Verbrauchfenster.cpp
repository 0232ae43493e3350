/*
 * Base of the consumption windows. It builds the vehicle table, the consumables query and the
 * consumption table, which is a detail of the vehicle table, plus the vehicle list with its
 * active-only switch. A derived window adds its own fields, pages and wiring, then opens the
 * datasets. TFVerbrauch calls aktivboxClick and Betriebsstoffe.
 */
#include "velmora/Verbrauchfenster.h"

#include "velmora/Daten.h"
#include "velmora/Fensterteile.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/kit.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::db;

TVerbrauchFenster::TVerbrauchFenster(QWidget *parent) : platform::ui::Form(parent)
{
    using platform::ui::make;
    Fahrzeug = makeZebTable(this, "Fahrzeug", QStringLiteral("Fahrzeug.db"));
    Fahrzeug1 = make<DataSource>(this, "Fahrzeug1");
    Fahrzeug1->SetDataSet(Fahrzeug);

    TypSQL = make<Query>(this, "TypSQL");
    TypSQL->SetDatabaseName(QStringLiteral("zeb"));
    TypSQL->SQL().Add(QStringLiteral("select id,verbrauch from typ where verbrauch <> '' order by verbrauch"));

    Verbrauch = makeZebTable(this, "Verbrauch", QStringLiteral("Verbrauch.db"));
    // Through index FIDidx and master field Id, Verbrauch holds only the records of the current
    // Fahrzeug row; moving in DBGrid1 changes that set.
    Verbrauch->SetIndexName(QStringLiteral("FIDidx"));
    Verbrauch->SetMasterSource(Fahrzeug1);
    Verbrauch->SetMasterFields(QStringLiteral("Id"));
    VerbrauchId = Verbrauch->AddField(QStringLiteral("Id"), ftAutoInc);
    VerbrauchFid = Verbrauch->AddField(QStringLiteral("Fid"), ftInteger);
    VerbrauchDatum = Verbrauch->AddField(QStringLiteral("Datum"), ftDate);
    VerbrauchVtyp = Verbrauch->AddField(QStringLiteral("Vtyp"), ftInteger);
    VerbrauchMenge = Verbrauch->AddField(QStringLiteral("Menge"), ftFloat);
    // Vtypname looks up Vtyp among the ids of TypSQL and shows the matching verbrauch text, so
    // only consumables with a non-empty name can be shown or picked.
    VerbrauchVtypname = Verbrauch->AddLookupField(QStringLiteral("Vtypname"), ftString, 30, QStringLiteral("Vtyp"),
                                                  TypSQL, QStringLiteral("id"), QStringLiteral("verbrauch"));
    Verbrauchverbrauchstd = AddVerbrauchstdField(*Verbrauch);
    Verbrauchverbrauchstd->SetDisplayLabel(QStringLiteral("Verbrauch / h"));
    VerbrauchStd = Verbrauch->AddField(QStringLiteral("Std"), ftFloat);
    Verbrauch1 = make<DataSource>(this, "Verbrauch1");
    Verbrauch1->SetDataSet(Verbrauch);
}

QWidget *TVerbrauchFenster::createVehicleList()
{
    using namespace platform::ui;
    GroupBox1 = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Fahrzeug"));
    aktivbox = make<CheckBox>(GroupBox1, "aktivbox", QStringLiteral("aktive Fahrzeuge"));
    // Starts checked, so the list shows only active vehicles once the derived window calls
    // aktivboxClick.
    aktivbox->setChecked(true);
    DBGrid1 = makeReadOnlyGrid(GroupBox1, "DBGrid1", Fahrzeug1,
                               dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect | dgAlwaysShowSelection
                                   | dgConfirmDelete | dgCancelOnExit);
    DBGrid1->addColumn(QStringLiteral("Fahrzeug"), {}, 170);
    auto *box = new QVBoxLayout(GroupBox1);
    box->addWidget(aktivbox);
    box->addWidget(DBGrid1, 1);
    GroupBox1->setFixedWidth(210);
    return GroupBox1;
}

void TVerbrauchFenster::aktivboxClick()
{
    showActiveOnly(*Fahrzeug, aktivbox->Checked());
}

void TVerbrauchFenster::Betriebsstoffe(QStringList &names, QList<int> &ids)
{
    // Walks TypSQL from its first row to its end, which leaves the cursor at Eof. Names and ids
    // are appended in step to what the caller passes, so names[i] belongs to ids[i].
    for (TypSQL->First(); !TypSQL->Eof(); TypSQL->Next()) {
        names << TypSQL->FieldByName(QStringLiteral("verbrauch"))->AsString();
        ids << TypSQL->FieldByName(QStringLiteral("id"))->AsInteger();
    }
}

} // namespace velmora
