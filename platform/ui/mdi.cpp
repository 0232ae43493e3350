#include "mdi.h"

#include "application.h"

#include "platform/ui/modal.h"
#include "platform/ui/scrollbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace platform::ui {

static const char *const GroupIndexProperty = "GroupIndex";

void setGroupIndex(QMenu *menu, int index)
{
    menu->menuAction()->setProperty(GroupIndexProperty, index);
}

int groupIndex(const QAction *menuAction)
{
    return menuAction ? menuAction->property(GroupIndexProperty).toInt() : 0;
}

// ---------------------------------------------------------------------------------------------
// Form

Form::Form(QWidget *parent) : QWidget(parent) {}

bool Form::CloseQuery()
{
    bool canClose = true;
    if (!guarded([&] { FormCloseQuery(canClose); }))
        return false;
    return canClose;
}

bool Form::Close()
{
    if (auto *w = mdiWindow())
        return w->close();
    return close();
}

QMdiSubWindow *Form::mdiWindow() const
{
    return mdiWindowOf(this);
}

QMenuBar *Form::Menu()
{
    if (!m_menu) {
        m_menu = new QMenuBar(this);
        m_menu->setObjectName(QStringLiteral("MainMenu1"));
        m_menu->setNativeMenuBar(false);
        m_menu->hide();
    }
    return m_menu;
}

// The closing steps: the query (when given) may refuse, then the close handler runs; an
// exception in either refuses the close and is shown.
static bool mayClose(const std::function<void(bool &)> &query, const std::function<void()> &close)
{
    bool canClose = true;
    if (query && (!guarded([&] { query(canClose); }) || !canClose))
        return false;
    return guarded(close);
}

void Form::closeEvent(QCloseEvent *event)
{
    const bool asked = m_asked;
    m_asked = false;
    std::function<void(bool &)> query;
    if (!asked)
        query = [this](bool &canClose) { FormCloseQuery(canClose); };
    event->setAccepted(mayClose(query, [this] { FormClose(); }));
    if (event->isAccepted())
        m_closing = true;
}

void Form::deactivated()
{
    if (m_closing)
        return;
    QPointer<Form> guard(this);
    guarded([this] { FormDeactivate(); });
    if (guard && !m_closing)
        guarded([this] { emit OnDeactivate(); });
}

// ---------------------------------------------------------------------------------------------
// MdiChildWindow

namespace {

// The form's scroll area: as large as the form would like to be, as small as two scroll bars.
class MdiFormScroller : public ScrollBox
{
public:
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : ScrollBox::sizeHint(); }
};

} // namespace

MdiChildWindow::MdiChildWindow(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A click on something in the window that takes no focus (a tool button, a navigator, a
    // label) leaves the focus where it is; the frame activates the window for such a click.
    // Tab still goes round inside the window.
    setFocusPolicy(Qt::TabFocus);
}

void MdiChildWindow::setForm(QWidget *form)
{
    auto *scroller = new MdiFormScroller;
    scroller->setObjectName(form->objectName() + QStringLiteral("Scroll"));
    scroller->setWindowTitle(form->windowTitle());
    scroller->setWidget(form);
    m_form = form;
    form->installEventFilter(this);
    setWidget(scroller);
}

bool MdiChildWindow::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_form && event->type() == QEvent::WindowTitleChange && widget()) {
        widget()->setWindowTitle(m_form->windowTitle());
        return false;
    }
    return QMdiSubWindow::eventFilter(object, event);
}

void MdiChildWindow::closeEvent(QCloseEvent *event)
{
    // The form's closing steps decide; the scroll area around it has none.
    if (m_form && !m_form->close()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        m_closed = true;
}

QMdiSubWindow *mdiWindowOf(const QWidget *form)
{
    for (QWidget *p = form ? form->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (auto *window = qobject_cast<QMdiSubWindow *>(p))
            return formOf(window) == form ? window : nullptr;
    return nullptr;
}

QWidget *formOf(const QMdiSubWindow *window)
{
    if (!window)
        return nullptr;
    const auto *child = qobject_cast<const MdiChildWindow *>(window);
    return child ? child->form() : window->widget();
}

// ---------------------------------------------------------------------------------------------
// MdiFrame

MdiFrame::MdiFrame(QWidget *parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    m_area->setObjectName(QStringLiteral("ClientArea"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    // A child becoming active keeps the other children's state; addChild and bringToFront
    // maximise the one shown when the active child is maximised.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(m_area);
    menuBar()->setNativeMenuBar(false);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        mergeMenus();
        updateWindowMenu();
        childActivated(window);
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &MdiFrame::focusWindowChanged);
    qApp->installEventFilter(this);
}

MdiFrame::~MdiFrame()
{
    // The children go after this object; their activation changes must not reach it.
    disconnect(m_area, nullptr, this, nullptr);
    disconnect(qGuiApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

bool MdiFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A click into a child that is not the active one activates it, also where the click takes
    // no focus (the child's focus comes back to the control that had it).
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWidgetType()) {
        for (auto *w = static_cast<QWidget *>(watched); w && !w->isWindow(); w = w->parentWidget()) {
            auto *child = qobject_cast<QMdiSubWindow *>(w);
            if (child && child->mdiArea() == m_area) {
                if (child != m_area->activeSubWindow() && child->isEnabled())
                    m_area->setActiveSubWindow(child);
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MdiFrame::childActivated(QMdiSubWindow *window)
{
    // No active child (the frame lost the activation): the focus change decides.
    if (!window)
        return;
    if (window == m_activeChild) {
        m_childDeactivated = false;
        return;
    }
    QPointer<QMdiSubWindow> previous = m_activeChild;
    const bool done = m_childDeactivated;
    m_activeChild = window;
    m_childDeactivated = false;
    if (previous && !done)
        deactivateChild(previous);
}

// Whether a window becoming active deactivates the active child: drop-downs, message boxes and
// modal dialogs do not.
static bool deactivates(QWidget *top)
{
    if (!top)
        return false;
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return false;
    if (qobject_cast<QMessageBox *>(top) || top->isModal() || platform::ui::isShownModally(top))
        return false;
    return true;
}

void MdiFrame::focusWindowChanged(QWindow *window)
{
    // A window of another program: nothing here has the focus.
    if (!window || !m_activeChild)
        return;
    if (window == windowHandle()) {
        if (m_activeChild == m_area->activeSubWindow())
            m_childDeactivated = false;
        return;
    }
    QWidget *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) {
            top = w;
            break;
        }
    if (m_childDeactivated || !deactivates(top))
        return;
    m_childDeactivated = true;
    deactivateChild(m_activeChild);
}

void MdiFrame::deactivateChild(QMdiSubWindow *window)
{
    auto *child = qobject_cast<MdiChildWindow *>(window);
    if (child && child->isClosed())
        return;
    if (auto *form = qobject_cast<Form *>(formOf(window)))
        form->deactivated();
}

bool MdiFrame::isClosing(QWidget *form)
{
    auto *w = qobject_cast<MdiChildWindow *>(mdiWindowOf(form));
    return w && w->isClosed();
}

bool MdiFrame::activeChildMaximized() const
{
    QMdiSubWindow *w = mdiWindowOf(ActiveMDIChild());
    return w && w->isVisible() && w->isMaximized();
}

QMdiSubWindow *MdiFrame::addChild(QWidget *form, bool maximized)
{
    maximized = maximized || activeChildMaximized();
    auto *window = new MdiChildWindow;
    // A form given its size keeps it; the MDI area would size the window to the layout's hint.
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const QSize size = form->size();
    window->setForm(form);
    window->setObjectName(form->objectName() + QStringLiteral("Window"));
    m_area->addSubWindow(window);
    if (maximized) {
        window->showMaximized();
    } else {
        window->show();
        if (sized) {
            const QSize area = m_area->viewport()->size();
            const QSize frame = window->size() - window->widget()->size();
            window->resize((size + frame).boundedTo(area));
            // Moved in where the larger window would reach past the area's edge.
            window->move(std::max(0, std::min(window->x(), area.width() - window->width())),
                         std::max(0, std::min(window->y(), area.height() - window->height())));
        }
    }
    m_area->setActiveSubWindow(window);
    return window;
}

QList<QMdiSubWindow *> MdiFrame::windows() const
{
    QList<QMdiSubWindow *> list;
    for (auto *w : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<MdiChildWindow *>(w);
        if (!child || !child->isClosed())
            list.append(w);
    }
    return list;
}

QWidget *MdiFrame::ActiveMDIChild() const
{
    auto *w = m_area->activeSubWindow();
    if (!w) {
        // Without an active window (the frame itself not active), the front one.
        const auto list = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        w = list.isEmpty() ? nullptr : list.last();
    }
    auto *child = qobject_cast<MdiChildWindow *>(w);
    if (child && child->isClosed())
        return nullptr;
    return formOf(w);
}

QList<QWidget *> MdiFrame::MDIChildren() const
{
    QList<QWidget *> forms;
    for (auto *w : windows())
        if (QWidget *form = formOf(w))
            forms.append(form);
    return forms;
}

void MdiFrame::bringToFront(QWidget *form)
{
    QMdiSubWindow *w = mdiWindowOf(form);
    if (!w)
        return;
    if (w != m_area->activeSubWindow() && !w->isMaximized() && activeChildMaximized())
        w->showMaximized();
    else if (w->isMinimized())
        w->showNormal();
    else if (!w->isVisible())
        w->show();
    w->raise();
    m_area->setActiveSubWindow(w);
}

void MdiFrame::setWindowMenu(QMenu *menu)
{
    if (m_windowMenu)
        disconnect(m_windowMenu, nullptr, this, nullptr);
    m_windowMenu = menu;
    if (menu)
        connect(menu, &QMenu::aboutToShow, this, &MdiFrame::updateWindowMenu);
    updateWindowMenu();
}

void MdiFrame::updateWindowMenu()
{
    for (QAction *a : std::as_const(m_windowItems))
        delete a;
    m_windowItems.clear();
    if (!m_windowMenu)
        return;
    const auto list = windows();
    if (list.isEmpty())
        return;
    const auto existing = m_windowMenu->actions();
    if (!existing.isEmpty() && !existing.last()->isSeparator())
        m_windowItems.append(m_windowMenu->addSeparator());
    QMdiSubWindow *active = m_area->activeSubWindow();
    int n = 0;
    for (QMdiSubWindow *w : list) {
        ++n;
        const QString title = formOf(w) ? formOf(w)->windowTitle() : w->windowTitle();
        QAction *a = m_windowMenu->addAction(
            n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : QStringLiteral("%1 %2").arg(n).arg(title));
        a->setCheckable(true);
        a->setChecked(w == active);
        QPointer<QMdiSubWindow> target = w;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && formOf(target))
                bringToFront(formOf(target));
        });
        m_windowItems.append(a);
    }
}

void MdiFrame::TileHorizontal()
{
    tile(Qt::Vertical);
}

void MdiFrame::TileVertical()
{
    tile(Qt::Horizontal);
}

void MdiFrame::tile(Qt::Orientation direction)
{
    QList<QMdiSubWindow *> list;
    for (auto *w : windows())
        if (!w->isMinimized())
            list.append(w);
    if (list.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int length = direction == Qt::Vertical ? area.height() : area.width();
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = list[i];
        if (w->isMaximized())
            w->showNormal();
        const int from = length * i / n;
        const int to = length * (i + 1) / n;
        if (direction == Qt::Vertical)
            w->setGeometry(0, from, area.width(), to - from);
        else
            w->setGeometry(from, 0, to - from, area.height());
    }
}

void MdiFrame::Cascade()
{
    m_area->cascadeSubWindows();
}

void MdiFrame::CloseActiveChild()
{
    if (QMdiSubWindow *w = mdiWindowOf(ActiveMDIChild()))
        w->close();
}

bool MdiFrame::CloseChildren()
{
    const auto list = windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto *form = qobject_cast<Form *>(formOf(*it)))
            if (!form->CloseQuery())
                return false;
    QList<QPointer<QMdiSubWindow>> pending;
    for (auto *w : list)
        pending.append(w);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        QMdiSubWindow *w = *it;
        if (!w)
            continue;
        auto *form = qobject_cast<Form *>(formOf(w));
        if (form)
            form->m_asked = true;
        const bool closed = w->close();
        if (form && !closed)
            form->m_asked = false;
        if (!closed)
            return false;
    }
    return true;
}

void MdiFrame::mergeMenus()
{
    QMenuBar *bar = menuBar();
    auto contains = [](const QList<QPointer<QAction>> &list, QAction *a) {
        return std::any_of(list.begin(), list.end(), [a](const QPointer<QAction> &p) { return p == a; });
    };
    // The frame's own menus: whatever the bar holds besides merged child menus, in their order,
    // plus those a child menu replaces at the moment.
    m_own.removeAll(QPointer<QAction>());
    for (QAction *a : bar->actions())
        if (!contains(m_merged, a) && !contains(m_own, a))
            m_own.append(a);

    QList<QAction *> child;
    if (QWidget *form = ActiveMDIChild()) {
        QMenuBar *childBar = nullptr;
        if (auto *f = qobject_cast<Form *>(form))
            childBar = f->m_menu;
        if (!childBar)
            childBar = form->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        if (childBar) {
            childBar->hide();
            child = childBar->actions();
        }
    }
    QList<int> childGroups;
    for (QAction *a : child)
        childGroups.append(groupIndex(a));
    QList<QAction *> merged;
    for (const auto &a : std::as_const(m_own))
        if (!childGroups.contains(groupIndex(a)))
            merged.append(a);
    // A child menu goes behind the frame's menus of the same or a lower group index.
    for (QAction *a : child) {
        const int g = groupIndex(a);
        int pos = 0;
        while (pos < merged.size() && groupIndex(merged[pos]) <= g)
            ++pos;
        merged.insert(pos, a);
    }
    m_merged.clear();
    for (QAction *a : child)
        m_merged.append(a);
    if (bar->actions() == merged)
        return;
    for (QAction *a : bar->actions())
        bar->removeAction(a);
    bar->addActions(merged);
}

void MdiFrame::closeEvent(QCloseEvent *event)
{
    event->setAccepted(CloseChildren()
                       && mayClose([this](bool &canClose) { FormCloseQuery(canClose); }, [this] { FormClose(); }));
}

} // namespace platform::ui
