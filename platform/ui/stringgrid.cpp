/*
 * Makes a QTableWidget into a read-only text grid addressed column first. The first m_fixedRows
 * rows get the button colour and lose selectability. Each change of column count, row count or
 * fixed-row count calls styleFixedRows, which fills the fixed rows with items and restores normal
 * flags on existing items below them. A cell without an item reads as an empty string.
 */
#include "stringgrid.h"

#include <QHeaderView>

namespace platform::ui {

StringGrid::StringGrid(QWidget *parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColCount(5);
    setRowCount(5);
}

void StringGrid::setColCount(int count)
{
    // A negative count clamps to 0.
    setColumnCount(std::max(0, count));
    styleFixedRows();
}

void StringGrid::setRowCount(int count)
{
    QTableWidget::setRowCount(std::max(0, count));
    styleFixedRows();
}

void StringGrid::setFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    styleFixedRows();
}

QString StringGrid::Cells(int column, int row) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void StringGrid::setCells(int column, int row, const QString &text)
{
    // Writes outside the grid are ignored.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
        // A new item in a fixed row is styled as styleFixedRows would style it.
        if (row < m_fixedRows) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
        }
    }
    it->setText(text);
}

void StringGrid::setDefaultRowHeight(int height)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
}

void StringGrid::styleFixedRows()
{
    // The min keeps a fixed-row count above the row count from indexing past the table.
    for (int r = 0; r < std::min(m_fixedRows, rowCount()); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem *it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
        }
    // Rows that stopped being fixed get normal flags and background back. For example,
    // setFixedRows(2) then setFixedRows(1) makes row 1 selectable again.
    for (int r = m_fixedRows; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem *it = item(r, c)) {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setBackground(QBrush());
            }
}

} // namespace platform::ui
