/*
 * Builds the option dialog for the parts-by-category report on top of the shared filter dialog. It
 * adds three vehicle choices and a vehicle list to the vehicles box, wires the year and
 * single-vehicle choices, and fills the list once at construction. Its period handlers also switch
 * the year field on and off. Its year handler only moves the date pickers.
 */
#include "velmora/FilterEteil.h"

#include "platform/db/table.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/kit.h"
#include "platform/ui/updown.h"

namespace velmora {

using namespace platform::ui;

TFFilterEteilkat::TFFilterEteilkat(QWidget *owner)
    : TFilterDialog(owner, {"FFilterEteilkat", QStringLiteral("Bericht Ersatzteile erstellen"), "jupdown", false, true,
                            false})
{
    jupdown = yearArrows();
    Titel->setText(QStringLiteral("Bericht über Ersatzteile nach Kategorien"));
    // The year field starts disabled until the year choice enables it; the all-dates and range
    // handlers below disable it again.
    jahr->setEnabled(false);
    faktiv = addVehicleChoice("faktiv", QStringLiteral("alle aktiven Fahrzeuge"));
    Falle = addVehicleChoice("Falle", QStringLiteral("alle Fahrzeuge"));
    Fein = addVehicleChoice("Fein", QStringLiteral("ein Fahrzeug"));
    faktiv->setChecked(true);
    const VehicleList list = addVehicleList();
    Fahrbox = list.box;
    Fahrzeuge = list.vehicles;

    on(dbjahr, &RadioButton::OnClick, this, &TFFilterEteilkat::dbjahrClick);
    on(Falle, &RadioButton::OnClick, this, &TFFilterEteilkat::FalleClick);
    on(Fein, &RadioButton::OnClick, this, &TFFilterEteilkat::FeinClick);
    adjustSize();
    platform::ui::guarded([this] { FormCreate(); });
}

void TFFilterEteilkat::FormCreate()
{
    von->setDate(platform::sys::Clock::today());
    bis->setDate(platform::sys::Clock::today());
    setCurrentYear();
    // false: the entries hold names only, with no row id stored as item data.
    FillVehicles(Fahrzeuge, Fahrbox, false);
}

void TFFilterEteilkat::dballClick()
{
    von->setEnabled(false);
    bis->setEnabled(false);
    jahr->setEnabled(false);
}

void TFFilterEteilkat::dbvbClick()
{
    von->setEnabled(true);
    bis->setEnabled(true);
    jahr->setEnabled(false);
}

void TFFilterEteilkat::dbjahrClick()
{
    jahr->setEnabled(true);
    jupdown->setEnabled(true);
}

void TFFilterEteilkat::jahrChange()
{
    const QDate first = platform::sys::StrToDate(QStringLiteral("01.01.") + jahr->Text());
    const QDate last = platform::sys::StrToDate(QStringLiteral("31.12.") + jahr->Text());
    von->setDate(first);
    bis->setDate(last);
}

void TFFilterEteilkat::FalleClick()
{
    Fahrbox->setEnabled(false);
}

void TFFilterEteilkat::FeinClick()
{
    Fahrbox->setEnabled(true);
    // Selecting the first entry gives the single-vehicle choice a vehicle at once, because
    // FillVehicles left the list with no selection.
    Fahrbox->setItemIndex(0);
}

} // namespace velmora
