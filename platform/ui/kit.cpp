/*
 * Implements the kit's menu helpers; each names the object it creates through named(), so
 * findChild finds it.
 */
#include "kit.h"

namespace platform::ui {

namespace {

QMenu *namedMenu(QMenu *menu, const char *name)
{
    named(menu, name);
    // The menu action gets the same name, so it is found both as a QMenu and as a QAction.
    named(menu->menuAction(), name);
    return menu;
}

} // namespace

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    return namedMenu(bar->addMenu(caption), name);
}

QMenu *addMenu(QMenu *menu, const char *name, const QString &caption)
{
    return namedMenu(menu->addMenu(caption), name);
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = named(menu->addAction(caption), name);
    // An empty sequence sets no shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QAction *addSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    // A null name leaves the separator unnamed.
    if (name)
        named(separator, name);
    return separator;
}

void setHint(QWidget *widget, const QString &hint)
{
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

} // namespace platform::ui
