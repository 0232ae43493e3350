#pragma once
// TBe_Verbrauch: the daily consumption report. Every record per vehicle, in two columns with each
// vehicle beginning a new column, a heading at each change of consumable, totals at the end.

#include "velmora/Berichtsform.h"

namespace velmora {

class TBe_Verbrauch : public TVerbrauchBericht
{
    Q_OBJECT
public:
    explicit TBe_Verbrauch(QWidget *owner = nullptr);

    platform::report::Label *Zeitraum;
    platform::report::Band *group;
    platform::report::DBText *Preis;    // the line's Gesamtpreis
    platform::report::Expr *SumPreis;

    void FormCreate() override;
    void DetailTableCalcFields(platform::db::DataSet &dataSet) override;

private:
    void buildReport();
};

extern QPointer<TBe_Verbrauch> Be_Verbrauch;

} // namespace velmora
