/*
 * Routes Enter and Escape to the default or cancel button, and sends every close through done(),
 * which records the result and emits OnClose. press() uses Button::Click for the platform's
 * Button, so its handlers and its modal result run. setModalResult holds a result that arrives
 * during a Button's click in m_pendingResult.
 */
#include "dialog.h"

#include "application.h"
#include "controls.h"

#include "platform/ui/modal.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace platform::ui {

Dialog::Dialog(QWidget *parent) : QDialog(parent)
{
    // Keeps the object alive after closing, so its fields can be read.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

int Dialog::ShowModal()
{
    // Cleared first, so a result from an earlier run is not reported.
    m_modalResult = mrNone;
    return platform::ui::ShowModal(this);
}

void Dialog::setModalResult(int result)
{
    if (m_inButtonClick) {
        m_pendingResult = result;
        return;
    }
    // mrNone never closes the dialog.
    if (result != mrNone)
        done(result);
}

void Dialog::Close()
{
    done(mrCancel);
}

QAbstractButton *Dialog::defaultButton() const
{
    if (m_default)
        return m_default;
    for (auto *b : findChildren<QPushButton *>())
        if (b->isDefault())
            return b;
    return nullptr;
}

QAbstractButton *Dialog::cancelButton() const
{
    if (m_cancel)
        return m_cancel;
    for (auto *b : findChildren<Button *>())
        if (b->Cancel())
            return b;
    return nullptr;
}

void Dialog::done(int result)
{
    m_modalResult = result;
    guarded([this] { emit OnClose(); });
    QDialog::done(result);
}

void Dialog::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system; only the dialog's own show emits
    // OnShow.
    if (!event->spontaneous())
        guarded([this] { emit OnShow(); });
    QDialog::showEvent(event);
}

static bool usable(QAbstractButton *b)
{
    return b && b->isEnabled() && b->isVisibleTo(b->window());
}

static void press(QAbstractButton *b)
{
    if (auto *button = qobject_cast<Button *>(b))
        button->Click();
    else
        b->click();
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // Only the keypad modifier counts as plain, so the keypad's Enter key works too.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        // A usable focused push button wins over the default button.
        QAbstractButton *target = focused && usable(focused) ? focused : defaultButton();
        if (usable(target))
            press(target);
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (QAbstractButton *c = cancelButton(); usable(c))
            press(c);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform::ui
