/*
 * Builds the shared parts of the report forms. A hidden form owns one report made by NewReport,
 * and small helpers place preset title, label, date and page-number items on a band.
 * PreviewOrPrint ends a report dialog. Each helper creates its item with the band as parent and
 * returns it, so the caller can change further settings.
 */
#include "common/ReportForm.h"

#include "common/Report.h"
#include "platform/ui/kit.h"

namespace common {

using namespace platform::report;

QFont Arial(int points, bool bold, bool italic, bool underline)
{
    return reportFont(QStringLiteral("Arial"), points, bold, italic, underline);
}

QFont TimesNewRoman(int points, bool bold, bool italic, bool underline)
{
    return reportFont(QStringLiteral("Times New Roman"), points, bold, italic, underline);
}

ReportForm::ReportForm(QWidget *owner, const char *name, const PageSetup &page, const QFont &font, bool printIfEmpty,
                       platform::db::DataSet *dataSet)
    : platform::ui::Form(owner)
{
    platform::ui::named(this, name);
    // The form only carries the report, so it starts hidden.
    setVisible(false);
    // The report gets this form as its parent and the fixed object name "Bericht", whatever name
    // the form itself has.
    Bericht = NewReport(this, QStringLiteral("Bericht"), page, font, printIfEmpty, dataSet);
}

ReportForm::~ReportForm()
{
    // The report is freed here, before the base form's destructor runs.
    delete Bericht;
}

Report *NewReport(QObject *form, const QString &name, const PageSetup &page, const QFont &font, bool printIfEmpty,
                  platform::db::DataSet *dataSet)
{
    auto *report = new Report(form, name);
    report->Page() = page;
    report->setFont(font);
    report->setPrintIfEmpty(printIfEmpty);
    report->setDataSet(dataSet);
    // The lambda keeps the raw report pointer, so the preview event is valid only as long as the
    // report itself.
    report->OnPreview = [report] { PreviewBinding(report); };
    return report;
}

SysData *TitleText(Band *band, const QString &name, const QRectF &bounds, const QFont &font)
{
    auto *title = new SysData(band, name, SysDataKind::ReportTitle, bounds);
    title->setFont(font);
    title->setAlignment(Qt::AlignHCenter);
    title->setAlignToBand(true);
    return title;
}

Label *CentredLabel(Band *band, const QString &name, const QString &caption, const QRectF &bounds, const QFont &font)
{
    auto *label = new Label(band, name, caption, bounds);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setAlignToBand(true);
    return label;
}

SysData *DateText(Band *band, const QString &name, const QRectF &bounds, const QFont &font)
{
    auto *date = new SysData(band, name, SysDataKind::Date, bounds);
    date->setFont(font);
    date->setAlignment(Qt::AlignRight);
    return date;
}

SysData *PageNumberText(Band *band, const QString &name, const QRectF &bounds, const QString &prefix,
                        const QFont &font)
{
    auto *page = new SysData(band, name, SysDataKind::PageNumber, bounds);
    page->setText(prefix);
    page->setFont(font);
    page->setAlignment(Qt::AlignRight);
    return page;
}

void PreviewOrPrint(Report *report, bool print)
{
    // Without print, the preview opens. With print, the printer set-up is shown first and Print
    // runs only when PrinterSetup returns true, so a cancelled set-up prints nothing.
    if (!print)
        report->Preview();
    else if (report->PrinterSetup())
        report->Print();
}

} // namespace common
