/*
 * Drives a data grid through the steps a user takes to add a row, with a GoogleTest assertion at
 * each step. addRowByHand clicks into the grid without opening an editor, clicks the "+", checks
 * that the dataset entered insert or edit state, finds the new row's first editable cell, types
 * into it, and leaves the row by the post button or by a click on another row. expectNewRowStored
 * wraps those steps in a count of stored rows taken before and after. An editable column is one
 * whose model index reports Qt::ItemIsEditable.
 */
#include "support/gridentry.h"

#include "support/events.h"
#include "support/seams.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Returns -1 when no column of the row is editable.
int firstEditableColumn(const platform::ui::DBGrid *grid, int row)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->flags(model->index(row, c)) & Qt::ItemIsEditable)
            return c;
    return -1;
}

// Scrolling first keeps visualRect inside the viewport; for a cell out of view it would give a
// rectangle outside, and the click would land on nothing.
void clickCell(platform::ui::DBGrid *grid, int row, int column)
{
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
}

// A click that puts the keyboard into the grid, as a user working in it has it, without opening
// an editor: on the first editable column of another row, or of the current row when that is
// not the current cell; else below the rows.
void clickIntoGrid(platform::ui::DBGrid *grid)
{
    const QAbstractItemModel *model = grid->model();
    const QModelIndex current = grid->currentIndex();
    for (int r = 0; r < model->rowCount(); ++r) {
        const int column = firstEditableColumn(grid, r);
        // The current cell is passed over, so the click only moves the current cell to another
        // one.
        if (column >= 0 && model->index(r, column) != current) {
            clickCell(grid, r, column);
            return;
        }
    }
    // Reached when no row has an editable cell other than the current one, or there are no rows:
    // the click goes 4 pixels in from the viewport's bottom-left corner.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->viewport()->rect().bottomLeft() + QPoint(4, -4));
}

} // namespace

void addRowByHand(const GridEntry &entry, const QString &text, LeaveRow leave)
{
    platform::ui::DBGrid *grid = entry.grid;
    ASSERT_TRUE(grid && entry.insert);
    platform::db::DataSet *ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    ASSERT_TRUE(ds);
    ASSERT_TRUE(entry.insert->isEnabled());
    // A hidden grid cannot take a click; afterInsert can show it later.
    if (grid->isVisible()) {
        clickIntoGrid(grid);
        QTest::qWait(10);
    }
    QTest::mouseClick(entry.insert, Qt::LeftButton);
    QTest::qWait(10);
    // dsEdit is also accepted, because a window's own new-record button may store the row at once
    // and leave it in edit.
    ASSERT_TRUE(ds->State() == platform::db::dsInsert || ds->State() == platform::db::dsEdit)
        << "the \"+\" starts a new row";
    if (entry.afterInsert)
        entry.afterInsert();
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2.
    const int row = ds->RecNo() - 1;
    ASSERT_EQ(grid->currentIndex().row(), row) << "the grid stands on the new row";
    const int column = firstEditableColumn(grid, row);
    ASSERT_GE(column, 0) << "the new row has an editable cell";
    if (entry.clickIntoCell) {
        clickCell(grid, row, column);
    } else {
        // Without a click into the cell, the keystrokes go to the focus widget, so that widget
        // must be the grid or one of its children, such as its editor.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == grid || grid->isAncestorOf(focus)))
            << "typing after the \"+\" goes into the grid, not into "
            << (focus ? focus->metaObject()->className() + std::string(" ") + focus->objectName().toStdString()
                      : "nothing");
    }
    ASSERT_EQ(grid->currentIndex(), grid->model()->index(row, column)) << "the first editable cell is current";
    typeText(text);

    switch (leave) {
    case LeaveRow::ByPost:
        ASSERT_TRUE(entry.post && entry.post->isEnabled());
        QTest::mouseClick(entry.post, Qt::LeftButton);
        break;
    case LeaveRow::ByOtherRow: {
        const int rows = grid->model()->rowCount();
        ASSERT_GE(rows, 2) << "there is another row to click";
        // The click goes to the same column on row 1 when the new row is row 0, and to row 0
        // otherwise, so it always lands on another row.
        clickCell(grid, row == 0 ? 1 : 0, column);
        break;
    }
    }
    QTest::qWait(10);
    EXPECT_EQ(ds->State(), platform::db::dsBrowse) << "the new row is stored";
}

void expectNewRowStored(const NewRowGrid &grid, LeaveRow leave, const std::function<int(const QString &)> &count)
{
    // The count must start at 0, so the 1 afterwards can only be the row this test added.
    ASSERT_EQ(count(grid.stored), 0);
    grid.open([&](const GridEntry &entry) { addRowByHand(entry, grid.typed, leave); });
    EXPECT_EQ(count(grid.stored), 1);
    // Any message shown during the steps fails the test, a plain OK notice included.
    EXPECT_EQ(messages().texts(), QStringList());
}

} // namespace testsupport
