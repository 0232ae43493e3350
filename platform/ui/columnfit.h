#pragma once
// Column widths that fit a grid's width: where the columns would reach past its right edge,
// those wider than their content give up room, so that no column pushes another out of sight
// with empty space.

#include <QList>

namespace platform::ui {

struct ColumnRoom
{
    // The width the column's rule gives it.
    int natural = 0;
    // The least width that shows its title and texts whole; the natural width for a column that
    // keeps it.
    int content = 0;
};

// The natural widths while they fit into room; otherwise each column wider than its content gives
// up part of the excess, in proportion to it, until the columns fit or are down to their content.
QList<int> fitColumns(const QList<ColumnRoom> &columns, int room);

} // namespace platform::ui
