#pragma once
// TFFilterREP: the option dialog of the repair invoice report and the repair list. Turns the
// choices into a filter for the invoices, a period label and a vehicle label. Created at start-up
// and kept for the run, so each use starts from the last one's choices.

#include "velmora/Filterdialog.h"

#include <QPointer>
#include <QString>

namespace platform::report {
class Label;
class Report;
} // namespace platform::report

namespace velmora {

class TFFilterREP : public TFilterDialog
{
    Q_OBJECT
public:
    explicit TFFilterREP(QWidget *owner = nullptr);

    // Results, final when the dialog closes with OK.
    QString FahrzeugAuswahlId;
    QString FahrzeugText;
    QString ZeitraumText;
    QString ReparaturFilter;

    platform::ui::UpDown *UpDown1 = nullptr;
    platform::ui::RadioButton *Falle = nullptr; // "alle Fahrzeuge"
    platform::ui::RadioButton *Fein = nullptr;  // "ein Fahrzeug"
    platform::ui::ComboBox *Fahrbox = nullptr;
    platform::db::Table *Fahrzeuge = nullptr;

    void FormCreate();
    void FalleClick();
    void FeinClick();
    void FahrboxChange();
    void Button1Click();
};

extern QPointer<TFFilterREP> FFilterREP;

// The first steps of the repair report launchers: the title "Bericht über Reparaturen", then
// FFilterREP shown modally; false after Cancel.
bool ReparaturDialogZeigen();
// The rest: the invoices filtered by the dialog's results, the report title, the period and
// vehicle labels, then the preview or the print its "Ziel" asks for.
void ReparaturBerichtFuellen(platform::db::Table *reparaturen, platform::report::Report *bericht,
                             platform::report::Label *zeitraum, platform::report::Label *fahrzeug);

} // namespace velmora
