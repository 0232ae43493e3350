#pragma once
// TBeContainer: the statement form. One section per customer (or, re-bound, per contractor),
// each on a new page with title, period, name and column headings, one line per job, the
// remarks under each job when asked for, and the section's sums.

#include "common/ReportForm.h"

namespace kontira {

class TBeContainer : public common::ReportForm
{
    Q_OBJECT
public:
    explicit TBeContainer(QWidget *owner = nullptr);

    platform::report::Band *Gruppenkopf;
    platform::report::Label *Titel1;
    platform::report::Label *Zeitraum;
    platform::report::DBText *lGruppe;

    platform::report::Band *ChildBand1;

    platform::report::Band *BandDetails;
    platform::report::DBText *lNetto;
    platform::report::DBText *lUezeit;
    platform::report::Expr *lUezeitEUR;
    platform::report::Expr *lGesamt;

    platform::report::Band *BandErweitert;
    platform::report::Label *lBesonderheiten;
    platform::report::DBText *DBbesonderheiten;

    // The group footer of Gruppenkopf, despite its name.
    platform::report::Band *PageFooterBand1;
    platform::report::Expr *SumNetto;
    platform::report::Expr *SumUeberzeit;
    platform::report::Expr *SumUeZeitEUR;
    platform::report::Expr *SumGesamt;

    platform::report::Band *SummaryBand1;
    // A group footer no group uses: never prints.
    platform::report::Band *QRBand1;

private:
    void buildReport();
};

} // namespace kontira
