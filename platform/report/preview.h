#pragma once
// The preview control: shows one prepared page of a printer object at a zoom, follows the
// preparation (PageAvailable, ProgressUpdate); and the preview host, which waits for the preview
// to close (a local event loop; tests install their own host to look at the pages and close it).

#include <QPointer>
#include <QScrollArea>

#include <functional>

namespace platform::report {

class ReportPrinter;

enum class ZoomState { Normal, ZoomToFit, ZoomToWidth };

class QRPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit QRPreview(QWidget *parent = nullptr);
    ~QRPreview() override;

    ReportPrinter *QRPrinter() const { return m_printer; }
    void setQRPrinter(ReportPrinter *printer);

    // 1-based; a page outside 1 .. pages available is refused and the page stays.
    int PageNumber() const { return m_page; }
    void setPageNumber(int page);
    // Percent of the page's real size; a zoom below 2 or above 2000 is ignored.
    int Zoom() const { return m_zoom; }
    void setZoom(int zoom);
    void ZoomToFit();
    void ZoomToWidth();
    ZoomState zoomState() const { return m_state; }

signals:
    void PageAvailable(int pageNum);
    void ProgressUpdate(int progress);

private:
    void applyZoom(int zoom);
    void pagesChanged(int count);
    double pixelsPerMmAt100() const;

    class PageView;
    PageView *m_view;
    QPointer<ReportPrinter> m_printer;
    int m_page = 1;
    int m_zoom = 100;
    ZoomState m_state = ZoomState::Normal;
};

class PreviewHost
{
public:
    virtual ~PreviewHost() = default;
    // Called after the pages were prepared; returns when the preview may be considered closed.
    virtual void run(ReportPrinter &printer) = 0;
};

// Waits in a local event loop until every preview of the printer has closed.
class EventLoopPreviewHost : public PreviewHost
{
public:
    void run(ReportPrinter &printer) override;
};

// Runs a function in place of the event loop (tests): it sees the printer object with the
// prepared pages while the preview windows are open; windows it leaves open are closed after it.
class CallbackPreviewHost : public PreviewHost
{
public:
    // Uninstalls itself when it is the host in force.
    ~CallbackPreviewHost() override;
    std::function<void(ReportPrinter &)> onPreview;
    int runs = 0;
    void run(ReportPrinter &printer) override;
};

// The host in force: a local event loop until every preview of the printer has closed.
PreviewHost &previewHost();
// Installs a host (not owned); nullptr returns to the default host.
void setPreviewHost(PreviewHost *host);
// The host used while none is installed (not owned); nullptr is the local event loop.
// Test programs set one that refuses to wait, so a preview nobody expects cannot hang a test.
void setDefaultPreviewHost(PreviewHost *host);

} // namespace platform::report
