/*
 * Shows one prepared page of a ReportPrinter at a chosen zoom inside a scroll area, and picks the
 * host that waits for previews to close. QRPreview registers itself with its printer in
 * setQRPrinter and detaches when the printer is replaced or the preview is destroyed, relaying the
 * printer's PageAvailable and ProgressUpdate signals. The inner PageView takes the scale and paper
 * size from applyZoom, sizes itself from them and paints the current page through renderPage.
 * previewHost prefers an installed host, then a default host, then a static local event loop.
 */
#include "preview.h"

#include "printer.h"
#include "render.h"

#include <QEventLoop>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace platform::report {

namespace {

constexpr int PageGap = 10; // pixels around the page

// Neither host is owned; the installed one takes precedence over the default one in previewHost.
PreviewHost *g_host = nullptr;
PreviewHost *g_defaultHost = nullptr;

} // namespace

void EventLoopPreviewHost::run(ReportPrinter &printer)
{
    // With no preview attached, PreviewClosed would never be emitted, so the loop is not entered.
    if (!printer.previewAttached())
        return;
    QEventLoop loop;
    QObject::connect(&printer, &ReportPrinter::PreviewClosed, &loop, &QEventLoop::quit);
    // Quitting on destruction as well ends the wait if the printer goes away before every preview
    // has detached.
    QObject::connect(&printer, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

CallbackPreviewHost::~CallbackPreviewHost()
{
    if (g_host == this)
        g_host = nullptr;
}

void CallbackPreviewHost::run(ReportPrinter &printer)
{
    ++runs;
    if (onPreview)
        onPreview(printer);
    // Windows the callback left open are closed here, after it has seen the pages.
    for (QRPreview *preview : printer.previews())
        if (QWidget *window = preview->window())
            window->close();
}

PreviewHost &previewHost()
{
    static EventLoopPreviewHost loop;
    if (g_host)
        return *g_host;
    return g_defaultHost ? *g_defaultHost : loop;
}

void setPreviewHost(PreviewHost *host)
{
    g_host = host;
}

void setDefaultPreviewHost(PreviewHost *host)
{
    g_defaultHost = host;
}

// The page on white paper, drawn from the printer object's page list.
class QRPreview::PageView : public QWidget
{
public:
    explicit PageView(QRPreview *owner) : QWidget(owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("PageView"));
        setMouseTracking(true);
    }

    void setScale(double pxPerMm, QSizeF paperMm)
    {
        m_scale = pxPerMm;
        m_paper = paperMm;
        // PageGap is added on every side; ceil keeps a fractional last pixel of paper inside the
        // widget.
        resize(int(std::ceil(paperMm.width() * pxPerMm)) + 2 * PageGap,
               int(std::ceil(paperMm.height() * pxPerMm)) + 2 * PageGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        const QRectF paper(PageGap, PageGap, m_paper.width() * m_scale, m_paper.height() * m_scale);
        p.fillRect(paper, Qt::white);
        ReportPrinter *printer = m_owner->QRPrinter();
        const int n = m_owner->PageNumber();
        // With no printer, or a page number not prepared yet, only the blank paper is shown.
        if (!printer || n < 1 || n > printer->PageCount())
            return;
        p.translate(paper.topLeft());
        // After the translation renderPage draws relative to the paper's top left, which is the
        // origin of the page list's millimetre coordinates.
        renderPage(p, printer->Pages().pages[n - 1], m_scale);
    }

private:
    QRPreview *m_owner;
    double m_scale = 1;
    QSizeF m_paper{210, 297};
};

QRPreview::QRPreview(QWidget *parent) : QScrollArea(parent), m_view(new PageView(this))
{
    setObjectName(QStringLiteral("Preview"));
    setWidget(m_view);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    applyZoom(m_zoom);
}

QRPreview::~QRPreview()
{
    if (m_printer)
        m_printer->detachPreview(this);
}

void QRPreview::setQRPrinter(ReportPrinter *printer)
{
    if (m_printer == printer)
        return;
    if (m_printer) {
        disconnect(m_printer, nullptr, this, nullptr);
        m_printer->detachPreview(this);
    }
    m_printer = printer;
    // A new printer always starts on page 1, whatever page the previous one showed.
    m_page = 1;
    if (m_printer) {
        m_printer->attachPreview(this);
        connect(m_printer, &ReportPrinter::PageAvailable, this, &QRPreview::pagesChanged);
        connect(m_printer, &ReportPrinter::ProgressUpdate, this, &QRPreview::ProgressUpdate);
    }
    // Rescales to the new printer's paper size, or to 210 x 297 mm when no printer is set.
    applyZoom(m_zoom);
    // Pages prepared before the preview was attached are announced as they would have been; a
    // preparation that ended without a page still ends the progress.
    if (m_printer && (m_printer->PageCount() > 0 || m_printer->Complete())) {
        if (m_printer->PageCount() > 0)
            emit PageAvailable(m_printer->PageCount());
        emit ProgressUpdate(m_printer->Complete() ? 100 : m_printer->Progress());
    }
}

void QRPreview::pagesChanged(int count)
{
    // Other counts only relay the signal and leave the scale alone.
    if (count == 1 || count == m_page)
        applyZoom(m_zoom); // the paper size is known now
    emit PageAvailable(count);
}

void QRPreview::setPageNumber(int page)
{
    const int available = m_printer ? m_printer->PageCount() : 0;
    // Pages not prepared yet are refused too; without a printer every page is refused.
    if (page < 1 || page > available)
        return;
    m_page = page;
    m_view->update();
}

double QRPreview::pixelsPerMmAt100() const
{
    // Worked example: a logical dpi of 96 gives 96 / 25.4 ≈ 3.78 pixels per millimetre at 100%, so
    // 210 mm is about 794 pixels wide.
    return logicalDpiX() / 25.4;
}

void QRPreview::applyZoom(int zoom)
{
    m_zoom = zoom;
    const QSizeF paper = m_printer ? m_printer->Pages().paperSize : QSizeF(210, 297);
    m_view->setScale(pixelsPerMmAt100() * zoom / 100.0, paper);
}

void QRPreview::setZoom(int zoom)
{
    if (zoom < 2 || zoom > 2000 || zoom == m_zoom)
        return;
    // An explicit zoom leaves either fit mode.
    m_state = ZoomState::Normal;
    applyZoom(zoom);
}

void QRPreview::ZoomToWidth()
{
    const QSizeF paper = m_printer ? m_printer->Pages().paperSize : QSizeF(210, 297);
    // The vertical scroll bar's width is reserved so the page still fits once a scroll bar
    // appears. Worked example: an 834 px viewport minus 20 px of gap and a 16 px bar leaves 798
    // px; 798 / 793.7 * 100 truncates to 100.
    const double available = viewport()->width() - 2 * PageGap - verticalScrollBar()->sizeHint().width();
    const int zoom = int(available / (paper.width() * pixelsPerMmAt100()) * 100);
    // Outside 2 .. 2000 the zoom stays as it was, yet the fit mode is still recorded below.
    if (zoom >= 2 && zoom <= 2000)
        applyZoom(zoom);
    m_state = ZoomState::ZoomToWidth;
}

void QRPreview::ZoomToFit()
{
    const QSizeF paper = m_printer ? m_printer->Pages().paperSize : QSizeF(210, 297);
    const double w = (viewport()->width() - 2 * PageGap) / (paper.width() * pixelsPerMmAt100());
    const double h = (viewport()->height() - 2 * PageGap) / (paper.height() * pixelsPerMmAt100());
    // The smaller ratio makes both dimensions fit; int truncation rounds the zoom down.
    const int zoom = int(std::min(w, h) * 100);
    if (zoom >= 2 && zoom <= 2000)
        applyZoom(zoom);
    m_state = ZoomState::ZoomToFit;
}

} // namespace platform::report
