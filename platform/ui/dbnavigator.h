#pragma once
// The navigator: a row of buttons that move through, edit, post, cancel and refresh a data
// source's dataset. Its delete asks "Datensatz löschen?" (Yes/No) unless ConfirmDelete is off.

#include "platform/db/datasource.h"

#include <QToolButton>
#include <QWidget>

#include <array>

namespace platform::ui {

enum NavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using NavButtons = unsigned;
constexpr NavButtons navButton(NavigateBtn b) { return 1u << b; }
inline constexpr NavButtons AllNavButtons = (1u << (nbRefresh + 1)) - 1;
inline constexpr NavButtons MoveNavButtons =
    navButton(nbFirst) | navButton(nbPrior) | navButton(nbNext) | navButton(nbLast);
inline constexpr NavButtons PostCancelNavButtons = navButton(nbPost) | navButton(nbCancel);

QString navigatorQuestion();

class DBNavigator;
// A flat navigator with the given buttons over a source, as tool bars and button panels hold it.
DBNavigator *makeFlatNavigator(QWidget *parent, const char *name, NavButtons buttons,
                               platform::db::DataSource *source);

class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DBNavigator(QWidget *parent = nullptr);
    ~DBNavigator() override;

    platform::db::DataSource *DataSource() const;
    void setDataSource(platform::db::DataSource *source);
    NavButtons VisibleButtons() const { return m_visible; }
    void setVisibleButtons(NavButtons buttons);
    bool ConfirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }
    bool Flat() const { return m_flat; }
    void setFlat(bool on);
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool on);
    // The button for a kind (its objectName is the kind's name, "nbFirst" ...).
    QToolButton *button(NavigateBtn b) const { return m_buttons[b]; }
    // Clicks a button as the user does: runs the action, then OnClick.
    void BtnClick(NavigateBtn b);

signals:
    // After the button's action ran.
    void OnClick(platform::ui::NavigateBtn button);

private:
    class Link;
    void updateButtons();
    void act(NavigateBtn b);

    Link *m_link;
    std::array<QToolButton *, nbRefresh + 1> m_buttons{};
    NavButtons m_visible = AllNavButtons;
    bool m_confirmDelete = true;
    bool m_flat = false;
    bool m_showHint = true;
};

} // namespace platform::ui
