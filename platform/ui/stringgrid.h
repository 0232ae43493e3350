#pragma once
// Text grid: cells addressed by column and row; the first FixedRows rows are a header that
// scrolls with nothing and cannot be selected. Not editable.

#include <QTableWidget>

namespace platform::ui {

class StringGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    int ColCount() const { return columnCount(); }
    void setColCount(int count);
    int RowCount() const { return rowCount(); }
    void setRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    // Cells(column, row), as the class library addresses them.
    QString Cells(int column, int row) const;
    void setCells(int column, int row, const QString &text);
    void setColWidth(int column, int width) { setColumnWidth(column, width); }
    void setDefaultRowHeight(int height);

private:
    void styleFixedRows();
    int m_fixedRows = 1;
};

} // namespace platform::ui
