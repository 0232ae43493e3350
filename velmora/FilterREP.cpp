/*
 * Implements the repair report's option dialog and the two steps its launchers share. The dialog
 * tracks the chosen vehicle's id and name as the list changes. OK turns the vehicle and period
 * choices into an invoice filter plus period and vehicle labels. ReparaturDialogZeigen titles and
 * shows the kept dialog; after OK, ReparaturBerichtFuellen applies those results to the caller's
 * table, report and labels and sends the report out. Both work on the one instance held in
 * FFilterREP and must run in that order.
 */
#include "velmora/FilterREP.h"

#include "velmora/Standard.h"

#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::ui;
using platform::sys::Format;

QPointer<TFFilterREP> FFilterREP;

TFFilterREP::TFFilterREP(QWidget *owner)
    : TFilterDialog(owner, {"FFilterREP", QStringLiteral("Bericht erstellen"), "UpDown1", true, false, true})
{
    UpDown1 = yearArrows();
    Falle = addVehicleChoice("Falle", QStringLiteral("alle Fahrzeuge"));
    Fein = addVehicleChoice("Fein", QStringLiteral("ein Fahrzeug"));
    Falle->setChecked(true);
    const VehicleList list = addVehicleList();
    Fahrbox = list.box;
    Fahrzeuge = list.vehicles;

    on(Falle, &RadioButton::OnClick, this, &TFFilterREP::FalleClick);
    on(Fein, &RadioButton::OnClick, this, &TFFilterREP::FeinClick);
    on(Fahrbox, &ComboBox::OnChange, this, &TFFilterREP::FahrboxChange);
    on(Button1, &Button::OnClick, this, &TFFilterREP::Button1Click);
    centre();
    platform::ui::guarded([this] { FormCreate(); });
}

void TFFilterREP::FormCreate()
{
    FahrzeugText = QStringLiteral("(alle Fahrzeuge)");
    // Without a vehicle in the list "ein Fahrzeug" could name none.
    Fein->setEnabled(false);
    von->setDate(platform::sys::Clock::today());
    bis->setDate(platform::sys::Clock::today());
    setCurrentYear();
    // true: each entry keeps its vehicle's Id as item data, which FahrboxChange reads back.
    FillVehicles(Fahrzeuge, Fahrbox, true);
    Fein->setEnabled(Fahrbox->count() > 0);
}

void TFFilterREP::FalleClick()
{
    Fahrbox->setEnabled(false);
}

void TFFilterREP::FeinClick()
{
    Fahrbox->setEnabled(true);
    Fahrbox->setItemIndex(0);
    // Called directly so the id and label are set for entry 0 before the user touches the list.
    FahrboxChange();
}

void TFFilterREP::FahrboxChange()
{
    // The entry carries its vehicle's id: equal names and quotes resolve to the chosen one.
    if (Fahrbox->ItemIndex() < 0)
        return;
    FahrzeugAuswahlId = QString::number(Fahrbox->itemData(Fahrbox->ItemIndex()).toInt());
    FahrzeugText = Fahrbox->Text();
}

void TFFilterREP::Button1Click()
{
    ReparaturFilter.clear();
    ZeitraumText = dball->Checked() ? QStringLiteral("(alle Daten)")
                                    : Format(QStringLiteral("%s - %s"), {von->Text(), bis->Text()});
    // Example: Fein with id 7 plus dbvb give "fid = 7 and Datum >= '<von text>' and Datum <= '<bis
    // text>'"; dball with Falle leaves the filter empty.
    if (Fein->Checked())
        ReparaturFilter = QStringLiteral("fid = ") + FahrzeugAuswahlId;
    else
        FahrzeugText = QStringLiteral("(alle Fahrzeuge)");
    if (dbvb->Checked()) {
        // The joining " and " is added only after a vehicle clause, so a period alone starts with
        // Datum.
        if (!ReparaturFilter.isEmpty())
            ReparaturFilter += QStringLiteral(" and ");
        ReparaturFilter += Format(QStringLiteral("Datum >= '%s' and Datum <= '%s'"), {von->Text(), bis->Text()});
    }
}

bool ReparaturDialogZeigen()
{
    FFilterREP->Titel->setText(QStringLiteral("Bericht über Reparaturen"));
    return FFilterREP->ShowModal() != mrCancel;
}

void ReparaturBerichtFuellen(platform::db::Table *reparaturen, platform::report::Report *bericht,
                             platform::report::Label *zeitraum, platform::report::Label *fahrzeug)
{
    reparaturen->SetFilter(FFilterREP->ReparaturFilter);
    reparaturen->SetFiltered(true);
    bericht->setReportTitle(FFilterREP->Titel->Text());
    zeitraum->setCaption(FFilterREP->ZeitraumText);
    fahrzeug->setCaption(FFilterREP->FahrzeugText);
    BerichtAusgeben(bericht, FFilterREP->Ziel->ItemIndex());
}

} // namespace velmora
