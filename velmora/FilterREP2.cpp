/*
 * Implements the repair sums' option dialog: it adds the active/all vehicle choice to the shared
 * dialog and, on OK, rebuilds the vehicle filter, the invoice filter and the period label from
 * scratch.
 */
#include "velmora/FilterREP2.h"

#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::ui;
using platform::sys::Format;

QPointer<TFFilterREP2> FFilterREP2;

TFFilterREP2::TFFilterREP2(QWidget *owner)
    : TFilterDialog(owner, {"FFilterREP2", QStringLiteral("Bericht erstellen"), "UpDown1", true, false, true})
{
    UpDown1 = yearArrows();
    faktiv = addVehicleChoice("faktiv", QStringLiteral("alle aktiven Fahrzeuge"));
    Falle = addVehicleChoice("Falle", QStringLiteral("alle Fahrzeuge"));
    faktiv->setChecked(true);

    on(Button1, &Button::OnClick, this, &TFFilterREP2::Button1Click);
    centre();
    platform::ui::guarded([this] { FormCreate(); });
}

void TFFilterREP2::FormCreate()
{
    von->setDate(platform::sys::Clock::today());
    bis->setDate(platform::sys::Clock::today());
    setCurrentYear();
}

void TFFilterREP2::Button1Click()
{
    // Both filters are cleared first, so "alle Fahrzeuge" and "Alle Daten" leave them empty rather
    // than keeping the last run's text.
    ReparaturFilter.clear();
    FahrzeugFilter.clear();
    ZeitraumText = dball->Checked() ? QStringLiteral("(alle Daten)")
                                    : Format(QStringLiteral("%s - %s"), {von->Text(), bis->Text()});
    if (faktiv->Checked())
        FahrzeugFilter = QStringLiteral("aktiv");
    // Only a range yields an invoice clause; with a single clause no " and " joining is needed.
    if (dbvb->Checked())
        ReparaturFilter = Format(QStringLiteral("Datum >= '%s' and Datum <= '%s'"), {von->Text(), bis->Text()});
}

} // namespace velmora
