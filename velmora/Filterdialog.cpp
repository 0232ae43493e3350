/*
 * Supplies the shared frame of the report option dialogs: a title box, a period box, an empty
 * vehicles box, and the Ziel, OK and Abbruch controls. A Design names the dialog and turns the
 * year choice, month list and status bar on or off. After this constructor, subclasses add their
 * vehicle choices and list through addVehicleChoice and addVehicleList, then call centre,
 * setCurrentYear and FillVehicles as needed. The period handlers here keep von and bis enabled and
 * in step with the year and month fields.
 */
#include "velmora/Filterdialog.h"

#include "velmora/Fensterteile.h"
#include "velmora/Standard.h"

#include "platform/db/table.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/updown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;

TFilterDialog::TFilterDialog(QWidget *owner, const Design &design) : Dialog(owner)
{
    named(this, design.name);
    setWindowTitle(design.caption);
    setWindowFlag(Qt::Tool);

    GroupBox1 = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Bericht-Titel"));
    Titel = make<Edit>(GroupBox1, "Titel");
    Titel->setMinimumWidth(320);
    (new QVBoxLayout(GroupBox1))->addWidget(Titel);

    Ziel = make<RadioGroup>(this, "Ziel", QStringLiteral("Ziel"), QStringList{QStringLiteral("Vorschau"), QStringLiteral("Drucker")});
    Ziel->setItemIndex(0);

    GroupBox2 = make<QGroupBox>(this, "GroupBox2", QStringLiteral("Zeitraum"));
    dball = make<RadioButton>(GroupBox2, "dball", QStringLiteral("Alle Daten"));
    dbvb = make<RadioButton>(GroupBox2, "dbvb", QStringLiteral("bestimmter Zeitraum"));
    // dbjahr stays null without the year choice; the layout below checks it before placing it.
    if (design.yearChoice)
        dbjahr = make<RadioButton>(GroupBox2, "dbjahr", QStringLiteral("ein Jahr"));
    dball->setChecked(true);
    von = make<DateTimePicker>(GroupBox2, "von");
    bis = make<DateTimePicker>(GroupBox2, "bis");
    von->setEnabled(false);
    bis->setEnabled(false);
    auto *vonLabel = make<QLabel>(GroupBox2, "Label1", QStringLiteral("von:"));
    auto *bisLabel = make<QLabel>(GroupBox2, "Label2", QStringLiteral("bis:"));
    auto *jahrLabel = make<QLabel>(GroupBox2, "Label3", QStringLiteral("Jahr:"));
    vonLabel->setBuddy(von);
    bisLabel->setBuddy(bis);
    jahr = make<Edit>(GroupBox2, "jahr");
    jahr->setMaximumWidth(70);
    jahrLabel->setBuddy(jahr);
    m_arrows = make<UpDown>(GroupBox2, design.arrowsName);
    m_arrows->setRange(1990, 2035);
    m_arrows->setThousands(false);
    // The arrows start at 1990, the bottom of their range, until setCurrentYear moves them.
    m_arrows->setPosition(1990);
    m_arrows->setAssociate(jahr);

    auto *period = new QGridLayout(GroupBox2);
    // Rows are counted so the picker and year rows move down by one when dbjahr is present: rows 3
    // and 4 with it, rows 2 and 3 without.
    int row = 0;
    period->addWidget(dball, row++, 0, 1, 4);
    period->addWidget(dbvb, row++, 0, 1, 4);
    if (dbjahr)
        period->addWidget(dbjahr, row++, 0, 1, 4);
    period->addWidget(vonLabel, row, 0);
    period->addWidget(von, row, 1);
    period->addWidget(bisLabel, row, 2);
    period->addWidget(bis, row++, 3);
    auto *year = new QHBoxLayout;
    year->setSpacing(0);
    year->addWidget(jahr);
    year->addWidget(m_arrows);
    year->addStretch(1);
    period->addWidget(jahrLabel, row, 0);
    period->addLayout(year, row, 1);
    if (design.monthBox) {
        Monatsbox = make<ComboBox>(GroupBox2, "Monatsbox");
        Monatsbox->setStyle(ComboStyle::DropDownList);
        Monatsbox->setDropDownCount(12);
        QStringList months;
        for (int m = 1; m <= 12; ++m)
            months << platform::sys::longMonthName(m);
        Monatsbox->setItems(months);
        // -1 leaves no month selected, so no month overrides the pickers until the user picks one.
        Monatsbox->setItemIndex(-1);
        auto *monthLabel = make<QLabel>(GroupBox2, "Label4", QStringLiteral("Monat:"));
        monthLabel->setBuddy(Monatsbox);
        period->addWidget(monthLabel, row, 2);
        period->addWidget(Monatsbox, row, 3);
    }

    GroupBox3 = make<QGroupBox>(this, "GroupBox3", QStringLiteral("Fahrzeuge"));
    // Left empty here; addVehicleChoice and addVehicleList append to it in call order.
    m_vehicles = new QVBoxLayout(GroupBox3);

    Button1 = makeOkButton(this, "Button1", QStringLiteral("&OK"));
    Button2 = makeCancelButton(this, "Button2", QStringLiteral("Abbruch"));

    auto *side = new QVBoxLayout;
    side->addWidget(Ziel);
    side->addStretch(1);
    side->addWidget(Button1);
    side->addWidget(Button2);
    auto *main = new QVBoxLayout;
    main->addWidget(GroupBox1);
    main->addWidget(GroupBox2);
    main->addWidget(GroupBox3);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(main, 1);
    body->addLayout(side);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addLayout(body);
    if (design.statusBar) {
        StatusBar1 = make<StatusBar>(this, "StatusBar1");
        StatusBar1->setSizeGripEnabled(false);
        form->addWidget(StatusBar1);
    }

    // Subclasses override dballClick, dbvbClick and jahrChange, and those overrides receive these
    // events through virtual dispatch.
    on(dball, &RadioButton::OnClick, this, &TFilterDialog::dballClick);
    on(dbvb, &RadioButton::OnClick, this, &TFilterDialog::dbvbClick);
    on(jahr, &Edit::OnChange, this, &TFilterDialog::jahrChange);
    if (Monatsbox)
        on(Monatsbox, &ComboBox::OnChange, this, &TFilterDialog::MonatsboxChange);
}

RadioButton *TFilterDialog::addVehicleChoice(const char *name, const QString &caption)
{
    auto *choice = make<RadioButton>(GroupBox3, name, caption);
    m_vehicles->addWidget(choice);
    return choice;
}

TFilterDialog::VehicleList TFilterDialog::addVehicleList()
{
    auto *box = make<ComboBox>(GroupBox3, "Fahrbox");
    box->setStyle(ComboStyle::DropDownList);
    box->setEnabled(false);
    m_vehicles->addWidget(box);
    // The table is created with the dialog as owner; the caller keeps the pointer to pass to
    // FillVehicles.
    return {box, makeZebTable(this, "Fahrzeuge", QStringLiteral("Fahrzeug.db"))};
}

void TFilterDialog::centre()
{
    adjustSize();
    centreOnScreen(this);
}

void TFilterDialog::setCurrentYear()
{
    const QString today = platform::sys::DateToStr(platform::sys::Clock::today());
    // The year is read as the third dot-separated section of the date text.
    m_arrows->setPosition(today.section(u'.', 2).toInt());
}

void TFilterDialog::FillVehicles(platform::db::Table *fahrzeuge, ComboBox *box, bool withIds)
{
    box->clear();
    fahrzeuge->Open();
    // Any exception from reading closes the table before it is rethrown, so the table is not left
    // open for the next fill.
    try {
        for (fahrzeuge->First(); !fahrzeuge->Eof(); fahrzeuge->Next()) {
            const QString name = fahrzeuge->FieldByName(QStringLiteral("Fahrzeug"))->AsString();
            if (name.isEmpty())
                continue;
            // withIds stores each row's Id as item data, which callers read back from the selected
            // entry.
            if (withIds)
                box->addItem(name, fahrzeuge->FieldByName(QStringLiteral("Id"))->AsInteger());
            else
                box->addItem(name);
        }
    } catch (...) {
        fahrzeuge->Close();
        throw;
    }
    fahrzeuge->Close();
    // No entry is selected afterwards; choosing a single vehicle selects the first entry
    // explicitly.
    box->setItemIndex(-1);
}

void TFilterDialog::dballClick()
{
    von->setEnabled(false);
    bis->setEnabled(false);
}

void TFilterDialog::dbvbClick()
{
    von->setEnabled(true);
    bis->setEnabled(true);
}

void TFilterDialog::jahrChange()
{
    // Both dates first: a text that makes no date leaves the pickers as they were.
    const QDate first = platform::sys::StrToDate(QStringLiteral("01.01.") + jahr->Text());
    const QDate last = platform::sys::StrToDate(QStringLiteral("31.12.") + jahr->Text());
    // A typed year in the arrows' range becomes their position.
    m_arrows->Position();
    von->setDate(first);
    bis->setDate(last);
    // Typing a year switches to the explicit period, so the pickers' year range counts as the
    // chosen period.
    dbvb->setChecked(true);
}

void TFilterDialog::MonatsboxChange()
{
    dbvb->setChecked(true);
    // Entry 0 is January: index + 1 gives the month number, and the year comes from the arrows,
    // not from the text.
    const int monat = Monatsbox->ItemIndex() + 1;
    const int y = m_arrows->Position();
    von->setDate(platform::sys::StrToDate(MonatsDatum(monat, y, false)));
    bis->setDate(platform::sys::StrToDate(MonatsDatum(monat, y, true)));
}

} // namespace velmora
