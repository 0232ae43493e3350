#pragma once
// The data grid over a data source's dataset, and the Qt item model under it.
//
// The grid follows the dataset's current row and moves it: choosing another row moves the
// dataset, which posts a changed row first and drops an untouched new one; a post that fails
// keeps the user on the row with the message. Editing in place: typing or a click on the current
// cell opens its editor, the first change puts the dataset into edit state; Boolean fields are
// check boxes; a field's edit mask gives a masked editor, a column's pick list a drop-down; a text
// the field cannot take shows the conversion error once, whichever way the cell is left, and keeps
// the cell open in its row with the text. A post hands in the open cell's text first. Insert
// inserts, Ctrl+Del deletes (after "Datensatz löschen?" with dgConfirmDelete), Escape cancels the
// edit.

#include "platform/db/datasource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

namespace platform::ui {

enum DBGridOption : unsigned {
    dgEditing = 1u << 0,
    dgTitles = 1u << 1,
    dgIndicator = 1u << 2,
    dgColumnResize = 1u << 3,
    dgColLines = 1u << 4,
    dgRowLines = 1u << 5,
    dgTabs = 1u << 6,
    dgRowSelect = 1u << 7,
    dgAlwaysShowSelection = 1u << 8,
    dgConfirmDelete = 1u << 9,
    dgCancelOnExit = 1u << 10,
};
using DBGridOptions = unsigned;
// The class library's defaults.
inline constexpr DBGridOptions DefaultGridOptions = dgEditing | dgTitles | dgIndicator | dgColumnResize
    | dgColLines | dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;

// A declared column of a grid.
struct Column
{
    QString FieldName;
    // Empty: the field's display label.
    QString Title;
    // Pixels; -1: from the field's display width.
    int Width = -1;
    bool ReadOnly = false;
    // Values offered in a drop-down while editing the cell.
    QStringList PickList;
    bool Visible = true;
    // The cells' background; invalid: the grid's.
    QColor Color;
    // The cells' font and text colour; unset / invalid: the grid's.
    std::optional<QFont> Font;
    QColor FontColor;
};

class DBGrid;

// Table model over a dataset: one row per record (1-based record number = row + 1), one column
// per declared column or, without declared columns, per visible field.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSet(platform::db::DataSet *dataSet);
    platform::db::DataSet *dataSet() const { return m_dataSet; }
    QList<Column> &declared() { return m_declared; }

    // Re-reads row count and fields from the dataset.
    void refresh();
    // Repaints a row (-1: every row) without changing the structure.
    void rowsChanged(int row = -1);
    // The row marked in the indicator column and its mark.
    void setIndicator(int row, QString mark);
    // Whether cells may be edited at all.
    void setEditable(bool on) { m_editable = on; }

    platform::db::Field *field(int column) const;
    const Column &column(int column) const;
    int rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Called for a change of a Boolean cell by the user (the grid puts it into the record).
    std::function<bool(const QModelIndex &)> onToggle;

private:
    struct Effective
    {
        Column column;
        QPointer<platform::db::Field> field;
        // Index into the declared columns, or -1.
        int declared = -1;
    };
    void resolve();
    int countRows() const;

    QPointer<platform::db::DataSet> m_dataSet;
    QList<Column> m_declared;
    QList<Effective> m_columns;
    int m_rows = 0;
    int m_indicatorRow = -1;
    QString m_indicatorMark;
    bool m_editable = true;
};

class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    platform::db::DataSource *DataSource() const;
    void setDataSource(platform::db::DataSource *source);
    DBGridOptions Options() const { return m_options; }
    void setOptions(DBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // Declared columns; without any the grid shows every visible field.
    Column &addColumn(const QString &fieldName, const QString &title = {}, int width = -1);
    QList<Column> &Columns() { return m_model->declared(); }
    // Applies changes made to Columns() afterwards.
    void columnsChanged();
    DataSetModel *dataModel() const { return m_model; }
    // The field of the current column.
    platform::db::Field *SelectedField() const;
    int SelectedIndex() const { return currentIndex().column(); }

signals:
    // A click on a data cell (the column's index).
    void OnCellClick(int column);
    void OnDblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Link;
    class Delegate;
    friend class Delegate;
    struct Pending
    {
        int row = -1;
        int column = -1;
        QString text;
        bool isSet() const { return row >= 0; }
    };

    platform::db::DataSet *dataSet() const;
    bool canEdit() const;
    void applyOptions();
    void applyColumnWidths();
    // Where the columns reach past the grid's width, text columns at their rule's width give up
    // what their title and the rows shown do not need (until the user sizes a column himself).
    void fitColumnsToRoom();
    int contentWidth(int column) const;
    // Puts the view on the dataset's current row.
    void syncCurrent();
    void updateIndicator();
    // Rebuilds the view (now, or after the view event under way).
    void resetModel();
    void flush();
    // The text of the open editor, or of a refused one, into its field; throws when it fails.
    void handIn();
    void reopenPending();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool toggle(const QModelIndex &index);
    void deleteRecord();

    DataSetModel *m_model;
    Link *m_link;
    Delegate *m_delegate;
    DBGridOptions m_options = DefaultGridOptions;
    bool m_readOnly = false;
    // Re-entry state. The grid and its dataset call each other, so one side must know when the
    // other is the cause:
    // - m_busy: the grid itself is changing the dataset (opening an edit, handing in a cell,
    //   moving rows); a dataset notice that arrives meanwhile does not rebuild the view at once but
    //   sets m_needReset, and flush() rebuilds it once the grid's own step is over.
    // - m_syncing: the grid is moving its view to follow the dataset (rebuild, current row); the
    //   current-cell changes this makes are not user moves and move no record.
    // - m_commitFailed with m_pending: a cell's text was refused; the next current-cell change goes
    //   back to that cell, and reopenPending() opens it again with the refused text.
    int m_busy = 0;
    bool m_needReset = false;
    int m_syncing = 0;
    bool m_commitFailed = false;
    Pending m_pending;
    QPersistentModelIndex m_pressed;
    bool m_pressedCurrent = false;
    QString m_columnsApplied;
    // The widths the column rule gave, the widest texts seen, whether the user has sized a column.
    QList<int> m_ruleWidths;
    QList<int> m_contentWidths;
    bool m_userSized = false;
    int m_sizing = 0;
    int m_lastColumn = 0;
};

} // namespace platform::ui
