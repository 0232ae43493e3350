/*
 * Gives a tab-only TabControl and a PageControl that emit OnChange only for tab changes the user
 * makes. UserTabBar forwards currentChanged as userChanged only inside a user action of its
 * UserInput base. Each control also holds an m_silent counter, raised around its own programmatic
 * changes, which suppresses OnChange. PageControl additionally counts key presses in m_userKey so
 * keyboard page switches count as the user's.
 */
#include "tabs.h"

#include "application.h"

#include "platform/sys/errors.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace platform::ui {

UserTabBar::UserTabBar(QWidget *parent) : UserInput(parent)
{
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // inUserAction comes from the UserInput base.
        if (inUserAction())
            emit userChanged(index);
    });
}

// ---------------------------------------------------------------------------------------------
// TabControl

TabControl::TabControl(QWidget *parent)
    : QWidget(parent), m_bar(new UserTabBar(this)), m_body(new QWidget(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_bar->setExpanding(false);
    m_bar->setDrawBase(true);
    box->addWidget(m_bar);
    box->addWidget(m_body, 1);
    auto *inner = new QVBoxLayout(m_body);
    inner->setContentsMargins(2, 2, 2, 2);
    // The m_silent check drops changes caused inside setTabs, addTab, deleteTab or setTabIndex. A
    // counter rather than a flag lets these nest.
    connect(m_bar, &UserTabBar::userChanged, this, [this] {
        if (!m_silent)
            guarded([this] { emit OnChange(); });
    });
}

QStringList TabControl::Tabs() const
{
    QStringList captions;
    for (int i = 0; i < m_bar->count(); ++i)
        captions << m_bar->tabText(i);
    return captions;
}

void TabControl::setTabs(const QStringList &captions)
{
    ++m_silent;
    // Removes from the end so each index stays valid.
    while (m_bar->count())
        m_bar->removeTab(m_bar->count() - 1);
    for (const auto &c : captions)
        m_bar->addTab(c);
    --m_silent;
    // Runs after the counter drops, outside the silent span.
    tabsChanged();
}

int TabControl::addTab(const QString &caption)
{
    ++m_silent;
    const int i = m_bar->addTab(caption);
    --m_silent;
    tabsChanged();
    return i;
}

void TabControl::deleteTab(int index)
{
    // With three tabs, deleteTab(3) or deleteTab(-1) throws and nothing changes.
    if (index < 0 || index >= m_bar->count())
        throw platform::sys::EListError(
            QStringLiteral("Registerseite mit Index %1 konnte nicht gelöscht werden").arg(index));
    ++m_silent;
    m_bar->removeTab(index);
    --m_silent;
    tabsChanged();
}

void TabControl::clearTabs()
{
    setTabs({});
}

void TabControl::setTabIndex(int index)
{
    ++m_silent;
    m_bar->setCurrentIndex(index);
    --m_silent;
}

void TabControl::tabsChanged()
{
    // A hidden tab bar does not tell its layout that its height changed; a layout that measured it
    // without tabs would keep it at no height.
    m_bar->updateGeometry();
}

void TabControl::setBodyWidget(QWidget *widget)
{
    // Adds the widget to the inner layout with its 2-pixel margin.
    m_body->layout()->addWidget(widget);
}

// ---------------------------------------------------------------------------------------------
// PageControl

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    auto *bar = new UserTabBar(this);
    setTabBar(bar);
    connect(bar, &UserTabBar::userChanged, this, [this] {
        if (!m_silent)
            guarded([this] { emit OnChange(); });
    });
    // Ctrl+Tab and similar switches are handled by QTabWidget itself, not by a user action on the
    // bar. So currentChanged during keyPressEvent, when m_userKey > 0, also raises OnChange.
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (m_userKey && !m_silent)
            guarded([this] { emit OnChange(); });
    });
}

void PageControl::setActivePage(QWidget *page)
{
    ++m_silent;
    setCurrentWidget(page);
    --m_silent;
}

void PageControl::setActivePageIndex(int index)
{
    ++m_silent;
    setCurrentIndex(index);
    --m_silent;
}

void PageControl::setTabVisible(QWidget *page, bool visible)
{
    const int i = indexOf(page);
    if (i < 0)
        return;
    ++m_silent;
    // Hiding the current tab can move the selection; the counter keeps that silent.
    QTabWidget::setTabVisible(i, visible);
    --m_silent;
}

bool PageControl::isTabVisible(QWidget *page) const
{
    const int i = indexOf(page);
    // A page that is not in this control reads as hidden.
    return i >= 0 && QTabWidget::isTabVisible(i);
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab and Ctrl+PgUp/PgDown switch pages.
    ++m_userKey;
    // m_userKey stays raised only for the span of the base handling.
    QTabWidget::keyPressEvent(event);
    --m_userKey;
}

} // namespace platform::ui
