/*
 * Draws prepared pages through QPainter onto any device. renderPage walks a page's items,
 * converting their millimetre rectangles to device pixels, and renderPages feeds it each page of a
 * 1-based range on a paged device. exportPdf clamps the range, sets up a QPdfWriter at 600 dpi
 * with pageLayoutOf's zero-margin paper, and draws through renderPages.
 */
#include "render.h"

#include "textmetrics.h"

#include "platform/sys/errors.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace platform::report {

QPageLayout pageLayoutOf(const PageList &pages)
{
    // QPageSize takes portrait measures, so a landscape list's paper is transposed back: 297×210
    // becomes 210×297, and the Landscape orientation turns it again. Zero margins make item
    // millimetres count from the paper edge.
    const QSizeF portrait = pages.landscape ? pages.paperSize.transposed() : pages.paperSize;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       pages.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

namespace {

QRectF scaled(const QRectF &mm, double perMm)
{
    return QRectF(mm.x() * perMm, mm.y() * perMm, mm.width() * perMm, mm.height() * perMm);
}

} // namespace

void renderPage(QPainter &painter, const Page &page, double pixelsPerMm)
{
    // A painter without a device falls back to 96 dpi.
    const double dpiY = painter.device() ? painter.device()->logicalDpiY() : 96;
    auto px = [pixelsPerMm](const QRectF &mm) { return scaled(mm, pixelsPerMm); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            // Laid out at the resolution the text was measured at and scaled to the device, so
            // that the text keeps its measured width at every zoom (a small font on screen would
            // otherwise grow with its advances rounded to whole pixels).
            const double layoutPerMm = textLayoutPixelsPerMm();
            painter.save();
            // The painter is scaled from layout pixels to device pixels, so every coordinate below
            // is in layout pixels.
            painter.scale(pixelsPerMm / layoutPerMm, pixelsPerMm / layoutPerMm);
            QFont f = item.font;
            // Point size for this device so that the text keeps its size in millimetres.
            f.setPointSizeF(item.font.pointSizeF() * layoutPerMm * 25.4 / dpiY);
            painter.setFont(f);
            painter.setPen(Qt::black);
            const QRectF r = scaled(item.rect, layoutPerMm);
            // Without clip, TextDontClip lets text run past its bounds.
            if (item.clip)
                painter.setClipRect(r);
            const double lh = item.lineHeight * layoutPerMm;
            const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
            // The lines were already broken; each is drawn alone, lh below the previous, and
            // TextSingleLine keeps Qt from wrapping it again. Only the horizontal alignment is
            // kept; lines always start at the top.
            for (int i = 0; i < item.lines.size(); ++i) {
                const QRectF lr(r.x(), r.y() + i * lh, r.width(), lh);
                painter.drawText(lr, int(h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                                 item.lines[i]);
            }
            painter.restore();
            break;
        }
        case PageItem::Kind::Line:
        case PageItem::Kind::Rectangle:
        case PageItem::Kind::Ellipse: {
            QPen pen(Qt::black);
            // At least one device pixel, so a 0.2 mm line on a 96 dpi screen (about 0.76 px) stays
            // visible.
            pen.setWidthF(std::max(item.penWidth * pixelsPerMm, 1.0));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF r = px(item.rect);
            if (item.kind == PageItem::Kind::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else if (item.kind == PageItem::Kind::Rectangle)
                painter.drawRect(r);
            else
                painter.drawEllipse(r);
            break;
        }
        case PageItem::Kind::Picture: {
            // An empty picture is skipped; its size would divide by zero below.
            if (item.pictureSize.isEmpty())
                break;
            const QRectF r = px(item.rect);
            painter.save();
            painter.translate(r.topLeft());
            // Playing a picture scales it from its own resolution to the device's; undone here.
            const double dpiX = painter.device() ? painter.device()->logicalDpiX() : 96;
            const double toDevice = dpiX / item.picture.logicalDpiX();
            // A picture recorded at 96 dpi played on a 600 dpi device grows by toDevice 6.25. For
            // a pictureSize 100 wide in a 600 px rect the scale is 600/100/6.25 = 0.96, and 0.96 ×
            // 6.25 gives the wanted 6.
            painter.scale(r.width() / item.pictureSize.width() / toDevice,
                          r.height() / item.pictureSize.height() / toDevice);
            painter.drawPicture(QPointF(0, 0), item.picture);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void renderPages(QPagedPaintDevice &device, const PageList &pages, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw sys::Exception(QStringLiteral("Der Drucker kann nicht angesprochen werden."));
    // At 600 dpi this is about 23.62 pixels per millimetre.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int n = first; n <= last; ++n) {
        // A new page only between pages, so no blank page trails; the range is not checked here
        // and must lie within the list.
        if (n > first)
            device.newPage();
        renderPage(painter, pages.pages[n - 1], pixelsPerMm);
    }
    painter.end();
}

void exportPdf(const PageList &pages, const QString &path, int first, int last, const QString &title)
{
    // 0 or less opens the range; a last beyond the list is cut. With 5 pages, 0 and 9 give 1..5.
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > pages.count())
        last = pages.count();
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setResolution(600);
    writer.setPageLayout(pageLayoutOf(pages));
    // Happens for an empty list (1 > 0) or a first page past the end.
    if (first > last) {
        // An empty report still gives a valid (blank) document.
        QPainter p(&writer);
        return;
    }
    renderPages(writer, pages, first, last);
    // The writer reports no failure to open the file, so the file's existence is checked after
    // drawing.
    if (!QFile::exists(path))
        throw sys::fileOpenError(path);
}

} // namespace platform::report
