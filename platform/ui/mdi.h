#pragma once
// Forms with the class library's closing steps, and the MDI frame: children that exist at most
// once, a window menu listing them, the active child's menus merged into the frame's menu bar,
// horizontal and vertical tiling and cascade, and a frame that asks every child before closing.

#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class QMenu;
class QMenuBar;
class QWindow;

namespace platform::ui {

// Menus merge by group index: while a child is active, each of its menus replaces the frame's
// menus of the same group index, and the others fall into place by group index.
void setGroupIndex(QMenu *menu, int index);
int groupIndex(const QAction *menuAction);

// A form (window or MDI child) with the closing steps of the class library: FormCloseQuery may
// refuse the close, FormClose runs the closing steps. An exception in either keeps the form open
// and is shown by the central error display.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }
    // Asks the form whether it may close (runs FormCloseQuery).
    bool CloseQuery();
    // Closes the form: its MDI window when it is an MDI child.
    bool Close();
    // The MDI window around the form, if it is an MDI child.
    QMdiSubWindow *mdiWindow() const;
    // The form's own menu bar; while the form is the active MDI child its menus merge into the
    // frame's menu bar (and it is not shown itself).
    QMenuBar *Menu();

signals:
    // An MDI child stopped being the program's active window: another MDI child became active,
    // or another window of the program (not a drop-down, a message box or a modal dialog, and not
    // a window of another program). Runs after FormDeactivate; never while the form closes.
    void OnDeactivate();

protected:
    virtual void FormCloseQuery(bool &canClose) { (void)canClose; }
    virtual void FormClose() {}
    // As OnDeactivate.
    virtual void FormDeactivate() {}
    void closeEvent(QCloseEvent *event) override;

private:
    friend class MdiFrame;
    void deactivated();
    bool m_asked = false;
    bool m_closing = false;
    QMenuBar *m_menu = nullptr;
};

// The MDI window around a child form; it frees itself (and the form) when closed. A window
// smaller than its form's layout allows scrolls the form instead of squeezing its controls
// over one another; the window's title is the form's.
class MdiChildWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit MdiChildWindow(QWidget *parent = nullptr);
    bool isClosed() const { return m_closed; }
    void setForm(QWidget *form);
    QWidget *form() const { return m_form; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool m_closed = false;
    QPointer<QWidget> m_form;
};

// The MDI window around a child form, or nullptr.
QMdiSubWindow *mdiWindowOf(const QWidget *form);
// The form in an MDI window.
QWidget *formOf(const QMdiSubWindow *window);

class MdiFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    QMdiArea *mdiArea() const { return m_area; }

    // Puts the form into a new MDI window and shows it: maximised if asked or while the active
    // child is maximised, otherwise at the form's size.
    QMdiSubWindow *addChild(QWidget *form, bool maximized = false);

    // The single instance held in ref: created by make() on first use, shown and brought to the
    // front otherwise. The reference clears itself when the form is freed.
    template<class F, class Make>
    F *ShowChild(QPointer<F> &ref, Make make, bool maximized = false)
    {
        const bool existed = ref && !isClosing(ref);
        F *form = CreateChild(ref, make, maximized);
        if (existed)
            bringToFront(form);
        return form;
    }
    // As ShowChild, but an existing window is left where it is.
    template<class F, class Make>
    F *CreateChild(QPointer<F> &ref, Make make, bool maximized = false)
    {
        if (ref && isClosing(ref))
            ref = nullptr;
        if (!ref) {
            F *form = make();
            ref = form;
            addChild(form, maximized);
        }
        return ref;
    }

    // The active child form, or nullptr.
    QWidget *ActiveMDIChild() const;
    // The child forms in the order they were created.
    QList<QWidget *> MDIChildren() const;
    int MDIChildCount() const { return int(MDIChildren().size()); }
    // Shows, raises and activates the form's window; maximised while the active child is.
    void bringToFront(QWidget *form);

    // The menu below whose items the open children are listed.
    void setWindowMenu(QMenu *menu);
    QMenu *WindowMenu() const { return m_windowMenu; }
    // Lists the children in the window menu now (it also happens whenever the menu opens).
    void updateWindowMenu();

    // Stacks the children, each the full width of the client area.
    void TileHorizontal();
    // Places the children side by side, each the full height of the client area.
    void TileVertical();
    void Cascade();

    // Closes the active child, if there is one (its closing steps decide).
    void CloseActiveChild();
    // Asks every child whether it may close, last to first, before closing any; then closes
    // them last to first. False when one refused.
    bool CloseChildren();

    // Merges the active child's menus into the menu bar (done on every activation).
    void mergeMenus();

protected:
    virtual void FormCloseQuery(bool &canClose) { (void)canClose; }
    virtual void FormClose() {}
    // Closing the frame closes its children first; a child that refuses keeps the frame open.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isClosing(QWidget *form);
    bool activeChildMaximized() const;
    // Deactivation of the active child: by another child, or by another window of the program.
    void childActivated(QMdiSubWindow *window);
    void focusWindowChanged(QWindow *window);
    void deactivateChild(QMdiSubWindow *window);
    // Lays the children out one after the other in the direction given, each filling the other.
    void tile(Qt::Orientation direction);
    QList<QMdiSubWindow *> windows() const;

    QMdiArea *m_area;
    QPointer<QMenu> m_windowMenu;
    QList<QAction *> m_windowItems;
    QList<QPointer<QAction>> m_merged;
    QList<QPointer<QAction>> m_own;
    QPointer<QMdiSubWindow> m_activeChild;
    // The active child was deactivated by another window and has not been active since.
    bool m_childDeactivated = false;
};

} // namespace platform::ui
