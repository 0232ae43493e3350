#pragma once
// TBeZEB: the profit report form. One line per job with the customer's and the contractor's
// amounts and the profit, the sums of the money columns at the end, page numbers below.

#include "common/ReportForm.h"

namespace kontira {

class TBeZEB : public common::ReportForm
{
    Q_OBJECT
public:
    explicit TBeZEB(QWidget *owner = nullptr);

    platform::report::Band *PageHeaderBand1;
    platform::report::SysData *Titel;
    platform::report::Label *Zeitraum;
    platform::report::Band *DetailBand1;
    platform::report::Band *SummaryBand1;
    platform::report::Band *PageFooterBand1;
    platform::report::SysData *Seite;

private:
    void buildReport();
};

} // namespace kontira
