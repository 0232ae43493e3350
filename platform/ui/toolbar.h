#pragma once
// Tool bars with picture buttons (flat, hints, captions beside the pictures or none),
// drop-down buttons whose face runs OnClick and whose arrow opens their menu, and menu buttons
// that open their menu on any click.

#include <QToolBar>
#include <QToolButton>

class QMenu;

namespace platform::ui {

// A tool button takes no focus: a click leaves the keyboard focus where it was.
class ToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButton(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void setHint(const QString &hint) { setToolTip(hint); }
    // A drop-down button: the face runs OnClick, the arrow opens the menu.
    void setDropdownMenu(QMenu *menu);
    QMenu *DropdownMenu() const { return menu(); }
    // A menu button: a click anywhere on it opens the menu; it has no OnClick of its own.
    void setPopupMenu(QMenu *menu);
    // Clicks the face as the user would.
    void Click();

signals:
    void OnClick();
};

// A tool button that a form lays out itself (rows of buttons outside a tool bar): named, flat,
// caption beside its picture.
ToolButton *makeToolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                           const QIcon &icon);

class ToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit ToolBar(QWidget *parent = nullptr);

    // Captions beside the pictures (true) or pictures only (false).
    bool ShowCaptions() const { return toolButtonStyle() != Qt::ToolButtonIconOnly; }
    void setShowCaptions(bool on);
    bool Flat() const { return m_flat; }
    void setFlat(bool on);
    // Width of every button, 0 for the natural width.
    void setButtonWidth(int width);

    ToolButton *addButton(const QString &name, const QString &caption, const QString &hint = {},
                          const QIcon &icon = {});
    ToolButton *addDropdownButton(const QString &name, const QString &caption, QMenu *menu,
                                  const QString &hint = {}, const QIcon &icon = {});
    ToolButton *addMenuButton(const QString &name, const QString &caption, QMenu *menu,
                              const QString &hint = {}, const QIcon &icon = {});
    // A separator; returns its action.
    QAction *addSeparatorItem(const QString &name = {});
    // Any widget (a navigator, a combo box) as an item of the bar.
    QAction *addControl(QWidget *widget);
    QList<ToolButton *> buttons() const;

private:
    void setUp(ToolButton *button);

    bool m_flat = true;
    int m_buttonWidth = 0;
};

} // namespace platform::ui

namespace platform::ui::kit {
using platform::ui::makeToolButton;
} // namespace platform::ui::kit
