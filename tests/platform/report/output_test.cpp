// Rendering into PDF (read back with pdftotext), printing through the printer service, the
// printer set-up dialog and the preview call.
#include "memorydataset.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/textmetrics.h"
#include "support/seams.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::report;
using reporttest::MemoryDataSet;

namespace {

// Runs pdftotext with -layout on the file and writes the text to standard output ("-"), so each
// row's columns stay on one line. If the tool times out after 30 s or exits non-zero, it returns a
// marker carrying the tool's error output. The contains-checks then fail with that message in view
// instead of passing on empty text.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A landscape report over `rows` repair rows, with title, detail, summary and page-footer bands.
// It prints through a PdfPrinterService that offers the printers "Alpha" and "Beta" and writes
// into print.pdf in a temporary folder.
struct Invoices
{
    QTemporaryDir dir;
    // The initialiser uses dir, so dir must be declared before printers.
    PdfPrinterService printers{dir.filePath("print.pdf"), {"Alpha", "Beta"}};
    MemoryDataSet table{"Reparaturen", {"Firma", "Betrag", "Beschreibung"}};
    // Declared last, so it is destroyed first, before the dataset and the printer service it
    // refers to.
    Report bericht;

    explicit Invoices(int rows)
    {
        // Set for the whole process; the destructor sets it back to null, so no later test prints
        // into a destroyed service.
        setPrinterService(&printers);
        // Row i has Betrag i * 10, so 40 rows end with "400,00 €" and sum to 10 * (1 + … + 40) =
        // 8200. With the mask that prints as "8.200,00 €". The non-ASCII letters check that the
        // text survives the round trip through the PDF.
        for (int i = 1; i <= rows; ++i)
            table.addRow({Value(QStringLiteral("Werkstatt Größe %1").arg(i)), Value(i * 10.0),
                          Value(QStringLiteral("Bremsbeläge vorne und hinten erneuert, Scheiben geprüft"))});
        bericht.setDataSet(&table);
        bericht.setReportTitle("Bericht über Reparaturen");
        bericht.Page().orientation = Orientation::Landscape;
        auto *title = new Band(&bericht, BandType::Title, "TitleBand1", 14);
        auto *t = new SysData(title, "QRSysData1", SysDataKind::ReportTitle, {0, 0, 0, 10});
        t->setAlignToBand(true);
        t->setAlignment(Qt::AlignHCenter);
        t->setFont(reportFont("Arial", 20, true));
        auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
        new DBText(detail, "Firma", &table, "Firma", {0, 0, 0, 5});
        auto *betrag = new DBText(detail, "betrag", &table, "Betrag", {80, 0, 40, 5});
        betrag->setAlignment(Qt::AlignRight);
        // German grouping and decimal comma: 1234.5 would show as "1.234,50 €".
        betrag->setMask("#,##0.00 €");
        betrag->setFont(reportFont("Times New Roman", 10));
        auto *text = new DBText(detail, "Beschreibung", &table, "Beschreibung", {130, 0, 40, 5});
        text->setStretching();
        text->setFont(reportFont("Courier New", 9));
        auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 8);
        // Summed over every detail row and printed once, in the summary band after the last row.
        auto *sum = new Expr(summary, "sumbetrag", "sum(Betrag)", {80, 1, 40, 6});
        sum->setAlignment(Qt::AlignRight);
        sum->setMask("#,##0.00 €");
        auto *footer = new Band(&bericht, BandType::PageFooter, "PageFooterBand1", 6);
        auto *page = new SysData(footer, "QRSysData3", SysDataKind::PageNumber, {230, 0, 40, 5});
        page->setText("Seite: ");
    }
    ~Invoices() { setPrinterService(nullptr); }
};

} // namespace

TEST(ReportOutput, PrintedPdfReadsBackWithItsTexts)
{
    Invoices r(40);
    r.bericht.Print();
    ASSERT_EQ(r.printers.jobs().size(), 1);
    const PrintJob &job = r.printers.jobs()[0];
    // An empty name stands for the default printer, since no printer index was set.
    EXPECT_EQ(job.printerName, ""); // no printer chosen: the default one
    EXPECT_EQ(job.title, "Bericht über Reparaturen");
    const int pages = r.bericht.Pages().count();
    // At least two pages are needed for the page-footer and form-feed checks to mean anything.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(job.pagesPrinted, pages);

    const QString text = pdfText(r.printers.pdfPath());
    EXPECT_TRUE(text.contains("Bericht über Reparaturen")) << text.left(400).toStdString();
    // The trailing space tells row 1 apart from rows 10 to 19, whose names only begin with
    // "Werkstatt Größe 1".
    EXPECT_TRUE(text.contains("Werkstatt Größe 1 "));
    EXPECT_TRUE(text.contains("Werkstatt Größe 40"));
    EXPECT_TRUE(text.contains("400,00 €"));
    EXPECT_TRUE(text.contains("8.200,00 €")); // the sum
    EXPECT_TRUE(text.contains("Bremsbeläge"));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite: %1").arg(pages)));
    // pdftotext ends every page with a form feed, so their count is the page count.
    EXPECT_EQ(text.count(u'\f'), pages); // one form feed per page
}

TEST(ReportOutput, PrintsThePageRangeOnTheChosenPrinter)
{
    Invoices r(40);
    // Prepared first, so that a page range refers to pages that exist.
    r.bericht.Prepare();
    ASSERT_GE(r.bericht.Pages().count(), 2);
    ReportPrinter *printer = r.bericht.QRPrinter();
    EXPECT_EQ(printer->Printers(), (QStringList{"Alpha", "Beta"}));
    // Index 1 of the offered list picks "Beta".
    printer->setPrinterIndex(1);
    printer->Settings().FirstPage = 2;
    printer->Settings().LastPage = 2;
    printer->Print();
    ASSERT_EQ(r.printers.jobs().size(), 1);
    EXPECT_EQ(r.printers.jobs()[0].printerName, "Beta");
    EXPECT_EQ(r.printers.jobs()[0].pagesPrinted, 1);
    const QString text = pdfText(r.printers.pdfPath());
    EXPECT_TRUE(text.contains("Seite: 2"));
    EXPECT_FALSE(text.contains("Seite: 1"));
    // The title band appears only on page 1, so its absence shows that page 1 was left out.
    EXPECT_FALSE(text.contains("Bericht über Reparaturen")); // the title is on page 1
}

TEST(ReportOutput, PrinterSetupKeepsChoicesOnlyWhenConfirmed)
{
    Invoices r(3);
    // Chosen up front, so the job printed at the end is expected on "Alpha".
    r.bericht.PrinterSettings().PrinterIndex = 0;
    // The seam hands the next "PrintDialog" to the lambda instead of showing it. The lambda's
    // return value is taken as the dialog's result.
    testsupport::modals().expect(
        [](QDialog *d) {
            qobject_cast<QPrintDialog *>(d)->printer()->setCopyCount(3);
            return int(QDialog::Rejected);
        },
        "PrintDialog");
    EXPECT_FALSE(r.bericht.PrinterSetup());
    EXPECT_EQ(r.bericht.Tag(), 1);
    // The rejected dialog's 3 copies must not leak into the settings.
    EXPECT_EQ(r.bericht.PrinterSettings().Copies, 1);

    testsupport::modals().expect(
        [](QDialog *d) {
            QPrinter *p = qobject_cast<QPrintDialog *>(d)->printer();
            p->setCopyCount(3);
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(1, 1);
            return int(QDialog::Accepted);
        },
        "PrintDialog");
    // Accepted: copies and page range are copied from the dialog's printer into the report's
    // settings, and Tag goes from 1 to 0.
    EXPECT_TRUE(r.bericht.PrinterSetup());
    EXPECT_EQ(r.bericht.Tag(), 0);
    EXPECT_EQ(r.bericht.PrinterSettings().Copies, 3);
    EXPECT_EQ(r.bericht.PrinterSettings().FirstPage, 1);
    EXPECT_EQ(r.bericht.PrinterSettings().LastPage, 1);
    r.bericht.Print();
    ASSERT_EQ(r.printers.jobs().size(), 1);
    EXPECT_EQ(r.printers.jobs()[0].printerName, "Alpha");
    EXPECT_EQ(r.printers.jobs()[0].settings.Copies, 3);
}

// The set-up before printing, when no page is prepared yet, offers every page number; a printer
// chosen to print into a file prints there.
TEST(ReportOutput, PrinterSetupBeforePreparingOffersAllPagesAndPrintsToAFile)
{
    Invoices r(40);
    const QString file = r.dir.filePath("datei.pdf");
    // Captured from the dialog: with no pages prepared yet, it must still offer at least page 3,
    // or the range 2 to 3 could not be chosen.
    int maxPage = 0;
    testsupport::modals().expect(
        [&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            maxPage = dialog->maxPage();
            dialog->printer()->setPrinterName("Beta");
            dialog->printer()->setOutputFileName(file);
            dialog->printer()->setPrintRange(QPrinter::PageRange);
            dialog->printer()->setFromTo(2, 3);
            return int(QDialog::Accepted);
        },
        "PrintDialog");
    ASSERT_TRUE(r.bericht.PrinterSetup());
    EXPECT_GE(maxPage, 3);
    EXPECT_EQ(r.bericht.PrinterSettings().OutputFileName, file);
    EXPECT_EQ(r.bericht.PrinterSettings().FirstPage, 2);
    EXPECT_EQ(r.bericht.PrinterSettings().LastPage, 3);
}

TEST(ReportOutput, PreviewShowsThePreparedPagesAndWaitsForTheHost)
{
    Invoices r(3);
    CallbackPreviewHost host;
    // Installed for this test and removed at 302 before the checks, so no later test reaches this
    // host.
    setPreviewHost(&host);
    QPointer<QWidget> window;
    r.bericht.OnPreview = [&] {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *preview = new QRPreview(window);
        preview->setQRPrinter(r.bericht.QRPrinter());
        window->show();
    };
    int pagesSeen = -1;
    // Runs while the preview is up: 3 rows fit on one page, the preview is attached, and preparing
    // has finished.
    host.onPreview = [&](ReportPrinter &p) {
        pagesSeen = p.PageCount();
        EXPECT_TRUE(p.previewAttached());
        EXPECT_TRUE(p.Complete());
    };
    r.bericht.Preview();
    setPreviewHost(nullptr);
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(pagesSeen, 1);
    // Deletion on close is deferred, so pending deferred deletes are run before the window is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()); // closed by the host after the check
    EXPECT_FALSE(r.bericht.QRPrinter()->previewAttached());

    // Without a preview event nothing waits.
    r.bericht.OnPreview = nullptr;
    // With no OnPreview handler, Preview still prepares the single page, but no host call waits
    // for it.
    r.bericht.Preview();
    EXPECT_EQ(r.bericht.Pages().count(), 1);
}

TEST(ReportOutput, PreviewControlRefusesPagesAndZoomsOutOfRange)
{
    Invoices r(40);
    r.bericht.Prepare();
    QRPreview preview;
    preview.resize(600, 400);
    preview.setQRPrinter(r.bericht.QRPrinter());
    const int pages = r.bericht.Pages().count();
    // An out-of-range page number leaves the page as it was: 0 keeps 1, and pages + 1 keeps the
    // last page.
    preview.setPageNumber(0);
    EXPECT_EQ(preview.PageNumber(), 1);
    preview.setPageNumber(pages);
    EXPECT_EQ(preview.PageNumber(), pages);
    preview.setPageNumber(pages + 1);
    EXPECT_EQ(preview.PageNumber(), pages);
    // Both 1 and 2001 are refused, so the zoom stays at 100; 2000 is still accepted.
    preview.setZoom(1);
    preview.setZoom(2001);
    EXPECT_EQ(preview.Zoom(), 100);
    preview.setZoom(2000);
    EXPECT_EQ(preview.Zoom(), 2000);
    preview.ZoomToFit();
    EXPECT_EQ(preview.zoomState(), ZoomState::ZoomToFit);
    // the whole landscape page fits the viewport
    EXPECT_LE(297 * preview.logicalDpiX() / 25.4 * preview.Zoom() / 100, preview.viewport()->width());
    EXPECT_LE(210 * preview.logicalDpiY() / 25.4 * preview.Zoom() / 100, preview.viewport()->height());
    // Paints the widget once at the fitted zoom.
    preview.grab(); // draws without trouble
}

// At the preview's small zooms the text is drawn as wide as it was measured: a text laid out to
// its width stays inside its rectangle on screen too, so neighbours do not touch.
TEST(ReportOutput, TextIsDrawnAsWideAsItWasMeasured)
{
    PageItem item;
    item.text = QStringLiteral("Weser-Ems Fuhrunternehmen und Containerlogistik GmbH & Co. KG");
    item.lines = QStringList{item.text};
    item.font = reportFont("Arial", 10);
    item.lineHeight = lineHeightMm(item.font);
    // The rectangle is exactly as wide as the measured text, so any extra width when drawing would
    // show past its right edge.
    item.rect = QRectF(2, 2, textWidthMm(item.font, item.text), item.lineHeight);
    Page page;
    page.items.append(item);
    // Half, normal and one-and-a-half screen scale at 96 dpi, then 600 dpi print scale.
    for (const double pixelsPerMm : {96 / 25.4 * 0.5, 96 / 25.4, 96 / 25.4 * 1.5, 600 / 25.4}) {
        SCOPED_TRACE(pixelsPerMm);
        // As wide as the rectangle plus 4 mm, and 10 mm high; the margin lets ink drawn too wide
        // still land in the image.
        QImage image(int((item.rect.right() + 4) * pixelsPerMm), int(10 * pixelsPerMm), QImage::Format_RGB32);
        // Fixes the image's resolution, so the font size in pixels depends only on pixelsPerMm.
        image.setDotsPerMeterX(96 / 0.0254);
        image.setDotsPerMeterY(96 / 0.0254);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderPage(painter, page, pixelsPerMm);
        }
        // Finds the leftmost and rightmost dark pixel (gray below 160). They start out of range,
        // so a blank image leaves right at -1.
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0);
        // Glyph edges may reach a pixel either side of their advance.
        EXPECT_GE(left, item.rect.left() * pixelsPerMm - 2);
        EXPECT_LE(right, item.rect.right() * pixelsPerMm + 2);
        // The ink must reach to within 5 % of the width from the right edge. For a 100 mm text at
        // about 3.78 px/mm, that is no more than about 19 px short.
        EXPECT_GE(right, item.rect.right() * pixelsPerMm - 0.05 * item.rect.width() * pixelsPerMm)
            << "drawn much narrower";
    }
}
