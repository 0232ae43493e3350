/*
 * Builds the consumption reports' option dialog as its own form and turns its choices into filter
 * texts. Construction lays out the controls, connects their handlers, and loads the vehicle and
 * consumable lists together with parallel id lists. It then disables the choices the loaded ids
 * cannot serve. The handlers keep the enabled states and the chosen ids in step with the radio
 * buttons and lists. OK gathers the state into a VerbrauchAuswahl and lets ComposeVerbrauchFilter,
 * which reads no controls, produce the texts the launcher reads.
 */
#include "velmora/FilterVB.h"

#include "velmora/Fensterteile.h"

#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/updown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;
using platform::sys::DateToStr;

QPointer<TFFilterVB> FFilterVB;

// Each clause of VerbrauchFilter is written with a leading " and ", and the five characters at the
// front are cut at the end. Example: one consumable with id 3 and a range give " and Vtyp = 3 and
// Datum >= '<von>' and Datum <= '<bis>'", which becomes "Vtyp = 3 and Datum >= ...". With all
// consumables and all dates the text stays empty and the cut changes nothing.
VerbrauchFilterTexte ComposeVerbrauchFilter(const VerbrauchAuswahl &a)
{
    using A = VerbrauchAuswahl;
    VerbrauchFilterTexte r;
    // Zeitraum::Jahr also takes the picker dates, which the year handler has set to the year's
    // first and last day.
    if (a.zeitraum == A::Zeitraum::Alle)
        r.ZeitraumText = QStringLiteral("(alle Daten)");
    else
        r.ZeitraumText = DateToStr(a.von) + QStringLiteral(" - ") + DateToStr(a.bis);
    if (a.mittel == A::Mittel::Ein)
        r.VerbrauchFilter = QStringLiteral(" and Vtyp = ") + a.verbrauchsId;
    // Aktiv and Ein make a vehicle filter; Alle leaves it empty. The Ein clause matches by id, so
    // vehicles with equal names stay apart.
    if (a.fahrzeuge == A::Fahrzeuge::Ein)
        r.FahrzeugFilter = QStringLiteral("id = ") + a.fahrzeugAuswahlId;
    else if (a.fahrzeuge == A::Fahrzeuge::Aktiv)
        r.FahrzeugFilter = QStringLiteral("aktiv");
    if (a.zeitraum != A::Zeitraum::Alle)
        r.VerbrauchFilter += QStringLiteral(" and Datum >= '") + DateToStr(a.von) + QStringLiteral("' and Datum <= '")
                             + DateToStr(a.bis) + QStringLiteral("'");
    r.VerbrauchFilter.remove(0, 5);
    // FahrzeugName is set only for the average report, which the dialog's handlers limit to one
    // vehicle; otherwise it stays empty.
    if (a.durchschnitt)
        r.FahrzeugName = a.fahrbox;
    return r;
}

TFFilterVB::TFFilterVB(QWidget *owner) : Dialog(owner)
{
    named(this, "FFilterVB");
    setWindowTitle(QStringLiteral("Bericht erstellen"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Bmittel = makeZebTable(this, "Bmittel", QStringLiteral("Typ.DB"));
    Fahrzeuge = makeZebTable(this, "Fahrzeuge", QStringLiteral("Fahrzeug.db"));
    // buildForm must run before wire, FormCreate and updateOffers, which all use the controls it
    // creates.
    buildForm();
    wire();
    // A table that cannot be read leaves its list empty; the dialog stays usable.
    guarded([this] { FormCreate(); });
    // Runs after FormCreate so the offers follow the ids actually loaded, including lists left
    // empty by a failed read.
    updateOffers();
}

TFFilterVB::~TFFilterVB() = default;

void TFFilterVB::buildForm()
{
    auto *titleBox = make<QGroupBox>(this, "GroupBox4", QStringLiteral("Bericht-Titel"));
    Titel = make<Edit>(titleBox, "Titel");
    (new QVBoxLayout(titleBox))->addWidget(Titel);

    Button1 = makeOkButton(this, "Button1", QStringLiteral("&OK"));
    Button2 = makeCancelButton(this, "Button2", QStringLiteral("Abbruch"));

    auto *mittel = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Betriebsmittel"));
    Balle = make<RadioButton>(mittel, "Balle", QStringLiteral("alle Betriebsmittel"));
    Bein = make<RadioButton>(mittel, "Bein", QStringLiteral("ein Betriebsmittel"));
    Mittelbox = make<ComboBox>(mittel, "Mittelbox");
    Mittelbox->setStyle(ComboStyle::DropDownList);
    Balle->setChecked(true);
    Mittelbox->setEnabled(false);
    auto *ml = new QVBoxLayout(mittel);
    ml->addWidget(Balle);
    ml->addWidget(Bein);
    ml->addWidget(Mittelbox);

    auto *fahr = make<QGroupBox>(this, "GroupBox2", QStringLiteral("Fahrzeuge"));
    faktiv = make<RadioButton>(fahr, "faktiv", QStringLiteral("alle aktiven Fahrzeuge"));
    Falle = make<RadioButton>(fahr, "Falle", QStringLiteral("alle Fahrzeuge"));
    Fein = make<RadioButton>(fahr, "Fein", QStringLiteral("ein Fahrzeug"));
    Fahrbox = make<ComboBox>(fahr, "Fahrbox");
    Fahrbox->setStyle(ComboStyle::DropDownList);
    faktiv->setChecked(true);
    Fahrbox->setEnabled(false);
    auto *fl = new QVBoxLayout(fahr);
    fl->addWidget(faktiv);
    fl->addWidget(Falle);
    fl->addWidget(Fein);
    fl->addWidget(Fahrbox);

    auto *zeit = make<QGroupBox>(this, "GroupBox3", QStringLiteral("Zeitraum"));
    dball = make<RadioButton>(zeit, "dball", QStringLiteral("Alle Daten"));
    dbvb = make<RadioButton>(zeit, "dbvb", QStringLiteral("bestimmter Zeitraum"));
    von = make<DateTimePicker>(zeit, "von");
    bis = make<DateTimePicker>(zeit, "bis");
    dbjahr = make<RadioButton>(zeit, "dbjahr", QStringLiteral("ein Jahr"));
    jahr = make<Edit>(zeit, "jahr");
    // FormCreate later moves the arrows to today's year.
    jahr->setText(QStringLiteral("1990"));
    UpDown1 = make<UpDown>(zeit, "UpDown1");
    // Wrap off: the arrows stop at 1990 and 2035 instead of jumping to the other end.
    UpDown1->setRange(1990, 2035);
    UpDown1->setThousands(false);
    UpDown1->setWrap(false);
    UpDown1->setAssociate(jahr);
    dball->setChecked(true);
    von->setEnabled(false);
    bis->setEnabled(false);
    jahr->setEnabled(false);
    auto *zl = new QGridLayout(zeit);
    zl->addWidget(dball, 0, 0, 1, 3);
    zl->addWidget(dbvb, 1, 0, 1, 3);
    zl->addWidget(make<QLabel>(zeit, "Label1", QStringLiteral("von:")), 2, 0);
    zl->addWidget(von, 2, 1, 1, 2);
    zl->addWidget(make<QLabel>(zeit, "Label2", QStringLiteral("bis:")), 3, 0);
    zl->addWidget(bis, 3, 1, 1, 2);
    zl->addWidget(dbjahr, 4, 0, 1, 3);
    zl->addWidget(jahr, 5, 1);
    zl->addWidget(UpDown1, 5, 2);

    Btyp = make<RadioGroup>(this, "Btyp", QStringLiteral("Berichttyp"),
                            QStringList{QStringLiteral("Täglich"), QStringLiteral("Monatlich"),
                                        QStringLiteral("Durchschnitt")});
    Btyp->setItemIndex(0);
    Ziel = make<RadioGroup>(this, "Ziel", QString(), QStringList{QStringLiteral("Vorschau"), QStringLiteral("Drucker")});
    Ziel->setItemIndex(0);

    auto *grid = new QGridLayout(this);
    grid->addWidget(titleBox, 0, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->addWidget(mittel, 1, 0);
    grid->addWidget(fahr, 1, 1);
    grid->addWidget(zeit, 2, 0, 2, 1);
    grid->addWidget(Btyp, 2, 1);
    grid->addWidget(Ziel, 3, 1);

    adjustSize();
    centreOnScreen(this);
}

void TFFilterVB::wire()
{
    on(this, &Dialog::OnShow, this, &TFFilterVB::FormShow);
    on(Btyp, &RadioGroup::OnClick, this, &TFFilterVB::BtypClick);
    on(Bein, &RadioButton::OnClick, this, &TFFilterVB::BeinClick);
    on(Balle, &RadioButton::OnClick, this, &TFFilterVB::BalleClick);
    on(Mittelbox, &ComboBox::OnChange, this, &TFFilterVB::MittelboxChange);
    on(Fein, &RadioButton::OnClick, this, &TFFilterVB::FeinClick);
    on(Falle, &RadioButton::OnClick, this, &TFFilterVB::FalleClick);
    on(Fahrbox, &ComboBox::OnChange, this, &TFFilterVB::FahrboxChange);
    on(dball, &RadioButton::OnClick, this, &TFFilterVB::dballClick);
    on(dbvb, &RadioButton::OnClick, this, &TFFilterVB::dbvbClick);
    on(dbjahr, &RadioButton::OnClick, this, &TFFilterVB::dbjahrClick);
    on(jahr, &Edit::OnChange, this, &TFFilterVB::jahrChange);
    on(Button1, &Button::OnClick, this, &TFFilterVB::Button1Click);
}

void TFFilterVB::FormCreate()
{
    // Every vehicle, active or not, and the consumables, in the tables' order; each entry
    // remembers its row's id.
    QStringList names;
    // Fahrbox entries and m_fahrIds are appended together and only for non-empty names, so entry i
    // has its id at m_fahrIds[i].
    Fahrzeuge->Open();
    for (Fahrzeuge->First(); !Fahrzeuge->Eof(); Fahrzeuge->Next()) {
        const QString name = Fahrzeuge->FieldByName(QStringLiteral("Fahrzeug"))->AsString();
        if (!name.isEmpty()) {
            names << name;
            m_fahrIds << Fahrzeuge->FieldByName(QStringLiteral("Id"))->AsInteger();
        }
    }
    Fahrzeuge->Close();
    Fahrbox->setItems(names);
    names.clear();
    Bmittel->Open();
    for (Bmittel->First(); !Bmittel->Eof(); Bmittel->Next()) {
        const QString name = Bmittel->FieldByName(QStringLiteral("Verbrauch"))->AsString();
        if (!name.isEmpty()) {
            names << name;
            m_mittelIds << Bmittel->FieldByName(QStringLiteral("Id"))->AsInteger();
        }
    }
    Bmittel->Close();
    Mittelbox->setItems(names);
    const QDate today = platform::sys::Clock::today();
    von->setDate(today);
    bis->setDate(today);
    UpDown1->setPosition(today.year());
}

void TFFilterVB::updateOffers()
{
    // Choices that would compose no valid filter are not offered.
    const bool mittel = !m_mittelIds.isEmpty();
    const bool fahr = !m_fahrIds.isEmpty();
    Bein->setEnabled(mittel);
    Fein->setEnabled(fahr);
    // In BtypClick, Monatlich checks Bein and Durchschnitt checks both Bein and Fein, so each
    // needs a loaded entry in the lists it forces.
    Btyp->Buttons(1)->setEnabled(mittel);
    Btyp->Buttons(2)->setEnabled(mittel && fahr);
}

void TFFilterVB::FormShow()
{
    // Because the dialog is kept, a Durchschnitt choice from the last use still stands when the
    // dialog is shown again, and its title is restored here.
    if (Btyp->ItemIndex() == 2)
        Titel->setText(QStringLiteral("Durchschnittsverbrauch"));
}

void TFFilterVB::BtypClick()
{
    // Each report type leaves enabled only the choices it can use. Täglich re-enables the period
    // and the all-choices. Monatlich fixes the period to one year and one consumable. Durchschnitt
    // fixes one consumable and one vehicle but allows any period.
    switch (Btyp->ItemIndex()) {
    case 0:
        dbvb->setEnabled(true);
        dball->setEnabled(true);
        Balle->setEnabled(true);
        Falle->setEnabled(true);
        faktiv->setEnabled(true);
        break;
    case 1:
        // Monatlich has no range or all-dates choice: the year field is enabled and dbjahr
        // checked, so OK sees Zeitraum::Jahr and uses the dates the year field last set.
        von->setEnabled(false);
        bis->setEnabled(false);
        jahr->setEnabled(true);
        dbvb->setEnabled(false);
        dball->setEnabled(false);
        Bein->setChecked(true);
        Balle->setEnabled(false);
        Falle->setEnabled(true);
        faktiv->setEnabled(true);
        dbjahr->setChecked(true);
        break;
    case 2:
        dbvb->setEnabled(true);
        dball->setEnabled(true);
        Balle->setEnabled(false);
        Falle->setEnabled(false);
        // The average report filters its records by one vehicle's id only.
        faktiv->setEnabled(false);
        Bein->setChecked(true);
        Fein->setChecked(true);
        Titel->setText(QStringLiteral("Durchschnittsverbrauch"));
        break;
    default:
        break;
    }
}

void TFFilterVB::BeinClick()
{
    Mittelbox->setEnabled(true);
    // The first entry is selected and its id read at once, so VerbrauchsId names the first
    // consumable as soon as Bein is chosen.
    Mittelbox->setItemIndex(0);
    MittelboxChange();
}

void TFFilterVB::BalleClick()
{
    Mittelbox->setEnabled(false);
}

void TFFilterVB::MittelboxChange()
{
    const int i = Mittelbox->ItemIndex();
    // The bound check skips index -1 (no selection) and any index past the id list; VerbrauchsId
    // then keeps its earlier value.
    if (i >= 0 && i < m_mittelIds.size())
        VerbrauchsId = QString::number(m_mittelIds[i]);
}

void TFFilterVB::FeinClick()
{
    Fahrbox->setEnabled(true);
    Fahrbox->setItemIndex(0);
    FahrboxChange();
}

void TFFilterVB::FalleClick()
{
    Fahrbox->setEnabled(false);
}

void TFFilterVB::FahrboxChange()
{
    const int i = Fahrbox->ItemIndex();
    // Same check as MittelboxChange; FahrzeugAuswahlId feeds the "id = " clause of
    // ComposeVerbrauchFilter.
    if (i >= 0 && i < m_fahrIds.size())
        FahrzeugAuswahlId = QString::number(m_fahrIds[i]);
}

void TFFilterVB::dballClick()
{
    von->setEnabled(false);
    bis->setEnabled(false);
    jahr->setEnabled(false);
}

void TFFilterVB::dbvbClick()
{
    von->setEnabled(true);
    bis->setEnabled(true);
    jahr->setEnabled(false);
}

void TFFilterVB::dbjahrClick()
{
    von->setEnabled(false);
    bis->setEnabled(false);
    jahr->setEnabled(true);
    // Called directly so von and bis take the year already in the field, without waiting for an
    // edit.
    jahrChange();
}

void TFFilterVB::jahrChange()
{
    // A text that makes no date fails here; the pickers keep their dates.
    const QDate first = platform::sys::StrToDate(QStringLiteral("01.01.") + jahr->Text());
    const QDate last = platform::sys::StrToDate(QStringLiteral("31.12.") + jahr->Text());
    von->setDate(first);
    bis->setDate(last);
}

void TFFilterVB::Button1Click()
{
    VerbrauchAuswahl a;
    a.mittel = Bein->Checked() ? VerbrauchAuswahl::Mittel::Ein : VerbrauchAuswahl::Mittel::Alle;
    // Fein wins over faktiv; if neither is checked the choice counts as Alle.
    a.fahrzeuge = Fein->Checked()    ? VerbrauchAuswahl::Fahrzeuge::Ein
                  : faktiv->Checked() ? VerbrauchAuswahl::Fahrzeuge::Aktiv
                                      : VerbrauchAuswahl::Fahrzeuge::Alle;
    // Neither dball nor dbvb means dbjahr, which is reported as Jahr.
    a.zeitraum = dball->Checked()  ? VerbrauchAuswahl::Zeitraum::Alle
                 : dbvb->Checked() ? VerbrauchAuswahl::Zeitraum::Bereich
                                   : VerbrauchAuswahl::Zeitraum::Jahr;
    a.durchschnitt = Btyp->ItemIndex() == 2;
    a.verbrauchsId = VerbrauchsId;
    a.fahrzeugAuswahlId = FahrzeugAuswahlId;
    a.von = von->Date();
    a.bis = bis->Date();
    // The list text, not the id, becomes FahrzeugName for the average report.
    a.fahrbox = Fahrbox->Text();
    const VerbrauchFilterTexte r = ComposeVerbrauchFilter(a);
    ZeitraumText = r.ZeitraumText;
    VerbrauchFilter = r.VerbrauchFilter;
    FahrzeugFilter = r.FahrzeugFilter;
    FahrzeugName = r.FahrzeugName;
    // Example: the title "Durchschnittsverbrauch" with consumable entry X becomes
    // "Durchschnittsverbrauch (X)".
    if (a.mittel == VerbrauchAuswahl::Mittel::Ein)
        Titel->setText(Titel->Text() + QStringLiteral(" (") + Mittelbox->Text() + QStringLiteral(")"));
}

} // namespace velmora
