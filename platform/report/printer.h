#pragma once
// The printer object of a report: it holds the prepared pages, the settings it prints with and
// the preview's bookkeeping; and the printer service that does the printing (a test seam:
// PdfPrinterService prints into a PDF file and records each job).

#include "pages.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace platform::report {

class QRPreview;
class Report;

struct PrinterSettings
{
    int PrinterIndex = -1; // position in the printer list; -1 the system's default printer
    int Copies = 1;
    bool Duplex = false;
    int PrintQuality = 0;  // dpi, 0 the printer's own
    bool Collate = false;
    bool Color = true;
    int PaperBin = 0;      // QPrinter::PaperSource
    int FirstPage = 0;     // 0: from the first page
    int LastPage = 0;      // 0: to the last page
    QString OutputFileName; // the set-up dialog's "print to file"
};

struct PrintJob
{
    QString printerName; // empty: the default printer
    PrinterSettings settings;
    QString title;
    int pagesPrinted = 0;
};

class PrinterService
{
public:
    virtual ~PrinterService() = default;
    // Names of the installed printers.
    virtual QStringList printers() = 0;
    // Prints the pages of the job's range.
    virtual void print(const PageList &pages, const PrintJob &job) = 0;
};

PrinterService &printerService();
// Installs a service (not owned); nullptr returns to the default service.
void setPrinterService(PrinterService *service);
// The service used while none is installed (not owned); nullptr is the system's printers.
// Test programs set one that prints into a file, so no test ever reaches a real printer.
void setDefaultPrinterService(PrinterService *service);

// Prints into one PDF file per job and records the jobs; offers the printer names it is given.
class PdfPrinterService : public PrinterService
{
public:
    explicit PdfPrinterService(const QString &pdfPath, const QStringList &printerNames = {});
    // Uninstalls itself when it is the service in force.
    ~PdfPrinterService() override;
    QStringList printers() override { return m_printers; }
    void print(const PageList &pages, const PrintJob &job) override;

    void setPrinters(const QStringList &names) { m_printers = names; }
    const QList<PrintJob> &jobs() const { return m_jobs; }
    const QString &pdfPath() const { return m_path; }

private:
    QString m_path;
    QStringList m_printers;
    QList<PrintJob> m_jobs;
};

// The pages of [first, last] (1-based, 0 meaning open) that exist.
QPair<int, int> pageRange(const PageList &pages, const PrinterSettings &settings);

class ReportPrinter : public QObject
{
    Q_OBJECT
public:
    explicit ReportPrinter(Report *report);
    ~ReportPrinter() override;

    Report *report() const { return m_report; }

    const PageList &Pages() const { return m_pages; }
    // Pages prepared so far.
    int PageCount() const { return m_pages.count(); }
    bool Complete() const { return m_complete; }
    int Progress() const { return m_progress; }
    // The report's title (set when preparation starts).
    const QString &Title() const { return m_title; }

    PrinterSettings &Settings() { return m_settings; }
    int PrinterIndex() const { return m_settings.PrinterIndex; }
    void setPrinterIndex(int index) { m_settings.PrinterIndex = index; }
    // The installed printers as the printer service lists them.
    QStringList Printers() const;

    // Prints the prepared pages on the printer of Settings().
    void Print();
    // The print-setup event: the report's printer set-up dialog. True when it was confirmed.
    bool PrintSetup();

    // The preview controls showing these pages; the report's preview waits until none is left.
    void attachPreview(QRPreview *preview);
    void detachPreview(QRPreview *preview);
    bool previewAttached() const { return !m_previews.isEmpty(); }
    QList<QRPreview *> previews() const { return m_previews; }

    // Used by the report while it prepares the pages.
    void beginPreparation(const QString &title, const PageList &emptyList);
    Page &addPage();
    Page &lastPage() { return m_pages.pages.last(); }
    void pageFinished(int progress);
    void finishPreparation();

signals:
    void PageAvailable(int pageCount);
    void ProgressUpdate(int percent);
    void PreviewClosed();

private:
    Report *m_report;
    PageList m_pages;
    QString m_title;
    bool m_complete = false;
    int m_progress = 0;
    PrinterSettings m_settings;
    QList<QRPreview *> m_previews;
};

} // namespace platform::report
