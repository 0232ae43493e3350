#pragma once
// TFFilterVB: "Bericht erstellen", the options of the consumption reports. Created once at start
// and kept, so it shows the last choices; OK composes the filters and labels the launcher reads.

#include "platform/db/table.h"
#include "platform/ui/dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace platform::ui {
class Button;
class ComboBox;
class DateTimePicker;
class Edit;
class RadioButton;
class RadioGroup;
class UpDown;
}

namespace velmora {

// What the dialog's choices compose (computed by OK).
struct VerbrauchAuswahl
{
    enum class Mittel { Alle, Ein };
    enum class Fahrzeuge { Aktiv, Alle, Ein };
    enum class Zeitraum { Alle, Bereich, Jahr };
    Mittel mittel = Mittel::Alle;
    Fahrzeuge fahrzeuge = Fahrzeuge::Aktiv;
    Zeitraum zeitraum = Zeitraum::Alle;
    bool durchschnitt = false;
    QString verbrauchsId;
    QString fahrzeugAuswahlId;
    QDate von;
    QDate bis;
    QString fahrbox; // the vehicle's name
};

struct VerbrauchFilterTexte
{
    QString ZeitraumText;
    QString VerbrauchFilter;
    QString FahrzeugFilter;
    QString FahrzeugName;
};

// The result fields of the choices.
VerbrauchFilterTexte ComposeVerbrauchFilter(const VerbrauchAuswahl &a);

class TFFilterVB : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFFilterVB(QWidget *owner = nullptr);
    ~TFFilterVB() override;

    platform::ui::Edit *Titel;
    platform::ui::Button *Button1; // "&OK"
    platform::ui::Button *Button2; // "Abbruch"
    platform::ui::RadioButton *Balle;
    platform::ui::RadioButton *Bein;
    platform::ui::ComboBox *Mittelbox;
    platform::ui::RadioButton *faktiv;
    platform::ui::RadioButton *Falle;
    platform::ui::RadioButton *Fein;
    platform::ui::ComboBox *Fahrbox;
    platform::ui::RadioButton *dball;
    platform::ui::RadioButton *dbvb;
    platform::ui::DateTimePicker *von;
    platform::ui::DateTimePicker *bis;
    platform::ui::RadioButton *dbjahr;
    platform::ui::Edit *jahr;
    platform::ui::UpDown *UpDown1;
    platform::ui::RadioGroup *Btyp; // "Täglich", "Monatlich", "Durchschnitt"
    platform::ui::RadioGroup *Ziel; // "Vorschau", "Drucker"
    platform::db::Table *Bmittel;
    platform::db::Table *Fahrzeuge;

    // Result fields
    QString VerbrauchsId;
    QString FahrzeugAuswahlId;
    QString ZeitraumText;
    QString VerbrauchFilter;
    QString FahrzeugFilter;
    QString FahrzeugName;

    void FormCreate();
    void FormShow();
    void BtypClick();
    void BeinClick();
    void BalleClick();
    void MittelboxChange();
    void FeinClick();
    void FalleClick();
    void FahrboxChange();
    void dballClick();
    void dbvbClick();
    void dbjahrClick();
    void jahrChange();
    void Button1Click();

private:
    void buildForm();
    void wire();
    void updateOffers();

    // The ids of the list entries, in the lists' order.
    QList<int> m_mittelIds;
    QList<int> m_fahrIds;
};

extern QPointer<TFFilterVB> FFilterVB;

} // namespace velmora
