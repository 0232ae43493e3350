#include "velmora/FilterEteil.h"

#include "platform/db/table.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/kit.h"
#include "platform/ui/updown.h"

#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;

TFFilterEteilkat::TFFilterEteilkat(QWidget *owner)
    : TFilterDialog(owner, {"FFilterEteilkat", QStringLiteral("Bericht Ersatzteile erstellen"), "jupdown", false, true,
                            false})
{
    jupdown = yearArrows();
    Titel->setText(QStringLiteral("Bericht über Ersatzteile nach Kategorien"));
    jahr->setEnabled(false);
    faktiv = make<RadioButton>(GroupBox3, "faktiv", QStringLiteral("alle aktiven Fahrzeuge"));
    Falle = make<RadioButton>(GroupBox3, "Falle", QStringLiteral("alle Fahrzeuge"));
    Fein = make<RadioButton>(GroupBox3, "Fein", QStringLiteral("ein Fahrzeug"));
    faktiv->setChecked(true);
    Fahrbox = make<ComboBox>(GroupBox3, "Fahrbox");
    Fahrbox->setStyle(ComboStyle::DropDownList);
    Fahrbox->setEnabled(false);
    vehicleLayout()->addWidget(faktiv);
    vehicleLayout()->addWidget(Falle);
    vehicleLayout()->addWidget(Fein);
    vehicleLayout()->addWidget(Fahrbox);

    Fahrzeuge = make<platform::db::Table>(this, "Fahrzeuge");
    Fahrzeuge->SetDatabaseName(QStringLiteral("zeb"));
    Fahrzeuge->SetTableName(QStringLiteral("Fahrzeug.db"));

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
    Fahrbox->setItemIndex(0);
}

} // namespace velmora
