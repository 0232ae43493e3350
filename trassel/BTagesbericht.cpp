/*
 * Builds the daily report's layout in code (a title band, a column header with one label per
 * column, a detail band with one data text per column of the data module's Tagesdaten, and a
 * summary band with a line and the sum of the lateness) and hooks the report's before-print event.
 * Data must already exist when the form is constructed, because the base class and buildReport
 * read Data->Tagesdaten. Printing filters that shared dataset to the statistics rows. Closing the
 * form switches the filtering off again, so any other view of Tagesdaten sees only those rows
 * between a print and the close.
 */
#include "trassel/BTagesbericht.h"

#include "trassel/Daten.h"

namespace trassel {

using namespace platform::report;
using common::Arial;

TBeTag::TBeTag(QWidget *owner)
    : common::ReportForm(owner, "BeTag", {.leftMargin = 15}, Arial(10), true, Data->Tagesdaten)
{
    setCaption(QStringLiteral("Tagesbericht"));
    Bericht->setReportTitle(QStringLiteral("Tagesbericht"));
    buildReport();
}

void TBeTag::buildReport()
{
    platform::db::DataSet *day = Data->Tagesdaten;
    // Left edge and width (mm) of each column; the lateness column is right-aligned in its width.
    struct Column
    {
        const char *field;
        const char *caption;
        double left;
        double width;
    };
    // Each column starts 1 mm after the previous one ends, except Istzeit (which starts 2.5 mm
    // after Sollzeit). The last column ends at 113 + 72 = 185 mm, the same width as the title's
    // rectangle.
    const Column columns[] = {
        {"Datum", "Datum", 0, 18},
        {"Zug", "Zug", 19, 10},
        {"Terminal", "Terminal", 30, 40},
        {"Sollzeit", "Sollzeit", 71, 10},
        {"Istzeit", "Istzeit", 83.5, 9},
        {"Verspaetung", "Verspätung", 93, 19},
        {"Bemerkung", "Bemerkung", 113, 72},
    };

    auto *title = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 12);
    common::TitleText(title, QStringLiteral("QRSysData1"), QRectF(0, 1, 185, 9), Arial(20, true));

    auto *header = new Band(Bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    header->setFont(Arial(9, true));
    auto *detail = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    // Header labels are named "l" plus the field (for example "lDatum"), and detail texts carry
    // the field name itself.
    for (const Column &c : columns) {
        const QString field = QLatin1String(c.field);
        auto *label = new Label(header, QLatin1String("l") + field, QString::fromUtf8(c.caption),
                                QRectF(c.left, 1, c.width, 4.5));
        auto *text = new DBText(detail, field, day, field, QRectF(c.left, 0.5, c.width, 4.5));
        // Verspaetung is a calculated field: header and value are right-aligned so the minutes
        // line up over the sum below.
        if (field == QLatin1String("Verspaetung")) {
            label->setAlignment(Qt::AlignRight);
            text->setAlignment(Qt::AlignRight);
            text->setFixedLine();
        } else if (field == QLatin1String("Terminal")) {
            text->setFixedLine();
        } else if (field == QLatin1String("Bemerkung")) {
            text->setStretching();
        }
    }

    // columns[5] is the Verspaetung entry, so the summary's line and sum follow that column if its
    // position changes.
    const Column &lateness = columns[5];
    auto *summary = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 8);
    // The 12 mm line ends at the column's right edge: left 93 + 19 - 12 = 100, running to 112.
    new Shape(summary, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(lateness.left + lateness.width - 12, 0.5, 12, 1));
    auto *sum = new Expr(summary, QStringLiteral("Summe"), QStringLiteral("sum(verspaetung)"),
                         QRectF(lateness.left, 2, lateness.width, 4.5));
    sum->setFont(Arial(10, true));
    sum->setAlignment(Qt::AlignRight);

    // The hook never changes PrintReport, so printing always goes ahead once the filter is set.
    Bericht->BeforePrint = [this](Report *, bool &PrintReport) { BerichtBeforePrint(PrintReport); };
}

void TBeTag::BerichtBeforePrint(bool &)
{
    // The filter text is set again on every print before filtering is switched on.
    Data->Tagesdaten->SetFilter(QStringLiteral("statistik"));
    Data->Tagesdaten->SetFiltered(true);
}

// Data is a guarded pointer that is null once the data module is gone, so the check keeps closing
// from touching a deleted dataset.
void TBeTag::FormClose()
{
    // The filter text stays; only the filtering ends.
    if (Data)
        Data->Tagesdaten->SetFiltered(false);
}

} // namespace trassel
