#pragma once
// TBe_Verbrauchmon: the monthly consumption report. Per vehicle a grid of the twelve months with
// the sums of hours, litres, litres per hour and cost.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/ui/mdi.h"

#include <QPointer>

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

class TBe_Verbrauchmon : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TBe_Verbrauchmon(QWidget *owner = nullptr);
    ~TBe_Verbrauchmon() override;

    platform::db::Table *MasterTable;
    platform::db::DataSource *MasterDS;
    platform::db::Table *DetailTable;
    platform::db::Table *Typ;

    platform::report::Report *Bericht;
    platform::report::Label *Zeitraum;
    platform::report::Band *DetailBand1;
    // The value cells, row by row: Stunden, Menge, Verbrauch, Preis, each January to December.
    QList<platform::report::Label *> Zellen;

    void FormCreate();
    void DetailTableCalcFields(platform::db::DataSet &dataSet);
    void DetailBand1BeforePrint(bool &PrintBand);
    void BerichtPreview();

private:
    void buildReport();
};

extern QPointer<TBe_Verbrauchmon> Be_Verbrauchmon;

} // namespace velmora
