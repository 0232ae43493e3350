/*
 * Shows a dataset's records in a Qt table view and lets the user edit them in place. DataSetModel
 * maps visible fields or declared columns to table columns and reads each cell through a
 * RecordView on record row + 1. DBGrid::Link turns dataset notifications into a model rebuild or a
 * cursor resync. DBGrid::Delegate opens editors, writes their text to the field and keeps refused
 * text in m_pending so the editor comes back. DBGrid keeps the view's current cell and the
 * dataset's RecNo in step both ways; m_busy defers rebuilds while a field write or cursor move
 * runs, and m_syncing marks cursor moves the grid makes itself.
 */
#include "dbgrid.h"

#include "columnfit.h"
#include "controls.h"
#include "maskedit.h"

#include "platform/db/dataset.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace platform::ui {

using platform::db::DataSet;
using platform::db::Field;

// The question asked before a delete when dgConfirmDelete is set.
static QString gridDeleteQuestion()
{
    return QStringLiteral("Datensatz löschen?");
}

static bool isEditing(const DataSet *ds)
{
    // A null dataset counts as not editing; only edit and insert states count, which decides
    // whether Escape cancels.
    return ds && (ds->State() == platform::db::dsEdit || ds->State() == platform::db::dsInsert);
}

// Whether a field can take text typed into a cell (not read-only, calculated, a key, or a column
// of another table than the one a query writes back to).
static bool typable(const Field *f)
{
    // Null-safe; everything else is left to Field::CanModify.
    return f && f->CanModify();
}

// ---------------------------------------------------------------------------------------------
// DataSetModel

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

// A null dataset gives a model with no rows, and no columns unless some are declared.
void DataSetModel::setDataSet(DataSet *dataSet)
{
    m_dataSet = dataSet;
    refresh();
}

// Without declared columns, one column per visible field in field order; otherwise one per visible
// declared column. Its field is null when there is no dataset or no such field; the column still
// shows, with empty cells and the field name as title.
void DataSetModel::resolve()
{
    // Cleared first, so a missing dataset with no declared columns leaves zero columns.
    m_columns.clear();
    DataSet *ds = m_dataSet;
    if (m_declared.isEmpty()) {
        if (!ds)
            return;
        for (Field *f : ds->Fields()) {
            if (!f->Visible())
                continue;
            Effective e;
            e.column.FieldName = f->FieldName();
            e.field = f;
            m_columns.append(e);
        }
        return;
    }
    for (int i = 0; i < m_declared.size(); ++i) {
        const Column &c = m_declared[i];
        if (!c.Visible)
            continue;
        Effective e;
        e.column = c;
        // The declared index lets column() read the live declared entry later.
        e.declared = i;
        e.field = ds ? ds->FindField(c.FieldName) : nullptr;
        m_columns.append(e);
    }
}

int DataSetModel::countRows() const
{
    DataSet *ds = m_dataSet;
    if (!ds || !ds->Active())
        return 0;
    // The larger of the two keeps a row for a record past the counted ones: RecordCount 5 while
    // RecNo is 6 gives 6 rows.
    return std::max(ds->RecordCount(), ds->RecNo());
}

void DataSetModel::refresh()
{
    beginResetModel();
    resolve();
    m_rows = countRows();
    // An indicator on a row that no longer exists is dropped, so headerData never marks it.
    if (m_indicatorRow >= m_rows)
        m_indicatorRow = -1;
    endResetModel();
}

void DataSetModel::rowsChanged(int row)
{
    // Row is zero-based; a negative row repaints every cell, a row past the end is ignored, and
    // with no rows or columns nothing is sent.
    if (m_rows == 0 || m_columns.isEmpty())
        return;
    if (row < 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    else if (row < m_rows)
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataSetModel::setIndicator(int row, QString mark)
{
    const int old = m_indicatorRow;
    m_indicatorRow = row;
    m_indicatorMark = std::move(mark);
    // Both the old and the new row header repaint so the mark moves; row -1 only clears it.
    if (old >= 0 && old < m_rows)
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < m_rows)
        emit headerDataChanged(Qt::Vertical, row, row);
}

Field *DataSetModel::field(int column) const
{
    // Null for an out-of-range column and for a column whose field was not found.
    return column >= 0 && column < m_columns.size() ? m_columns[column].field.data() : nullptr;
}

const Column &DataSetModel::column(int column) const
{
    // Returned for an out-of-range column: default settings, no colors, no font.
    static const Column none;
    if (column < 0 || column >= m_columns.size())
        return none;
    // A declared column is read as it stands now: settings made after adding it count.
    const int declared = m_columns[column].declared;
    // The name check guards against m_declared having changed since resolve(); then the copy taken
    // at resolve() is used.
    if (declared >= 0 && declared < m_declared.size()
        && m_declared[declared].FieldName == m_columns[column].column.FieldName)
        return m_declared[declared];
    return m_columns[column].column;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    DataSet *ds = m_dataSet;
    Field *f = field(index.column());
    // Every read below is guarded, so a closed dataset or a column without a field gives empty
    // cells.
    if (!index.isValid() || !ds || !ds->Active() || !f)
        return {};
    // The structure may be behind the dataset for a moment; never read past its records.
    if (index.row() >= countRows())
        return {};
    // Boolean fields show no text, only a check box.
    const bool boolean = f->DataType() == platform::db::ftBoolean;
    switch (role) {
    case Qt::DisplayRole: {
        if (boolean)
            return {};
        // RecNo is one-based, so view row 0 reads record 1.
        platform::db::RecordView view(*ds, index.row() + 1);
        return f->DisplayText();
    }
    case Qt::EditRole: {
        platform::db::RecordView view(*ds, index.row() + 1);
        return f->Text();
    }
    case Qt::CheckStateRole: {
        if (!boolean)
            return {};
        platform::db::RecordView view(*ds, index.row() + 1);
        // A null boolean shows as the partial state, which toggle() treats as false.
        if (f->IsNull())
            return Qt::PartiallyChecked;
        return f->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        // Horizontal alignment comes from the field; every cell is centred vertically.
        return QVariant::fromValue(f->Alignment() | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor &c = column(index.column()).Color;
        // An invalid color or an unset font gives an empty variant, so the view's default applies.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor &c = column(index.column()).FontColor;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: {
        const auto &font = column(index.column()).Font;
        return font ? QVariant(*font) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == m_indicatorRow ? m_indicatorMark : QString();
    if (section < 0 || section >= m_columns.size())
        return {};
    const Effective &e = m_columns[section];
    // Title first, then the field's label, then the bare field name when the field is missing.
    if (!e.column.Title.isEmpty())
        return e.column.Title;
    return e.field ? e.field->DisplayLabel() : e.column.FieldName;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Field *f = field(index.column());
    // The grid-wide flag, the field and the column's ReadOnly must all allow it.
    if (!m_editable || !typable(f) || column(index.column()).ReadOnly)
        return flags;
    // Boolean cells are checkable rather than editable: a click goes through setData to toggle(),
    // never to an editor.
    if (f->DataType() == platform::db::ftBoolean)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    // The new value is ignored; toggle() flips the field itself. Typed text reaches the field
    // through the delegate, not here.
    if (role == Qt::CheckStateRole && onToggle)
        return onToggle(index);
    return false;
}

// ---------------------------------------------------------------------------------------------
// DBGrid::Link

class DBGrid::Link : public platform::db::DataLink
{
public:
    explicit Link(DBGrid *grid) : m_grid(grid) {}

protected:
    // Opening, closing or changing the dataset's structure rebuilds the whole model.
    void ActiveChanged() override { m_grid->resetModel(); }
    void DataSetChanged() override { m_grid->resetModel(); }
    // Scrolling only moves the current cell; rows and columns stay.
    void DataSetScrolled() override { m_grid->syncCurrent(); }
    void RecordChanged(Field *) override
    {
        if (DataSet *ds = GetDataSet())
            m_grid->m_model->rowsChanged(ds->RecNo() - 1);
    }
    void EditingChanged() override
    {
        // Leaving edit or insert state drops held text so it cannot come back into another record.
        if (!Editing())
            m_grid->m_pending = {};
        m_grid->updateIndicator();
    }
    // When the dataset asks for the control's data, the open editor's or held text is written to
    // the field.
    void UpdateData() override { m_grid->handIn(); }

private:
    DBGrid *m_grid;
};

// ---------------------------------------------------------------------------------------------
// DBGrid::Delegate: in-place editors and cell lines

class DBGrid::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Tracked so handIn, reopenPending and resetModel find the open editor; the QPointer turns
    // null if the widget is deleted.
    QPointer<QWidget> editor;
    QPersistentModelIndex editorIndex;

    // Puts the dataset in edit state before any editor exists; if Edit throws or returns false,
    // editing stays false and no editor opens. A pick list gives an editable drop-down, an active
    // lookup a fixed list of the lookup result field over all lookup records, anything else a
    // MaskEdit with the field's mask, or a length limit for sized string fields.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        DBGrid *g = m_grid;
        Field *f = g->m_model->field(index.column());
        const Column &column = g->m_model->column(index.column());
        if (!g->canEdit() || !typable(f) || column.ReadOnly || f->DataType() == platform::db::ftBoolean)
            return nullptr;
        bool editing = false;
        // Notifications raised by Edit defer their rebuild, so the view is not reset under the
        // editor being made.
        ++g->m_busy;
        guarded([&] { editing = g->m_link->Edit(); });
        --g->m_busy;
        if (!editing)
            return nullptr;
        QWidget *w = nullptr;
        if (!column.PickList.isEmpty()) {
            auto *combo = new ComboBox(parent);
            combo->setStyle(ComboStyle::DropDown);
            combo->setItems(column.PickList);
            w = combo;
        } else if (f->Lookup() && f->LookupDataSet() && f->LookupDataSet()->Active()) {
            auto *combo = new ComboBox(parent);
            combo->setStyle(ComboStyle::DropDownList);
            DataSet *list = f->LookupDataSet();
            QStringList items;
            if (Field *shown = list->FindField(f->LookupResultField())) {
                // Lookup records are one-based, 1 to RecordCount.
                for (int r = 1; r <= list->RecordCount(); ++r) {
                    platform::db::RecordView view(*list, r);
                    items << shown->DisplayText();
                }
            }
            combo->setItems(items);
            w = combo;
        } else {
            auto *edit = new MaskEdit(parent);
            // The mask is checked when the text is handed in (ValidateEdit in setModelData), not
            // on leaving.
            edit->setCheckOnLeave(false);
            edit->setFrame(false);
            if (!f->EditMask().isEmpty())
                edit->setEditMask(f->EditMask());
            else if (f->DataType() == platform::db::ftString && f->Size() > 0)
                edit->setMaxLength(f->Size());
            w = edit;
        }
        // createEditor is const in Qt's interface, but the delegate has to remember the editor.
        const_cast<Delegate *>(this)->editor = w;
        const_cast<Delegate *>(this)->editorIndex = index;
        return w;
    }

    void destroyEditor(QWidget *w, const QModelIndex &index) const override
    {
        // Tracking is cleared only for the tracked widget, since an older editor may be destroyed
        // after a newer one opened.
        if (w == editor) {
            const_cast<Delegate *>(this)->editor = nullptr;
            const_cast<Delegate *>(this)->editorIndex = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(w, index);
    }

    void setEditorData(QWidget *w, const QModelIndex &index) const override
    {
        Field *f = m_grid->m_model->field(index.column());
        const Pending &p = m_grid->m_pending;
        // Text held after a refused write at this cell wins over the field, so a reopened editor
        // shows what was typed.
        const QString text = p.isSet() && p.row == index.row() && p.column == index.column()
            ? p.text
            : f ? f->Text() : QString();
        if (auto *combo = qobject_cast<ComboBox *>(w))
            combo->setText(text);
        else if (auto *edit = qobject_cast<MaskEdit *>(w))
            edit->setText(text);
    }

    void setModelData(QWidget *w, QAbstractItemModel *, const QModelIndex &index) const override
    {
        DBGrid *g = m_grid;
        Field *f = g->m_model->field(index.column());
        if (!f)
            return;
        const QString text = textOf(w);
        const Pending &p = g->m_pending;
        const bool pendingHere = p.isSet() && p.row == index.row() && p.column == index.column();
        // Unchanged text is not written, unless text is held here from a refused write.
        if (!pendingHere && text == f->Text())
            return;
        // Rebuilds asked for during the write wait until it is done.
        ++g->m_busy;
        try {
            if (auto *edit = qobject_cast<MaskEdit *>(w))
                edit->ValidateEdit();
            f->SetText(text);
            g->m_pending = {};
        } catch (...) {
            platform::ui::showCurrentException();
            g->m_pending = {index.row(), index.column(), text};
            g->m_commitFailed = true;
            QTimer::singleShot(0, g, &DBGrid::reopenPending);
        }
        --g->m_busy;
    }

    // The text an editor holds; an untouched mask counts as empty.
    static QString textOf(QWidget *w)
    {
        if (auto *combo = qobject_cast<ComboBox *>(w))
            return combo->currentText();
        if (auto *edit = qobject_cast<MaskEdit *>(w))
            return edit->ValueText();
        // Any other widget gives an empty text.
        return {};
    }

    // Enter and Tab hand the text in at once (Qt would wait for the event loop, and would not
    // let an empty masked editor go).
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && object == editor) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window in front (a message, a dialog) is no leaving: the editor stays open
            // with its text, and a message about it is not shown a second time.
            if (reason == Qt::ActiveWindowFocusReason)
                return true;
            // A cancel button pressed: the editor stays open with its text, and the click
            // closes it unchecked.
            if (leftForCancelPress(editor, static_cast<QFocusEvent *>(event), [this, w = editor] {
                    if (w)
                        emit closeEditor(w, QAbstractItemDelegate::RevertModelCache);
                }))
                return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto *w = qobject_cast<QWidget *>(object);
            auto *key = static_cast<QKeyEvent *>(event);
            // Shift is ignored so Shift+Tab (Backtab) counts; the keypad flag so keypad Enter
            // counts.
            const auto mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            const int k = key->key();
            // With a drop-down open, Enter picks the item in the list instead of handing the text
            // in.
            const bool popupOpen = qobject_cast<QComboBox *>(w) && static_cast<QComboBox *>(w)->view()->isVisible();
            if (w && w == editor && mods == Qt::NoModifier && !popupOpen
                && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab)) {
                // Qt's view handles this signal at once by calling setModelData, so m_commitFailed
                // is known on the next line.
                emit commitData(w);
                // Refused: the cell stays open with its text, and the key moves nothing.
                if (m_grid->m_commitFailed) {
                    m_grid->m_commitFailed = false;
                    return true;
                }
                // Tab and Backtab go on to the next or previous cell; Enter just closes.
                emit closeEditor(w, k == Qt::Key_Tab       ? QAbstractItemDelegate::EditNextItem
                                    : k == Qt::Key_Backtab ? QAbstractItemDelegate::EditPreviousItem
                                                           : QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The view's own grid is off (applyOptions), so row and column lines are drawn here per
    // option, in the palette's Mid color along each cell's bottom and right edge.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const DBGridOptions o = m_grid->m_options;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        if (o & dgRowLines)
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (o & dgColLines)
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    DBGrid *m_grid;
};

// ---------------------------------------------------------------------------------------------
// DBGrid

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataSetModel(this)), m_link(new Link(this)), m_delegate(new Delegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // A fixed row height of the font height plus 6 pixels.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_model->onToggle = [this](const QModelIndex &index) { return toggle(index); };
    // Application-wide focus changes drive the dgCancelOnExit handling in onFocusChanged.
    connect(qApp, &QApplication::focusChanged, this, &DBGrid::onFocusChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // A resize outside the grid's own sizing is the user's; fitColumnsToRoom then leaves the
        // widths alone until applyColumnWidths runs for a new column set.
        if (!m_sizing)
            m_userSized = true;
    });
    applyOptions();
}

DBGrid::~DBGrid()
{
    // The model and the delegate have the grid as parent; the link is deleted here.
    delete m_link;
}

platform::db::DataSource *DBGrid::DataSource() const
{
    return m_link->GetDataSource();
}

void DBGrid::setDataSource(platform::db::DataSource *source)
{
    m_link->SetDataSource(source);
    resetModel();
}

DataSet *DBGrid::dataSet() const
{
    // Null while the link is inactive, so every caller treats a closed dataset like none.
    return m_link->Active() ? m_link->GetDataSet() : nullptr;
}

bool DBGrid::canEdit() const
{
    DataSet *ds = dataSet();
    // Grid options and read-only flags of grid, link and dataset all have to allow it; false
    // without a dataset.
    return (m_options & dgEditing) && !(m_options & dgRowSelect) && !m_readOnly && !m_link->ReadOnly()
        && ds && ds->CanModify();
}

void DBGrid::setOptions(DBGridOptions options)
{
    m_options = options;
    applyOptions();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    applyOptions();
}

void DBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options & dgTitles);
    verticalHeader()->setVisible(m_options & dgIndicator);
    // Always off; Delegate::paint draws the lines the options ask for.
    setShowGrid(false);
    setSelectionBehavior(m_options & dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setTabKeyNavigation(m_options & dgTabs);
    horizontalHeader()->setSectionResizeMode(m_options & dgColumnResize ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
    // The same as canEdit() without the dataset part, which createEditor and toggle check per
    // cell.
    const bool editable = (m_options & dgEditing) && !(m_options & dgRowSelect) && !m_readOnly;
    m_model->setEditable(editable);
    // A click on the current cell opens its editor at once (mouseReleaseEvent): Qt's own waits for
    // the double-click time and meanwhile takes typed keys for a search that moves the row.
    setEditTriggers(editable
            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
            : QAbstractItemView::NoEditTriggers);
    viewport()->update();
}

Column &DBGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    Column c;
    c.FieldName = fieldName;
    c.Title = title;
    c.Width = width;
    // The returned reference lets a caller set more on the new column; colors, font, ReadOnly and
    // PickList are read live by column(), Width and Visible when columns are next resolved and
    // sized.
    m_model->declared().append(c);
    columnsChanged();
    return m_model->declared().last();
}

void DBGrid::columnsChanged()
{
    // Clearing the signature makes applyColumnWidths size again even when the field names did not
    // change.
    m_columnsApplied.clear();
    resetModel();
}

Field *DBGrid::SelectedField() const
{
    return m_model->field(currentIndex().column());
}

// The display text of the widest value of a date, time or number field, every digit an 8
// ("88.88.8888", "8.888,88 €"); empty for other fields.
static QString widestValue(const Field *f)
{
    namespace sys = platform::sys;
    // Only the shape of the text comes from these sample values: digits are overwritten below,
    // separators and any names from the format stay.
    const QString &format = f->DisplayFormat();
    const QDateTime moment(QDate(2028, 12, 28), QTime(23, 58, 58));
    const double amount = 8888.88;
    QString text;
    switch (f->DataType()) {
    case platform::db::ftDate:
        text = format.isEmpty() ? sys::DateToStr(moment.date()) : sys::FormatDateTime(format, moment);
        break;
    case platform::db::ftDateTime:
        text = format.isEmpty() ? sys::DateTimeToStr(moment) : sys::FormatDateTime(format, moment);
        break;
    case platform::db::ftTime:
        text = format.isEmpty() ? sys::TimeToStr(moment.time()) : sys::FormatDateTime(format, moment);
        break;
    case platform::db::ftCurrency:
    case platform::db::ftFloat:
        if (!format.isEmpty())
            text = sys::FormatFloat(format, amount);
        else if (f->Currency() || f->DataType() == platform::db::ftCurrency)
            text = sys::CurrToStr(amount);
        else
            text = sys::FloatToStrPrec(amount, f->Precision());
        break;
    case platform::db::ftInteger:
    case platform::db::ftAutoInc:
        // An integer without a format measures as five digits; with a format it is formatted like
        // an amount.
        text = format.isEmpty() ? QString::number(88888) : sys::FormatFloat(format, amount);
        break;
    default:
        return {};
    }
    for (QChar &c : text)
        if (c.isDigit())
            c = u'8';
    return text;
}

void DBGrid::applyColumnWidths()
{
    QStringList names;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A column whose field is not there yet (dataset closed) is sized again once it is.
        Field *f = m_model->field(c);
        // A missing field is named with a leading "?", so the signature changes once the field
        // exists and the column is sized again.
        names << (f ? f->FieldName() : u'?' + m_model->column(c).FieldName);
    }
    const QString signature = names.join(u';');
    // Same fields in the same order: widths, including the user's, are left as they are.
    if (signature == m_columnsApplied)
        return;
    m_columnsApplied = signature;
    m_ruleWidths.clear();
    m_contentWidths.clear();
    m_userSized = false;
    ++m_sizing;
    const int charWidth = fontMetrics().averageCharWidth();
    // The cell's text margins and its grid line.
    const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Column &col = m_model->column(c);
        Field *f = m_model->field(c);
        int width = col.Width;
        // A negative width means automatic: the wider of display width and label in average
        // characters plus 8 pixels, at most 300, and with titles at least the header's hint.
        // Display width 20, label 6 and a 7-pixel character give 148; a column without a field
        // counts 10 characters.
        if (width < 0) {
            const int chars = f ? std::max<int>(f->DisplayWidth(), int(f->DisplayLabel().size())) : 10;
            width = std::min(chars * charWidth + 8, 300);
            if (m_options & dgTitles)
                width = std::max(width, horizontalHeader()->sectionSizeHint(c));
        }
        // A date or an amount is never cut, not even in a column given a narrower width.
        if (const QString widest = f ? widestValue(f) : QString(); !widest.isEmpty()) {
            const QFontMetrics metrics(col.Font ? *col.Font : font());
            width = std::max(width, metrics.horizontalAdvance(widest) + padding);
        }
        setColumnWidth(c, width);
        // Kept as each column's starting width for fitColumnsToRoom.
        m_ruleWidths << width;
    }
    --m_sizing;
}

int DBGrid::contentWidth(int column) const
{
    int width = horizontalHeader()->sectionSizeHint(column);
    // The rows in view; before the grid is laid out, the first few.
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = std::min(m_model->rowCount(), first + 50) - 1;
    for (int row = first; row <= last; ++row)
        width = std::max(width, sizeHintForIndex(m_model->index(row, column)).width());
    return width;
}

void DBGrid::fitColumnsToRoom()
{
    // A hidden grid is fitted when it shows.
    if (!isVisible() || m_userSized || m_ruleWidths.size() != m_model->columnCount())
        return;
    QList<ColumnRoom> columns;
    int total = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int rule = m_ruleWidths[c];
        // Each column starts with its computed width as both natural and content width.
        columns.append({rule, rule});
        total += rule;
    }
    // Only when the columns overflow do automatic string and memo columns offer a smaller content
    // width, taken from the widest text seen and never above the computed width.
    if (total > viewport()->width()) {
        // The widest texts seen so far: the columns do not jump as other rows come into view.
        m_contentWidths.resize(columns.size());
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const Field *f = m_model->field(c);
            if (!f || m_model->column(c).Width >= 0
                || (f->DataType() != platform::db::ftString && f->DataType() != platform::db::ftMemo))
                continue;
            m_contentWidths[c] = std::max(m_contentWidths[c], contentWidth(c));
            columns[c].content = std::min(columns[c].natural, m_contentWidths[c]);
        }
    }
    // fitColumns gets the viewport width; only columns whose width differs are set, under m_sizing
    // so this is not taken as a user resize.
    const QList<int> widths = fitColumns(columns, viewport()->width());
    ++m_sizing;
    for (int c = 0; c < widths.size(); ++c)
        if (columnWidth(c) != widths[c])
            setColumnWidth(c, widths[c]);
    --m_sizing;
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumnsToRoom();
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitColumnsToRoom();
}

void DBGrid::resetModel()
{
    // Inside a field write, an editor's creation or a cursor move the view must not be rebuilt;
    // one deferred flush is posted however often this is called.
    if (m_busy) {
        if (!m_needReset) {
            m_needReset = true;
            QTimer::singleShot(0, this, &DBGrid::flush);
        }
        return;
    }
    m_needReset = false;
    // A cell still open goes with the rows it stood in (its text is handed in or dropped by now);
    // the keyboard stays in the grid.
    if (QWidget *open = m_delegate->editor)
        closeEditor(open, QAbstractItemDelegate::NoHint);
    // Cursor changes from the reset must not move the dataset; syncCurrent places the cursor
    // afterwards.
    ++m_syncing;
    // A closed dataset or a disabled source shows an empty grid.
    m_model->setDataSet(m_link->Active() ? m_link->GetDataSet() : nullptr);
    applyColumnWidths();
    fitColumnsToRoom();
    --m_syncing;
    syncCurrent();
}

void DBGrid::flush()
{
    if (m_busy) {
        // Tried again on every event-loop pass until nothing is busy.
        QTimer::singleShot(0, this, &DBGrid::flush);
        return;
    }
    if (m_needReset)
        resetModel();
}

void DBGrid::syncCurrent()
{
    // The model is stale while a rebuild waits; the rebuild syncs when it runs.
    if (m_needReset)
        return;
    DataSet *ds = dataSet();
    const int row = ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
    // The dataset is at a record the model has no row for, such as one just appended: rebuild
    // instead.
    if (row >= m_model->rows()) {
        resetModel();
        return;
    }
    ++m_syncing;
    if (row < 0 || m_model->columnCount() == 0) {
        if (selectionModel())
            selectionModel()->clear();
    } else {
        // A rebuilt view keeps the column the user was in.
        int column = currentIndex().isValid() ? currentIndex().column() : m_lastColumn;
        // A column gone from the model falls back to the first one.
        if (column < 0 || column >= m_model->columnCount())
            column = 0;
        const QModelIndex target = m_model->index(row, column);
        if (currentIndex() != target) {
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            if (m_options & dgRowSelect)
                flags |= QItemSelectionModel::Rows;
            // Under m_syncing, so currentChanged does not move the dataset back.
            selectionModel()->setCurrentIndex(target, flags);
        }
        scrollTo(target);
    }
    --m_syncing;
    updateIndicator();
}

void DBGrid::updateIndicator()
{
    DataSet *ds = dataSet();
    if (!ds || ds->IsEmpty()) {
        m_model->setIndicator(-1, QString());
        return;
    }
    // Browse, edit and insert states each get their own mark on the current record's row header.
    QString mark = QStringLiteral("►");
    if (ds->State() == platform::db::dsEdit)
        mark = QStringLiteral("I");
    else if (ds->State() == platform::db::dsInsert)
        mark = QStringLiteral("*");
    m_model->setIndicator(ds->RecNo() - 1, mark);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Remembered even during syncing, so a rebuilt view returns to this column.
    if (current.isValid())
        m_lastColumn = current.column();
    if (m_syncing) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // Rebuilds asked for by the commit or by the record move wait until this method is done.
    ++m_busy;
    // The base commits an editor still open on the previous cell.
    QTableView::currentChanged(current, previous);
    DataSet *ds = dataSet();
    bool back = false;
    if (m_commitFailed) {
        m_commitFailed = false;
        back = true;
    } else if (current.isValid() && ds && current.row() + 1 != ds->RecNo()) {
        // Moving to another row posts a changed row first; a failure keeps the user here.
        back = !guarded([&] {
            if (m_pending.isSet())
                handIn();
            ds->SetRecNo(current.row() + 1);
        });
    }
    --m_busy;
    // Without a previous cell there is nowhere to go back to; with a rebuild pending it will place
    // the cursor anyway.
    if (back && previous.isValid() && !m_needReset) {
        ++m_syncing;
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (m_options & dgRowSelect)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(previous, flags);
        --m_syncing;
    }
    // The dataset may end on another record than the one clicked; the view follows it.
    if (!m_needReset && ds && !ds->IsEmpty() && currentIndex().row() != ds->RecNo() - 1)
        syncCurrent();
    else
        updateIndicator();
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape or a cancel button drops the held text, so a refused value does not come back.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_pending = {};
    QTableView::closeEditor(editor, hint);
}

void DBGrid::reopenPending()
{
    // Cleared so a later key or row change is not refused for this old failure.
    m_commitFailed = false;
    if (!m_pending.isSet() || m_needReset)
        return;
    const QModelIndex index = m_model->index(m_pending.row, m_pending.column);
    // The cell can be gone when rows were removed meanwhile.
    if (!index.isValid())
        return;
    // An editor already open there keeps the text; taking the focus from it would hand the
    // text in again, fail again and reopen again without end.
    if (m_delegate->editor && m_delegate->editorIndex == index) {
        m_delegate->editor->setFocus();
        return;
    }
    // Setting the cell here must not move the dataset; edit() then opens the editor and
    // setEditorData fills in the held text.
    ++m_syncing;
    setCurrentIndex(index);
    --m_syncing;
    setFocus();
    edit(index);
}

void DBGrid::handIn()
{
    // With an editor open, its text is checked and written like in setModelData; an exception from
    // ValidateEdit or SetText reaches the caller and skips the clearing, so the text stays held.
    if (m_delegate->editor && m_delegate->editorIndex.isValid()) {
        const QModelIndex index = m_delegate->editorIndex;
        Field *f = m_model->field(index.column());
        const QString text = Delegate::textOf(m_delegate->editor);
        const bool pendingHere = m_pending.isSet() && m_pending.row == index.row()
            && m_pending.column == index.column();
        if (f && (pendingHere || text != f->Text())) {
            if (auto *edit = qobject_cast<MaskEdit *>(m_delegate->editor.data()))
                edit->ValidateEdit();
            f->SetText(text);
        }
        m_pending = {};
        return;
    }
    if (m_pending.isSet()) {
        // Without an editor, held text is written to its column's field in the current record.
        if (Field *f = m_model->field(m_pending.column))
            f->SetText(m_pending.text);
        m_pending = {};
    }
}

bool DBGrid::toggle(const QModelIndex &index)
{
    DataSet *ds = dataSet();
    Field *f = m_model->field(index.column());
    if (!ds || !f || !canEdit() || !typable(f) || m_model->column(index.column()).ReadOnly)
        return false;
    // Only the current record's box toggles; a box on another row returns false and changes
    // nothing.
    if (index.row() + 1 != ds->RecNo())
        return false;
    const bool ok = guarded([&] {
        if (!m_link->Edit())
            return;
        // Null becomes true, otherwise the value flips.
        f->SetAsBoolean(f->IsNull() || !f->AsBoolean());
    });
    // The row repaints even when the edit failed, so the box shows the field again.
    m_model->rowsChanged(index.row());
    return ok;
}

void DBGrid::deleteRecord()
{
    DataSet *ds = dataSet();
    // Unlike editing, deleting does not depend on dgEditing or dgRowSelect.
    if (!ds || ds->IsEmpty() || !ds->CanModify() || m_readOnly || m_link->ReadOnly())
        return;
    guarded([&] {
        if (!(m_options & dgConfirmDelete)
            || platform::ui::MessageDlg(gridDeleteQuestion(), platform::ui::MsgIcon::Question,
                                         platform::ui::MsgButtons::YesNo)
                   == platform::ui::MsgResult::Yes)
            ds->Delete();
    });
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    DataSet *ds = dataSet();
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        // canEdit() ensures a dataset here; the key is taken even when inserting is not allowed.
        if (canEdit())
            guarded([&] { ds->Insert(); });
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        deleteRecord();
        event->accept();
        return;
    }
    // Drops held text and cancels the edit or insert; in browse state Escape goes on to the view.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && isEditing(ds)) {
        m_pending = {};
        guarded([&] { ds->Cancel(); });
        event->accept();
        return;
    }
    if (key == Qt::Key_Down && mods == Qt::NoModifier && canEdit() && currentIndex().isValid()
        && currentIndex().row() == m_model->rows() - 1) {
        // Down on the last row appends a record (not a second one after an untouched new row).
        if (!(ds->State() == platform::db::dsInsert && !ds->Modified()))
            guarded([&] {
                if (m_pending.isSet())
                    handIn();
                ds->Append();
            });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    // Whether the press landed on the already current cell is recorded before the base moves the
    // cursor.
    m_pressed = indexAt(event->position().toPoint());
    m_pressedCurrent = m_pressed.isValid() && m_pressed == currentIndex();
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handling can delete the grid; nothing more runs then.
    QPointer<DBGrid> self = this;
    QTableView::mouseReleaseEvent(event);
    if (!self)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index == m_pressed) {
        // Only a click on a cell that was already current opens its editor; a first click just
        // moves there.
        if (m_pressedCurrent && index == currentIndex() && state() != EditingState
            && event->modifiers() == Qt::NoModifier && (m_model->flags(index) & Qt::ItemIsEditable))
            edit(index);
        const int column = index.column();
        // Every left click pressed and released on the same cell reports its column, editable or
        // not.
        guarded([&] { emit OnCellClick(column); });
    }
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPointer<DBGrid> self = this;
    QTableView::mouseDoubleClickEvent(event);
    // A double click outside the cells emits nothing.
    if (self && indexAt(event->position().toPoint()).isValid())
        guarded([&] { emit OnDblClick(); });
}

void DBGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    // Only with dgCancelOnExit; both widgets must exist.
    if (!(m_options & dgCancelOnExit) || !old || !now)
        return;
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    // Popups (a drop-down of an editor), other windows and cancel buttons (their click decides)
    // do not count as leaving.
    if (!wasInside || isInside || now->window() != window() || discardsInput(now))
        return;
    DataSet *ds = dataSet();
    // A cell still open holds typed text: the row is not untouched.
    if (ds && ds->State() == platform::db::dsInsert && !ds->Modified() && !m_pending.isSet() && !m_delegate->editor)
        guarded([&] { ds->Cancel(); });
}

} // namespace platform::ui
