// The report's printer set-up: QPrintDialog, run through the modal runner.

#include "printfile.h"
#include "render.h"
#include "report.h"

#include "platform/ui/modal.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::report {

bool Report::PrinterSetup()
{
    platform::report::PrinterSettings &s = m_settings;
    const QStringList names = printerService().printers();

    QPrinter printer(QPrinter::HighResolution);
    // The file field shows the file this report was printed into, or a name after its title; a
    // printer chosen since is set after the name (it keeps the name but is the one selected).
    if (!s.OutputFileName.isEmpty()) {
        printer.setOutputFileName(s.OutputFileName);
    } else {
        printer.setOutputFileName(printFileProposal(m_title));
        if (s.PrinterIndex >= 0 && s.PrinterIndex < names.size())
            printer.setPrinterName(names[s.PrinterIndex]);
    }
    printer.setCopyCount(std::max(1, s.Copies));
    printer.setCollateCopies(s.Collate);
    printer.setDuplex(s.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setColorMode(s.Color ? QPrinter::Color : QPrinter::GrayScale);
    if (s.FirstPage > 0 || s.LastPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::max(1, s.FirstPage), std::max(s.FirstPage, s.LastPage));
    }
    PageList paper;
    paper.landscape = m_page.orientation == Orientation::Landscape;
    paper.paperSize = paper.landscape ? m_page.paper.transposed() : m_page.paper;
    printer.setPageLayout(pageLayoutOf(paper));

    QPrintDialog dialog(&printer);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Pages shown in a preview are the ones printed; otherwise they are prepared afterwards.
    const ReportPrinter *shown = QRPrinter();
    const bool known = shown->previewAttached() && shown->Complete();
    dialog.setMinMax(1, known ? std::max(1, shown->PageCount()) : 9999);
    if (ui::ShowModal(&dialog) != QDialog::Accepted) {
        m_tag = 1;
        return false;
    }

    const int index = names.indexOf(printer.printerName());
    if (index >= 0) {
        s.PrinterIndex = index;
        s.OutputFileName.clear();
    } else if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        s.OutputFileName = printer.outputFileName();
        rememberPrintFolder(s.OutputFileName);
    }
    s.Copies = std::max(1, printer.copyCount());
    s.Collate = printer.collateCopies();
    s.Duplex = printer.duplex() != QPrinter::DuplexNone;
    s.Color = printer.colorMode() == QPrinter::Color;
    s.PaperBin = int(printer.paperSource());
    if (printer.printRange() == QPrinter::PageRange) {
        s.FirstPage = printer.fromPage();
        s.LastPage = printer.toPage();
    } else {
        s.FirstPage = 0;
        s.LastPage = 0;
    }
    m_tag = 0;
    return true;
}

} // namespace platform::report
