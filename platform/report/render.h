#pragma once
// Drawing prepared pages with QPainter: on screen (preview), on a printer or into a PDF file.

#include "pages.h"

#include <QPageLayout>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

// The paper of the pages, without margins.
QPageLayout pageLayoutOf(const PageList &pages);

// Draws one page with its top left corner at the painter's origin, pixelsPerMm device pixels
// to the millimetre.
void renderPage(QPainter &painter, const Page &page, double pixelsPerMm);

// Draws the pages first..last (1-based) on a paged device (a QPrinter or QPdfWriter) whose
// page layout already matches the paper; one device page per report page.
void renderPages(QPagedPaintDevice &device, const PageList &pages, int first, int last);

// Writes the pages into a PDF file (all pages when first and last are 0). Throws when the file
// cannot be written.
void exportPdf(const PageList &pages, const QString &path, int first = 0, int last = 0,
               const QString &title = {});

} // namespace platform::report
