#include "dialogparts.h"

#include "controls.h"
#include "dialog.h"
#include "kit.h"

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
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->geometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace platform::ui
