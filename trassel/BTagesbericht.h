#pragma once
// TBeTag: the daily report form. Prints the data module's day (Tagesdaten) as the daily timetable
// window last loaded it, only the rows that count for statistics, with the sum of the lateness.

#include "common/ReportForm.h"

namespace trassel {

class TBeTag : public common::ReportForm
{
    Q_OBJECT
public:
    explicit TBeTag(QWidget *owner = nullptr);

    void BerichtBeforePrint(bool &PrintReport);

protected:
    void FormClose() override;

private:
    void buildReport();
};

} // namespace trassel
