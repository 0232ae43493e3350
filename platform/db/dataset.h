#pragma once
// The dataset: rows of a table or a query, a current record, typed fields, editing, filters,
// bookmarks and the notifications of bound controls. Table and Query derive from it.
//
// A dataset reads all its rows and finishes its statement on open and on refresh, so it holds
// no lock while it sits idle. A big table reads its keys in order instead, and its rows by key,
// a page at a time, as they are needed (rowsource_p.h); each read finishes its statement as well.
// Editing writes through at Post: an insert writes the assigned fields and reads the new key back,
// an update writes the changed fields by key (rowid), a delete deletes by key.
//
// Events are std::function members taking the dataset; raising platform::sys::EAbort in a
// Before* event cancels the operation (the caller sees EAbort, which the central error display
// ignores).

#include "platform/db/field.h"
#include "platform/db/notice.h"
#include "platform/db/record_p.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class Connection;
class DataSource;
class Filter;
namespace detail {
class FieldCache;
class RowSource;
class RowWriter;
class RecordStore;
struct ResultColumn;
} // namespace detail

enum DataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// Options of Locate.
enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = int;

// A remembered record; stays valid over refreshes as long as the row exists.
struct Bookmark
{
    qint64 serial = -1;
    qint64 rowid = 0;
    bool hasRowid = false;
    int recNo = 0;
    bool IsValid() const { return serial >= 0; }
};

// What a derived dataset hands to the common open.
struct SelectSpec
{
    QString sql;                           // final SQLite text
    QVariantList positional;               // values for ?1, ?2 ... (bound first)
    QList<QPair<QString, QVariant>> named; // values for :name parameters
    QString updateTable;                   // table written back to (empty: read-only)
    bool hiddenRowid = false;              // column 0 is the update table's rowid
    // Reading by key (a table): keySql gives the rowids in the order of sql with the same
    // parameters, rowSql + "(?1, ...)" the rows of sql whose rowid is in the list.
    // plainKeySql, where given, gives the rowids with the order's text columns in SQLite's
    // plain order (an index serves it): when that is the German order too, keySql's sort is
    // not needed.
    QString keySql;
    QString plainKeySql;
    QString rowSql;
};

class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    using Event = std::function<void(DataSet &)>;

    // --- database ---------------------------------------------------------------------------
    void SetDatabase(Connection *connection);
    // The connection in force: the one set, else the one registered under DatabaseName.
    Connection *Database() const;
    // The registered name of a connection ("ZEB"), matched without regard to case; used when no
    // connection is set directly.
    void SetDatabaseName(const QString &name) { m_databaseName = name; }
    const QString &DatabaseName() const { return m_databaseName; }

    // --- fields -----------------------------------------------------------------------------
    // Declares a field before opening (persistent field). Declared data fields are matched to
    // the result's columns by name when the dataset opens; a missing column fails the open.
    // Without declared data fields every column becomes a field typed from its declared type.
    Field *AddField(const QString &name, FieldType type, int size = 0, FieldKind kind = fkData);
    Field *AddCalcField(const QString &name, FieldType type, int size = 0);
    Field *AddLookupField(const QString &name, FieldType type, int size, const QString &keyFields,
                          DataSet *lookupDataSet, const QString &lookupKeyFields,
                          const QString &lookupResultField);
    const QList<Field *> &Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.size(); }
    // Ignores case; raises EDatabaseError "Feld 'x' nicht gefunden".
    Field *FieldByName(const QString &name) const;
    Field *FindField(const QString &name) const;
    QStringList FieldNames() const;

    // --- state ------------------------------------------------------------------------------
    DataSetState State() const { return m_state; }
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool on);
    void Open();
    // Discards a pending change.
    void Close();
    // The record in edit or insert state was changed (OnNewRecord and link values do not count).
    bool Modified() const { return m_modified; }
    // Editing is possible (writable dataset, not read-only).
    bool CanModify() const;
    bool ReadOnly() const { return m_readOnly; }
    // May be switched while open; a pending change is posted or dropped first.
    void SetReadOnly(bool on);

    // --- navigation (moving first posts a changed record and drops an untouched new one) -----
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecordCount() const;
    // 1-based position of the current record, 0 when empty.
    int RecNo() const;
    void SetRecNo(int recNo);
    bool IsEmpty() const;

    // --- editing ----------------------------------------------------------------------------
    // Edit on an empty dataset inserts.
    void Edit();
    // A new record before the current one / at the end.
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Re-reads the rows and keeps the position (posts or drops a pending change first).
    void Refresh();
    // Posts a changed record, drops an untouched one.
    void CheckBrowseMode();
    // Collects the pending text of bound controls.
    void UpdateRecord();

    // --- searching --------------------------------------------------------------------------
    // Moves to the first record whose fields (names separated by ';') equal the values.
    bool Locate(const QString &keyFields, const QVariantList &keyValues, LocateOptions options = 0);
    bool Locate(const QString &keyFields, const QVariant &keyValue, LocateOptions options = 0);
    // Moves to the first record matching a filter expression (does not filter).
    bool Locate(const QString &filterExpression);
    // The value of resultField in the first record matching; does not move.
    QVariant Lookup(const QString &keyFields, const QVariantList &keyValues,
                    const QString &resultField);
    // Search by the filter text whether or not filtering is on.
    bool FindFirst();
    bool FindNext();
    bool FindPrior();
    bool FindLast();
    bool Found() const { return m_found; }

    // --- filter -----------------------------------------------------------------------------
    // Expression: a bare Boolean field, "not" field, field op value (= <> < <= > >=) with a
    // number, 'text' or 'dd.mm.yyyy', terms joined by "and". A bad expression raises
    // EDatabaseError when set and the previous filter stays. Filter and Filtered survive
    // close and reopen. A filter that no longer fits the fields read on a refresh or reopen raises
    // the same error and leaves the dataset closed.
    const QString &Filter() const { return m_filterText; }
    void SetFilter(const QString &expression);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // --- bookmarks --------------------------------------------------------------------------
    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark &bookmark);
    void FreeBookmark(Bookmark &bookmark) { bookmark = Bookmark(); }
    bool BookmarkValid(const Bookmark &bookmark) const;

    // --- bound controls ---------------------------------------------------------------------
    void DisableControls();
    // Sends one data-set change to the controls when the last disable ends.
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // --- events -----------------------------------------------------------------------------
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnCalcFields;

protected:
    using SelectSpec = ::platform::db::SelectSpec;
    virtual SelectSpec selectSpec() = 0;
    // Values a new record takes before OnNewRecord (master link values).
    virtual void initNewRecord() {}
    // Called after open and close (Table follows its master).
    virtual void afterActiveChange() {}
    // Whether the derived dataset can write at all.
    virtual bool writable() const = 0;
    // Sets a field's value without marking the record modified (link values, defaults).
    void setFieldQuietly(Field *field, const QVariant &value);
    // Re-reads the rows, keeping the position when keep is true, else on the first record.
    void reload(bool keepPosition);
    // Sends a data-set change to bound controls (after a reload by a derived dataset).
    void notifyDataSetChanged();
    Connection *requireConnection();
    void checkActive() const;
    void dropPendingQuietly();
    // Fields were declared in code (then only they exist).
    bool hasPersistentFields() const;

private:
    friend class Field;
    friend class DataSource;
    friend class RecordView;
    friend class Connection;
    friend class detail::FieldCache;

    // records
    detail::Rows &view() const { return m_viewFiltered ? m_passed : m_rows; }
    int viewCount() const { return int(view().size()); }
    // The record at a view position, its page read where only its key was known.
    Record *viewAt(int index) const;
    // The record at a view position, nullptr where only its key is known.
    Record *recordAt(int index) const;
    Record *currentRecord() const;
    Record *activeRecord() const;
    Record *newRecord();
    void loadRows(); // runs the select, builds columns and fields, fills m_rows
    // Reads the values of a record that does not hold them (the source reads its page); rows
    // found deleted on the way are marked gone.
    void ensureLoaded(Record *record) const;
    // The same for a record known to stand at index in the rows.
    void ensureLoadedAt(Record *record, int index) const;
    // Reads the page of rows around a view position whose values are not held.
    void loadAt(size_t index) const;
    // The view position of a row that is read and not gone: the one at index, else the next one in
    // the direction of step; -1 or the count past either end. Rows found gone leave the view.
    int settle(int index, int step);
    // As settle, within the view (-1 when it is empty).
    int settled(int index, int step);
    // Where the row at index stands once the rows a scan marked gone have left (-1 stays -1).
    int afterScan(int index);
    // Takes the rows marked gone out of the rows and the view (not while a scan walks them); the
    // current row and the row looked at stay what they were. Bound controls hear of it.
    void dropGone();
    // While alive, rows marked gone stay in the view: a walk over it is under way.
    class Scan
    {
    public:
        explicit Scan(const DataSet &dataSet)
            : m_dataSet(dataSet)
        {
            ++m_dataSet.m_scans;
        }
        ~Scan() { --m_dataSet.m_scans; }
        Scan(const Scan &) = delete;
        Scan &operator=(const Scan &) = delete;

    private:
        const DataSet &m_dataSet;
    };
    void buildFields(std::vector<detail::ResultColumn> &columns);
    void rebuildView();
    void setCurrent(int index);
    void clearRows();
    void doClose(bool notify);

    // field access (used by Field)
    QVariant valueIn(Record *record, const Field *field) const;
    QVariant fieldValue(const Field *field) const;
    void setFieldValue(Field *field, const QVariant &internal, bool markModified);
    void ensureCalc(Record *record) const;
    QVariant lookupValue(Record *record, const Field *field) const;
    void setLookupField(Field *field, const QVariant &internal);
    QVariant findInternal(const QString &keyFields, const QStringList &keys,
                          const QString &resultField, Record **found) const;

    // writing
    // The connection rows are written to: the one the dataset was opened on.
    Connection *writeConnection();
    void checkRequired(Record *record);
    void beginInsert(bool append);
    int findInView(Record *record) const;
    // Takes a record out of the rows and the view; the one after it (or the last) is current.
    void removeRecord(Record *record);
    // Back to browse state with no pending change (no notice sent).
    void forgetPending();

    // filters
    void applyFilterToView();
    bool filtering() const;
    // Takes a row out of the view (not out of the rows): it no longer matches the filter.
    void leaveView(Record *record);
    bool matches(const ::platform::db::Filter &filter, Record *record) const;
    bool findBy(const ::platform::db::Filter &filter, int from, int step);
    // Makes the row a search found at view position at (-1: none) the current one.
    bool goToFound(int at);

    // notifications
    void notify(DataSetNotice notice, Field *field = nullptr);
    void setState(DataSetState state);
    void scrolled(); // AfterScroll + controls
    void fire(const Event &event);
    void addSource(DataSource *source);
    void removeSource(DataSource *source);

    QPointer<Connection> m_connection;
    QString m_databaseName;
    QPointer<Connection> m_openedOn;

    QList<Field *> m_fields;
    std::vector<detail::ResultColumn> m_columns;
    int m_calcCount = 0;
    bool m_hiddenRowid = false;
    std::unique_ptr<detail::RowWriter> m_writer; // knows the table written to

    // The rows in order: those the source read (a row of a big table not read yet by its key
    // alone), and those made here (new records).
    std::unique_ptr<detail::RowSource> m_source;
    std::unique_ptr<detail::RecordStore> m_made;
    mutable detail::Rows m_rows;
    // The view: with a filter on, the rows it lets through (all read); else the rows themselves.
    mutable detail::Rows m_passed;
    bool m_viewFiltered = false;
    mutable std::vector<Record *> m_gone; // marked gone, still in the rows
    mutable int m_scans = 0;
    bool m_goneNoticePosted = false;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    DataSetState m_state = dsInactive;
    bool m_modified = false;
    bool m_readOnly = false;
    std::unique_ptr<Record> m_saved; // the record as it was before Edit
    std::vector<bool> m_assigned;    // per column: assigned since Edit / Insert
    qint64 m_nextSerial = 1;
    mutable quint64 m_calcGen = 1;
    mutable Record *m_calcRecord = nullptr;
    static constexpr int PastTheRows = -2; // a row looked at left the view with those after it
    int m_viewOverride = -1;
    bool m_found = false;

    QString m_filterText;
    bool m_filtered = false;
    int m_leftAt = -1;                                // view position a posted row left from, while a move posts it
    std::unique_ptr<::platform::db::Filter> m_filter; // compiled against the fields, when they are known

    quint64 m_dataVersion = 1; // changes with every change of rows (lookup caches)
    mutable std::unique_ptr<detail::FieldCache> m_fieldCache;

    int m_disableCount = 0;
    bool m_pendingChange = false;
    DataSetState m_stateAtDisable = dsInactive;
    QList<DataSource *> m_sources;
};

// While alive, the fields of the dataset read the record at the given 1-based position instead
// of the current one (grids and reports paint other rows this way). Nothing moves.
class RecordView
{
public:
    RecordView(DataSet &dataSet, int recNo);
    ~RecordView();
    RecordView(const RecordView &) = delete;
    RecordView &operator=(const RecordView &) = delete;

private:
    DataSet &m_dataSet;
    int m_previous = -1;
};

} // namespace platform::db
