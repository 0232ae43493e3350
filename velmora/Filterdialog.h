#pragma once
// TFilterDialog: what the repair report option dialogs share: the report title, the output
// ("Ziel"), the period with its year field and arrows (and, where offered, the month box), the
// vehicle group that each dialog fills with its own choices, and "&OK" / "Abbruch".

#include "platform/ui/dialog.h"

#include <QString>

class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace platform::db {
class Table;
}

namespace platform::ui {
class Button;
class ComboBox;
class DateTimePicker;
class Edit;
class RadioButton;
class RadioGroup;
class StatusBar;
class UpDown;
} // namespace platform::ui

namespace velmora {

class TFilterDialog : public platform::ui::Dialog
{
    Q_OBJECT
public:
    QGroupBox *GroupBox1 = nullptr; // "Bericht-Titel"
    platform::ui::Edit *Titel = nullptr;
    platform::ui::RadioGroup *Ziel = nullptr;
    QGroupBox *GroupBox2 = nullptr; // "Zeitraum"
    platform::ui::RadioButton *dball = nullptr;
    platform::ui::RadioButton *dbvb = nullptr;
    platform::ui::RadioButton *dbjahr = nullptr; // "ein Jahr", where offered
    platform::ui::DateTimePicker *von = nullptr;
    platform::ui::DateTimePicker *bis = nullptr;
    platform::ui::Edit *jahr = nullptr;
    platform::ui::ComboBox *Monatsbox = nullptr; // where offered
    QGroupBox *GroupBox3 = nullptr; // "Fahrzeuge"
    platform::ui::Button *Button1 = nullptr; // "&OK"
    platform::ui::Button *Button2 = nullptr; // "Abbruch"
    platform::ui::StatusBar *StatusBar1 = nullptr; // where offered

    // The year arrows beside jahr (UpDown1 or jupdown).
    platform::ui::UpDown *yearArrows() const { return m_arrows; }

    virtual void dballClick();
    virtual void dbvbClick();
    // von and bis on the whole year of jahr's text, then "bestimmter Zeitraum".
    virtual void jahrChange();
    // The chosen month of the arrows' year, "bestimmter Zeitraum".
    void MonatsboxChange();

protected:
    struct Design
    {
        const char *name;
        QString caption;
        const char *arrowsName;
        bool monthBox;
        bool yearChoice;
        bool statusBar;
    };
    TFilterDialog(QWidget *owner, const Design &design);

    // A choice of the vehicle group, below those already there.
    platform::ui::RadioButton *addVehicleChoice(const char *name, const QString &caption);
    // Below the choices the list "Fahrbox", disabled until one vehicle is chosen, and the
    // vehicle table "Fahrzeuge" that fills it.
    struct VehicleList
    {
        platform::ui::ComboBox *box;
        platform::db::Table *vehicles;
    };
    VehicleList addVehicleList();
    // Sets the year arrows to the current year (which writes it into jahr).
    void setCurrentYear();
    // Walks the vehicle table from its first record and appends every non-empty name; with ids,
    // each entry carries its vehicle's Id. The table is open only meanwhile.
    static void FillVehicles(platform::db::Table *fahrzeuge, platform::ui::ComboBox *box, bool withIds);
    // Centres the dialog on the screen.
    void centre();

private:
    platform::ui::UpDown *m_arrows = nullptr;
    QVBoxLayout *m_vehicles = nullptr;
};

} // namespace velmora
