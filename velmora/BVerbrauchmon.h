#pragma once
// TBe_Verbrauchmon: the monthly consumption report. Per vehicle a grid of the twelve months with
// the sums of hours, litres, litres per hour and cost.

#include "velmora/Berichtsform.h"

#include <array>

namespace velmora {

// One vehicle's grid: hours, litres, litres per hour and cost of the months 1 to 12 (index 0-11).
struct MonatsWerte
{
    std::array<double, 12> stunden{};
    std::array<double, 12> menge{};
    std::array<double, 12> verbrauch{};
    std::array<double, 12> preis{};
};

// The texts of the 48 cells, row by row ("15.00 h", "90.00 L", "6.00 L / h", "60.00 €").
QStringList MonatsZellen(const MonatsWerte &werte);

class TBe_Verbrauchmon : public TVerbrauchBericht
{
    Q_OBJECT
public:
    explicit TBe_Verbrauchmon(QWidget *owner = nullptr);

    platform::report::Label *Zeitraum;
    platform::report::Band *DetailBand1;
    // The value cells, row by row: Stunden, Menge, Verbrauch, Preis, each January to December.
    QList<platform::report::Label *> Zellen;

    void DetailTableCalcFields(platform::db::DataSet &dataSet) override;
    void DetailBand1BeforePrint(bool &PrintBand);

private:
    void buildReport();
};

extern QPointer<TBe_Verbrauchmon> Be_Verbrauchmon;

} // namespace velmora
