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

void showFramedOnScreen(QWidget *window, QSize outer)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), outer);
    outer = outer.boundedTo(area.size());
    // The frame's widths are known once the window is shown.
    window->showNormal();
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(outer - frame);
    QRect placed(QPoint(), outer);
    placed.moveCenter(area.center());
    window->move(placed.topLeft());
}

} // namespace platform::ui
