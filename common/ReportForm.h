#pragma once
// What the suite's report forms share: a hidden form, a report whose preview event shows the
// suite's preview window, the standard items of its bands (the title across the page, a centred
// period line, the date, the page number) and the last step of every report dialog, preview or
// print.

#include "platform/report/report.h"
#include "platform/report/textmetrics.h"
#include "platform/ui/mdi.h"

namespace common {

// A report form: a hidden form holding its report "Bericht" (made as NewReport makes it; the
// dataset may be set later) and the datasets it reads. The report lets go of its view of them
// before they go.
class ReportForm : public platform::ui::Form
{
    Q_OBJECT
public:
    ReportForm(QWidget *owner, const char *name, const platform::report::PageSetup &page, const QFont &font,
               bool printIfEmpty, platform::db::DataSet *dataSet = nullptr);
    ~ReportForm() override;

    platform::report::Report *Bericht;
};

// The suite's report fonts.
QFont Arial(int points, bool bold = false, bool italic = false, bool underline = false);
QFont TimesNewRoman(int points, bool bold = false, bool italic = false, bool underline = false);

// A new report of a report form: its page set-up, base font, whether it prints with its main
// dataset empty, and that dataset; its preview event is the preview binding.
platform::report::Report *NewReport(QObject *form, const QString &name, const platform::report::PageSetup &page,
                                    const QFont &font, bool printIfEmpty, platform::db::DataSet *dataSet);

// The report title, centred across its band.
platform::report::SysData *TitleText(platform::report::Band *band, const QString &name, const QRectF &bounds,
                                     const QFont &font);
// A label centred across its band (the period under the title).
platform::report::Label *CentredLabel(platform::report::Band *band, const QString &name, const QString &caption,
                                      const QRectF &bounds, const QFont &font);
// The date of printing, right-aligned.
platform::report::SysData *DateText(platform::report::Band *band, const QString &name, const QRectF &bounds,
                                    const QFont &font);
// The page number after its prefix, right-aligned.
platform::report::SysData *PageNumberText(platform::report::Band *band, const QString &name, const QRectF &bounds,
                                          const QString &prefix, const QFont &font);

// Previews (returns when the preview window is closed) or, with print, shows the printer set-up
// and prints once it is confirmed.
void PreviewOrPrint(platform::report::Report *report, bool print);

} // namespace common
