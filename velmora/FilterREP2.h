#pragma once
// TFFilterREP2: the option dialog of the repair sums. Turns the choices into a filter for the
// vehicles ("aktiv" or none), a filter for the invoices and a period label. Created at start-up
// and kept for the run.

#include "velmora/Filterdialog.h"

#include <QPointer>
#include <QString>

namespace velmora {

class TFFilterREP2 : public TFilterDialog
{
    Q_OBJECT
public:
    explicit TFFilterREP2(QWidget *owner = nullptr);

    // Results, final when the dialog closes with OK.
    QString FahrzeugFilter;
    QString ZeitraumText;
    QString ReparaturFilter;

    platform::ui::UpDown *UpDown1 = nullptr;
    platform::ui::RadioButton *faktiv = nullptr; // "alle aktiven Fahrzeuge"
    platform::ui::RadioButton *Falle = nullptr;  // "alle Fahrzeuge"

    void FormCreate();
    void Button1Click();
};

extern QPointer<TFFilterREP2> FFilterREP2;

} // namespace velmora
