#pragma once
// TBe_Verbrauch: the daily consumption report. Every record per vehicle, in two columns with each
// vehicle beginning a new column, a heading at each change of consumable, totals at the end.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/ui/mdi.h"

#include <QPointer>

namespace velmora {

class TBe_Verbrauch : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TBe_Verbrauch(QWidget *owner = nullptr);
    ~TBe_Verbrauch() override;

    platform::db::Table *MasterTable;
    platform::db::DataSource *MasterDS;
    platform::db::Table *DetailTable;
    platform::db::Table *Typ;

    platform::report::Report *Bericht;
    platform::report::Label *Zeitraum;
    platform::report::Band *group;
    platform::report::DBText *Preis;    // the line's Gesamtpreis
    platform::report::Expr *SumPreis;

    void FormCreate();
    void DetailTableCalcFields(platform::db::DataSet &dataSet);
    void BerichtPreview();

private:
    void buildReport();
};

extern QPointer<TBe_Verbrauch> Be_Verbrauch;

} // namespace velmora
