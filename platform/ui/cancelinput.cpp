/*
 * Tells cancel buttons apart and handles an input losing the focus to a mouse press on one. A
 * dynamic property marks a control, and Button's own cancel settings count as well.
 * leftForCancelPress creates a CancelPress owned by the button. On the left-button release it
 * schedules settle on a zero timer, so settle runs after the button has handled the release. A
 * `released` in between runs the drop once. settle hands the focus back when nothing was dropped,
 * then deletes the watcher.
 */
#include "cancelinput.h"

#include "controls.h"
#include "dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace platform::ui {

static const char *const DiscardsInputProperty = "platformDiscardsInput";

void setDiscardsInput(QWidget *control, bool on)
{
    if (control)
        control->setProperty(DiscardsInputProperty, on);
}

bool discardsInput(const QWidget *control)
{
    if (!control)
        return false;
    // An explicit mark wins; otherwise only a Button with Cancel set or modal result mrCancel
    // counts, and any other widget counts only when marked.
    if (control->property(DiscardsInputProperty).toBool())
        return true;
    auto *button = qobject_cast<const Button *>(control);
    return button && (button->Cancel() || button->ModalResult() == mrCancel);
}

namespace {

// Waits for the release of a pressed cancel button. A button clicks in its release, where it
// signals `released` just before `clicked`: then the input goes. A release that is no click
// gives the focus back to the control left.
class CancelPress : public QObject
{
public:
    // Owned by the button, so it goes with it; the QPointers notice a control or button deleted in
    // the meantime.
    CancelPress(QWidget *control, QAbstractButton *button, std::function<void()> drop)
        : QObject(button), m_control(control), m_button(button), m_drop(std::move(drop))
    {
        button->installEventFilter(this);
        connect(button, &QAbstractButton::released, this, [this] {
            // m_releasing is set only by a left-button release seen in the filter, so a `released`
            // from any other cause drops nothing; m_dropped keeps the drop to once.
            if (m_releasing && !m_dropped) {
                m_dropped = true;
                if (m_control)
                    m_drop();
            }
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !m_releasing) {
            m_releasing = true;
            // The filter sees the release before the button does, and the zero timer fires only
            // after the button's release handling, with its `released` and `clicked`, has run.
            QTimer::singleShot(0, this, &CancelPress::settle);
        }
        return false;
    }

private:
    void settle()
    {
        // The focus goes back only when nothing was dropped and the button still holds it.
        if (!m_dropped && m_control && m_button && m_button->hasFocus())
            m_control->setFocus(Qt::OtherFocusReason);
        deleteLater();
    }

    QPointer<QWidget> m_control;
    QPointer<QAbstractButton> m_button;
    std::function<void()> m_drop;
    bool m_releasing = false;
    bool m_dropped = false;
};

} // namespace

bool leftForCancelPress(QWidget *control, const QFocusEvent *event, std::function<void()> drop)
{
    // The code reads the application's focus widget as the button taking the focus from the
    // control.
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    // Only a focus change by the mouse counts; Tab or a change made by code leaves the control to
    // its usual checks.
    if (event->reason() != Qt::MouseFocusReason || !button || !discardsInput(button))
        return false;
    // Nothing keeps the pointer: the object deletes itself in settle, or goes with the button.
    new CancelPress(control, button, std::move(drop));
    return true;
}

} // namespace platform::ui
