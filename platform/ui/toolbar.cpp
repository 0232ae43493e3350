/*
 * Builds tool buttons whose clicks emit OnClick, and tool bars that manage them. ToolBar stores
 * the flat and button-width settings and applies them through setUp to each button it creates.
 * setUp connects the bar's style signal so later caption changes reach the buttons. buttons()
 * finds the buttons again by searching direct ToolButton children, so setFlat and setButtonWidth
 * reach buttons already added. Widgets added through addControl are not ToolButtons and are left
 * alone.
 */
#include "toolbar.h"

#include "application.h"

#include <QMenu>

namespace platform::ui {

ToolButton::ToolButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    // Takes no focus, by Tab or by a click: the control being edited keeps it.
    setFocusPolicy(Qt::NoFocus);
    // OnClick is emitted through guarded.
    connect(this, &QToolButton::clicked, this, [this] { guarded([this] { emit OnClick(); }); });
}

void ToolButton::setDropdownMenu(QMenu *menu)
{
    setMenu(menu);
    // With a menu, the separate arrow opens it and the face still clicks. A null menu returns to
    // DelayedPopup, the plain button.
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void ToolButton::setPopupMenu(QMenu *menu)
{
    setMenu(menu);
    // InstantPopup makes the whole button open the menu.
    setPopupMode(QToolButton::InstantPopup);
}

void ToolButton::Click()
{
    // A disabled button does nothing. Otherwise click() emits clicked, which leads to OnClick.
    if (isEnabled())
        click();
}

ToolButton *makeToolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                           const QIcon &icon)
{
    auto *b = new ToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    b->setHint(hint);
    b->setIcon(icon);
    // Autoraise is already on from the constructor; this adds the caption beside the picture.
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

ToolBar::ToolBar(QWidget *parent) : QToolBar(parent)
{
    // The bar stays fixed in its place and cannot be torn off.
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void ToolBar::setShowCaptions(bool on)
{
    setToolButtonStyle(on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void ToolBar::setFlat(bool on)
{
    m_flat = on;
    // Only buttons found by buttons() are changed.
    for (auto *b : buttons())
        b->setAutoRaise(on);
}

void ToolBar::setButtonWidth(int width)
{
    m_buttonWidth = width;
    // setUp can run on a button more than once; the UniqueConnection below keeps that from adding
    // a second connection.
    for (auto *b : buttons())
        setUp(b);
}

void ToolBar::setUp(ToolButton *button)
{
    button->setAutoRaise(m_flat);
    button->setToolButtonStyle(toolButtonStyle());
    // The width is the least a button takes; a longer caption widens it.
    if (m_buttonWidth > 0) {
        button->setMinimumWidth(m_buttonWidth);
        // A fixed horizontal policy holds the button at its size hint, which is at least
        // m_buttonWidth.
        button->setSizePolicy(QSizePolicy::Fixed, button->sizePolicy().verticalPolicy());
    }
    // Later setShowCaptions calls change the bar's style, which this connection passes on to the
    // button.
    connect(this, &QToolBar::toolButtonStyleChanged, button, &QToolButton::setToolButtonStyle,
            Qt::UniqueConnection);
}

ToolButton *ToolBar::addButton(const QString &name, const QString &caption, const QString &hint,
                               const QIcon &icon)
{
    auto *b = new ToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(icon);
    setUp(b);
    // The action gets the button's name plus "Action"; for example, "save" becomes "saveAction".
    addWidget(b)->setObjectName(name + QStringLiteral("Action"));
    return b;
}

ToolButton *ToolBar::addDropdownButton(const QString &name, const QString &caption, QMenu *menu,
                                       const QString &hint, const QIcon &icon)
{
    auto *b = addButton(name, caption, hint, icon);
    b->setDropdownMenu(menu);
    return b;
}

ToolButton *ToolBar::addMenuButton(const QString &name, const QString &caption, QMenu *menu, const QString &hint,
                                   const QIcon &icon)
{
    auto *b = addButton(name, caption, hint, icon);
    b->setPopupMenu(menu);
    return b;
}

QAction *ToolBar::addSeparatorItem(const QString &name)
{
    QAction *a = addSeparator();
    // An empty name leaves the separator action unnamed.
    if (!name.isEmpty())
        a->setObjectName(name);
    return a;
}

QAction *ToolBar::addControl(QWidget *widget)
{
    // A control on a tool bar keeps its own width; the bar does not stretch it.
    widget->setSizePolicy(QSizePolicy::Fixed, widget->sizePolicy().verticalPolicy());
    // The returned action is the bar's handle for the widget.
    return addWidget(widget);
}

QList<ToolButton *> ToolBar::buttons() const
{
    // Only direct children are searched, which covers buttons created with the bar as parent.
    return findChildren<ToolButton *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace platform::ui
