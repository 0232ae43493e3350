#include "activation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

// Whether a window shown should take the focus: not drop-downs, tool tips and splash windows,
// nor windows that ask not to be activated.
bool takesFocus(const QWidget *w)
{
    if (!w->isWindow() || w->testAttribute(Qt::WA_ShowWithoutActivating)
        || w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

void activate(QWidget *w)
{
    w->raise();
    w->activateWindow();
}

class WindowActivation : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                return false;
            m_awaiting = nullptr;
            if (takesFocus(w)) {
                activate(w);
                // Once more when the window system has put it on the screen, unless another
                // window came meanwhile: a window system may give the focus back to the window
                // active before (the owner of a dialog that has just closed).
                m_awaiting = w->windowHandle();
            }
        } else if (event->type() == QEvent::Expose && watched == m_awaiting) {
            auto *handle = static_cast<QWindow *>(watched);
            if (!handle->isExposed())
                return false;
            m_awaiting = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->windowHandle() == handle && w->isVisible() && !QApplication::activePopupWidget()
                    && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w))
                    activate(w);
        }
        return false;
    }

private:
    QPointer<QWindow> m_awaiting;
};

} // namespace

void installWindowActivation(QObject *application)
{
    application->installEventFilter(new WindowActivation(application));
}

} // namespace platform::ui
