#pragma once
// TFFilterEteilkat: the option dialog of the parts-by-category report. Computes nothing: its
// launcher reads the controls. Made anew for every report.

#include "velmora/Filterdialog.h"

namespace velmora {

class TFFilterEteilkat : public TFilterDialog
{
    Q_OBJECT
public:
    explicit TFFilterEteilkat(QWidget *owner = nullptr);

    platform::ui::UpDown *jupdown = nullptr;
    platform::ui::RadioButton *faktiv = nullptr; // "alle aktiven Fahrzeuge"
    platform::ui::RadioButton *Falle = nullptr;  // "alle Fahrzeuge"
    platform::ui::RadioButton *Fein = nullptr;   // "ein Fahrzeug"
    platform::ui::ComboBox *Fahrbox = nullptr;
    platform::db::Table *Fahrzeuge = nullptr;

    void FormCreate();
    void dballClick() override;
    void dbvbClick() override;
    void dbjahrClick();
    // von and bis follow the year; the period choice stays.
    void jahrChange() override;
    void FalleClick();
    void FeinClick();
};

} // namespace velmora
