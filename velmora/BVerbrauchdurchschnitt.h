#pragma once
// TBe_VerbrauchDS: the average consumption report. Totals of hours, litres and cost over the
// filtered records, and litres per hour and cost per litre as ratios of those totals.

#include "common/ReportForm.h"
#include "platform/db/table.h"

#include <QPointer>

namespace velmora {

class TBe_VerbrauchDS : public common::ReportForm
{
    Q_OBJECT
public:
    explicit TBe_VerbrauchDS(QWidget *owner = nullptr);

    platform::db::Table *DetailTable;

    platform::report::Label *Zeitraum;
    platform::report::Label *kfz;
    platform::report::Label *sumpreislabel;
    platform::report::Expr *preis;

    void FormCreate();
    void DetailTableCalcFields(platform::db::DataSet &dataSet);

private:
    void buildReport();
};

extern QPointer<TBe_VerbrauchDS> Be_VerbrauchDS;

} // namespace velmora
