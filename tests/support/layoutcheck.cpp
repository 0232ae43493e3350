/*
 * Checks the geometry of a shown window and reports through GoogleTest. isControl picks the
 * widgets a user works with, shownControls gathers the visible, non-empty ones, and visiblePart
 * clips each one to its ancestors. expectNothingOverlaps compares these clipped rectangles pair by
 * pair in window coordinates. reachable scrolls every enclosing scroll area to the control and
 * compares what is then visible with what the views can hold. expectAllUsable runs both checks on
 * every page of every tab widget after clicking its tab, and expectColumnsLeaveRoom compares grid
 * column widths with their content hints.
 */
#include "support/layoutcheck.h"

#include "platform/db/field.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace testsupport {

bool isControl(QWidget *w)
{
    // Qt gives its own internal child widgets names starting with "qt_"; these are left out.
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // A child at any depth of a combo box, item view, tab bar or spin box counts as part of that
    // control, so an inner line edit or arrow button is not checked on its own.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p)
            || qobject_cast<QAbstractSpinBox *>(p))
            return false;
    // Labels count as controls as well, so a label drawn over an edit shows up as an overlap.
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
        || qobject_cast<QLabel *>(w);
}

namespace {

// The part of the widget its parents (up to its window) leave visible, in its own coordinates.
QRect visiblePart(QWidget *w)
{
    QRect visible = w->rect();
    QPoint offset;
    // Each step adds the widget's position within one more ancestor and intersects with that
    // ancestor's rectangle, moved back into the widget's coordinates. Example: a 100x20 widget at
    // x=150 in a parent 200 wide; the parent's rectangle shifted by -150 spans x from -150 to 49,
    // so the visible part is 50x20 at 0,0.
    for (QWidget *child = w; !child->isWindow(); child = child->parentWidget()) {
        offset += child->pos();
        visible &= child->parentWidget()->rect().translated(-offset);
    }
    return visible;
}

std::string describe(QWidget *w)
{
    return (w->objectName() + QStringLiteral(" (") + QLatin1String(w->metaObject()->className()) + u')').toStdString();
}

std::string text(QRect r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

std::string text(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
}

} // namespace

::testing::AssertionResult reachable(QWidget *w)
{
    // What a control larger than a scroll area's view can show of it at once.
    QRect showable = w->rect();
    // A window has no enclosing areas to scroll, and the walk stops at the control's own window.
    for (QWidget *p = w->parentWidget(); p && !w->isWindow() && p != w->window(); p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (!area || !area->widget())
            continue;
        // r is the control in the content widget's coordinates. The content widget's position is
        // the negative of the scroll offsets, so shown is the part of the content the viewport
        // shows now.
        const QRect r(w->mapTo(area->widget(), QPoint()), w->size());
        const QRect shown(-area->widget()->pos(), area->viewport()->size());
        auto usable = [](QScrollBar *bar) { return bar->isVisible() && bar->isEnabled(); };
        // A control partly outside the view fails when the bar that would bring it in is hidden or
        // disabled.
        if ((r.left() < shown.left() || r.right() > shown.right()) && !usable(area->horizontalScrollBar()))
            return ::testing::AssertionFailure() << "out of sight and no working horizontal scroll bar";
        if ((r.top() < shown.top() || r.bottom() > shown.bottom()) && !usable(area->verticalScrollBar()))
            return ::testing::AssertionFailure() << "out of sight and no working vertical scroll bar";
        // The whole control (not only an edit's cursor as ensureWidgetVisible does), or from its top
        // left corner as much as the view holds.
        const QRect wanted(r.topLeft(), r.size().boundedTo(shown.size()));
        // ensureVisible takes a centre point and margins, so half the width and height of wanted
        // scroll all of wanted into view. Example: a 300x40 control in a 200x100 view gives wanted
        // 200x40 from the control's top left, so the centre is 100 to the right, with margins 100
        // and 20.
        area->ensureVisible(wanted.center().x(), wanted.center().y(), wanted.width() / 2, wanted.height() / 2);
        // Narrows showable to the viewport as seen from the control after the scroll, so a control
        // larger than the view only has to be visible as far as the view reaches.
        showable &= QRect(w->mapFrom(area->viewport(), QPoint()), area->viewport()->size());
    }
    // Any clipping by an ancestor beyond what the scroll areas allow means the control is cut off.
    if (visiblePart(w) != showable)
        return ::testing::AssertionFailure() << "cut off: " << text(visiblePart(w)) << " of " << text(showable);
    return ::testing::AssertionSuccess();
}

namespace {

// The visible controls of the window.
QList<QWidget *> shownControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isControl(w) && w->isVisible() && !w->size().isEmpty())
            controls << w;
    return controls;
}

} // namespace

void expectNothingOverlaps(QWidget *window)
{
    SCOPED_TRACE(window->objectName().toStdString());
    // Pending events run first, so the checks see the geometry after layout.
    QApplication::processEvents();
    struct Shown
    {
        QWidget *w;
        QRect drawn;
    };
    QList<Shown> drawn;
    const QList<QWidget *> controls = shownControls(window);
    for (QWidget *w : controls) {
        const QSize needed = w->minimumSizeHint();
        // Only buttons and labels are held to minimumSizeHint, since for them a smaller size cuts
        // their text.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)) {
            EXPECT_TRUE(w->width() >= needed.width() && w->height() >= needed.height())
                << describe(w) << " cut: " << text(w->size()) << ", needs " << text(needed);
        }
        const QRect part = visiblePart(w);
        // A control clipped away entirely draws nothing, so it cannot overlap anything.
        if (!part.isEmpty())
            drawn.append({w, part.translated(w->mapTo(window, QPoint()))});
    }
    for (qsizetype i = 0; i < drawn.size(); ++i)
        for (qsizetype j = i + 1; j < drawn.size(); ++j) {
            QWidget *a = drawn[i].w;
            QWidget *b = drawn[j].w;
            // Nested widgets always overlap, so only pairs where neither contains the other are
            // compared.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            EXPECT_FALSE(drawn[i].drawn.intersects(drawn[j].drawn))
                << describe(a) << " and " << describe(b) << " overlap";
        }
}

void expectAllUsable(QWidget *window, QSize screen)
{
    SCOPED_TRACE(window->objectName().toStdString());
    // The frame geometry includes the window frame, so the frame must fit on the screen too.
    EXPECT_LE(window->window()->frameGeometry().width(), screen.width());
    EXPECT_LE(window->window()->frameGeometry().height(), screen.height());
    QList<QTabWidget *> pageControls = window->findChildren<QTabWidget *>();
    // The leading nullptr gives one pass over the window as it stands, with a count of 1 and an
    // empty page name, before any tab is clicked.
    pageControls.prepend(nullptr);
    int checked = 0;
    for (QTabWidget *pages : pageControls) {
        const int count = pages ? pages->count() : 1;
        for (int i = 0; i < count; ++i) {
            QString page;
            if (pages) {
                QTabBar *bar = pages->tabBar();
                // Hidden tab widgets and hidden tabs are skipped without a click.
                if (!pages->isVisible() || !bar->isTabVisible(i))
                    continue;
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                // If the click did not switch the page, this check stops, because the checks that
                // follow would run on the wrong page.
                ASSERT_EQ(pages->currentIndex(), i);
                page = bar->tabText(i);
            }
            SCOPED_TRACE(page.toStdString());
            expectNothingOverlaps(window);
            // Every pass checks all shown controls, so controls outside the tab widget are checked
            // again on each page.
            for (QWidget *w : shownControls(window)) {
                ++checked;
                EXPECT_TRUE(reachable(w)) << describe(w);
            }
        }
    }
    // Requires at least 3 controls checked in all; a window with nothing shown would otherwise
    // pass with nothing to check.
    EXPECT_GE(checked, 3);
}

void expectColumnsLeaveRoom(platform::ui::DBGrid *grid)
{
    SCOPED_TRACE(grid->objectName().toStdString());
    QApplication::processEvents();
    QHeaderView *header = grid->horizontalHeader();
    // There is nothing to check when the grid is hidden or when the header's full length fits in
    // the viewport.
    if (!grid->isVisible() || header->length() <= grid->viewport()->width())
        return;
    for (int c = 0; c < grid->dataModel()->columnCount(); ++c) {
        const platform::db::Field *f = grid->dataModel()->field(c);
        // Only string and memo columns with a negative Width are held to their content; the rest
        // are skipped.
        if (!f || grid->dataModel()->column(c).Width >= 0
            || (f->DataType() != platform::db::ftString && f->DataType() != platform::db::ftMemo))
            continue;
        // The content width is the larger of the title's hint and the widest row in view. The cast
        // reaches the public base declaration of sizeHintForColumn, and the call still dispatches
        // virtually.
        const int content
            = std::max(header->sectionSizeHint(c), static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(c));
        EXPECT_LE(grid->columnWidth(c), content) << f->FieldName().toStdString() << " wider than its texts";
    }
}

} // namespace testsupport
