/*
 * Builds the standard OK and cancel buttons and places windows on the primary screen.
 * showFramedOnScreen sizes a window by its outer size: placeFramed subtracts the frame the window
 * manager added. When that frame is not known yet, a FramePlacer watches the window's Move events,
 * places the window once more when a frame shows up, and then deletes itself.
 */
#include "dialogparts.h"

#include "controls.h"
#include "dialog.h"
#include "kit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

Button *makeOkButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = make<Button>(parent, name, caption);
    button->setDefaultButton(true);
    button->setModalResult(mrOk);
    return button;
}

Button *makeCancelButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = make<Button>(parent, name, caption);
    button->setCancel(true);
    button->setModalResult(mrCancel);
    return button;
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // Uses the full screen geometry, not the available area.
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }
}

namespace {

// Sizes and places a shown window by its outer frame; false while the frame is not known yet.
bool placeFramed(QWidget *window, QSize outer, const QRect &area)
{
    // Example: a frame geometry of 808x634 around an 800x600 client gives a frame of 8x34, so an
    // outer 1000x700 makes the client 992x666.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer - frame);
    QRect placed(QPoint(), outer);
    placed.moveCenter(area.center());
    window->move(placed.topLeft());
    // A null frame means the window has no frame yet, and the caller must place it again later.
    return !frame.isNull();
}

// Places the window again once a window manager has put its frame around it (it moves the
// window into the frame).
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget *window, QSize outer, const QRect &area)
        : QObject(window), m_window(window), m_outer(outer), m_area(area)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A Move event whose frame geometry differs from the geometry means the frame now exists.
        if (watched == m_window && event->type() == QEvent::Move && m_window->frameGeometry() != m_window->geometry()) {
            m_window->removeEventFilter(this);
            placeFramed(m_window, m_outer, m_area);
            // Runs once; the placer is parented to the window anyway.
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outer;
    QRect m_area;
};

} // namespace

void showFramedOnScreen(QWidget *window, QSize outer)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the area is the requested size at the origin.
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), outer);
    // The size is capped to the area, e.g. 2000x1200 on a 1920x1040 area becomes 1920x1040.
    outer = outer.boundedTo(area.size());
    window->showNormal();
    if (!placeFramed(window, outer, area))
        new FramePlacer(window, outer, area);
}

} // namespace platform::ui
