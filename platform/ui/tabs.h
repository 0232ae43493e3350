#pragma once
// Tab control (tabs without pages, over one client area) and page control (one page per tab).
// OnChange runs when the user chooses a tab; code that adds, removes or selects tabs stays
// silent.

#include "useraction.h"

#include <QTabBar>
#include <QTabWidget>

namespace platform::ui {

// A tab bar that knows whether a change of the current tab came from the user.
class UserTabBar : public UserInput<QTabBar>
{
    Q_OBJECT
public:
    explicit UserTabBar(QWidget *parent = nullptr);

signals:
    void userChanged(int index);
};

class TabControl : public QWidget
{
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);

    QStringList Tabs() const;
    void setTabs(const QStringList &captions);
    int addTab(const QString &caption);
    // Removes a tab; an index out of range raises the tab error
    // "Registerseite mit Index %d konnte nicht gelöscht werden".
    void deleteTab(int index);
    void clearTabs();
    int count() const { return m_bar->count(); }
    int TabIndex() const { return m_bar->currentIndex(); }
    void setTabIndex(int index);
    // The area below the tabs, for the controls the tab control holds.
    QWidget *body() const { return m_body; }
    void setBodyWidget(QWidget *widget);
    UserTabBar *tabBar() const { return m_bar; }

signals:
    void OnChange();

private:
    void tabsChanged();

    UserTabBar *m_bar;
    QWidget *m_body;
    int m_silent = 0;
};

class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    QWidget *ActivePage() const { return currentWidget(); }
    void setActivePage(QWidget *page);
    int ActivePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index);
    // Shows or hides the tab of a page (the page stays).
    void setTabVisible(QWidget *page, bool visible);
    bool isTabVisible(QWidget *page) const;

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_silent = 0;
    int m_userKey = 0;
};

} // namespace platform::ui
