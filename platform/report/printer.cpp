/*
 * Routes printing through a replaceable PrinterService and holds the printer object that collects
 * prepared pages. Layout fills a ReportPrinter through beginPreparation, addPage, pageFinished and
 * finishPreparation, which emit PageAvailable and ProgressUpdate. The printer also counts attached
 * previews and emits PreviewClosed when the last one leaves. Print turns the chosen printer index
 * into a name and hands the pages and settings to the service in force: an installed service
 * first, then a default one, then the system service drawing through QPrinter.
 */
#include "printer.h"

#include "render.h"
#include "report.h"

#include "platform/sys/errors.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

namespace {

// The system's printers through QPrinter.
class SystemPrinterService : public PrinterService
{
public:
    QStringList printers() override { return QPrinterInfo::availablePrinterNames(); }

    void print(const PageList &pages, const PrintJob &job) override
    {
        // Nothing is printed for an empty range, for example with no pages or with a first page
        // past the last.
        const auto [first, last] = pageRange(pages, job.settings);
        if (first > last)
            return;
        const PrinterSettings &s = job.settings;
        QPrinterInfo info = job.printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                      : QPrinterInfo::printerInfo(job.printerName);
        // A missing printer is only an error when no output file is set; with a file name the
        // output goes to that file.
        if (info.isNull() && s.OutputFileName.isEmpty())
            throw sys::Exception(QStringLiteral("Es ist kein Drucker installiert."));
        QPrinter printer(info, QPrinter::HighResolution);
        if (!s.OutputFileName.isEmpty())
            printer.setOutputFileName(s.OutputFileName);
        printer.setDocName(job.title);
        // Full page mode puts the origin at the paper's corner, matching page coordinates measured
        // from the top left.
        printer.setFullPage(true);
        printer.setPageLayout(pageLayoutOf(pages));
        printer.setCopyCount(std::max(1, s.Copies));
        printer.setCollateCopies(s.Collate);
        printer.setDuplex(s.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        printer.setColorMode(s.Color ? QPrinter::Color : QPrinter::GrayScale);
        // Zero or negative values keep the printer's own paper source and resolution.
        if (s.PaperBin > 0)
            printer.setPaperSource(QPrinter::PaperSource(s.PaperBin));
        if (s.PrintQuality > 0)
            printer.setResolution(s.PrintQuality);
        renderPages(printer, pages, first, last);
    }
};

// Not owned; the setters below only store the pointer.
PrinterService *g_service = nullptr;
PrinterService *g_defaultService = nullptr;

} // namespace

PrinterService &printerService()
{
    static SystemPrinterService system;
    if (g_service)
        return *g_service;
    return g_defaultService ? *g_defaultService : system;
}

void setPrinterService(PrinterService *service)
{
    g_service = service;
}

void setDefaultPrinterService(PrinterService *service)
{
    g_defaultService = service;
}

QPair<int, int> pageRange(const PageList &pages, const PrinterSettings &settings)
{
    // Worked example over 5 pages: FirstPage 0 and LastPage 0 give 1..5, and 3 and 9 give 3..5.
    // The first page is not clamped, so FirstPage 7 gives 7..5, an empty range.
    const int first = settings.FirstPage > 0 ? settings.FirstPage : 1;
    int last = settings.LastPage > 0 ? settings.LastPage : pages.count();
    last = std::min(last, pages.count());
    return {first, last};
}

PdfPrinterService::PdfPrinterService(const QString &pdfPath, const QStringList &printerNames)
    : m_path(pdfPath), m_printers(printerNames)
{
}

PdfPrinterService::~PdfPrinterService()
{
    // Uninstalls itself only when it is the installed service.
    if (g_service == this)
        g_service = nullptr;
}

void PdfPrinterService::print(const PageList &pages, const PrintJob &job)
{
    const auto [first, last] = pageRange(pages, job.settings);
    PrintJob done = job;
    // The count is clamped at zero for an empty range such as 7..5.
    done.pagesPrinted = std::max(0, last - first + 1);
    exportPdf(pages, m_path, first, last, job.title);
    m_jobs.append(done);
}

// ---- the printer object ----------------------------------------------------------------------

ReportPrinter::ReportPrinter(Report *report) : m_report(report) {}

ReportPrinter::~ReportPrinter() = default;

QStringList ReportPrinter::Printers() const
{
    return printerService().printers();
}

void ReportPrinter::Print()
{
    PrintJob job;
    const QStringList names = Printers();
    // An index out of range leaves the name empty, which the system service turns into the default
    // printer.
    if (m_settings.PrinterIndex >= 0 && m_settings.PrinterIndex < names.size())
        job.printerName = names[m_settings.PrinterIndex];
    job.settings = m_settings;
    job.title = m_title;
    printerService().print(m_pages, job);
}

bool ReportPrinter::PrintSetup()
{
    return m_report && m_report->PrinterSetup();
}

void ReportPrinter::attachPreview(QRPreview *preview)
{
    if (!m_previews.contains(preview))
        m_previews.append(preview);
}

void ReportPrinter::detachPreview(QRPreview *preview)
{
    // PreviewClosed is emitted only when a removal empties the list; detaching a preview that is
    // not in the list emits nothing.
    if (m_previews.removeAll(preview) > 0 && m_previews.isEmpty())
        emit PreviewClosed();
}

void ReportPrinter::beginPreparation(const QString &title, const PageList &emptyList)
{
    // The empty list supplies the paper size and orientation; any pages it carries are dropped.
    m_pages = emptyList;
    m_pages.pages.clear();
    m_title = title;
    m_complete = false;
    m_progress = 0;
}

Page &ReportPrinter::addPage()
{
    m_pages.pages.append(Page{});
    // The reference stays valid only until the list next grows.
    return m_pages.pages.last();
}

void ReportPrinter::pageFinished(int progress)
{
    m_progress = progress;
    // The preparation counts as complete only when progress is exactly 100.
    m_complete = progress == 100;
    emit PageAvailable(m_pages.count());
    emit ProgressUpdate(progress);
}

void ReportPrinter::finishPreparation()
{
    m_complete = true;
    // ProgressUpdate(100) is sent only if pageFinished has not already reported 100, so it is not
    // repeated.
    if (m_progress != 100) {
        m_progress = 100;
        emit ProgressUpdate(100);
    }
}

} // namespace platform::report
