#pragma once
// TBeTag: the daily report form. Prints the data module's day (Tagesdaten) as the daily timetable
// window last loaded it, only the rows that count for statistics, with the sum of the lateness.

#include "platform/report/report.h"
#include "platform/ui/mdi.h"

namespace trassel {

class TBeTag : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TBeTag(QWidget *owner = nullptr);
    ~TBeTag() override;

    platform::report::Report *Bericht;

    void BerichtBeforePrint(bool &PrintReport);
    void BerichtPreview();

protected:
    void FormClose() override;

private:
    void buildReport();
};

} // namespace trassel
