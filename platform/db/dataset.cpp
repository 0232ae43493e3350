/*
 * Keeps the rows of one query read from a Connection, a view over them and a cursor, and drives
 * editing, searching, filtering and notices to bound controls. Rows come from a RowSource; a row
 * may be held only as a key until loadAt reads it, and a row found deleted elsewhere is marked
 * gone and dropped only when no Scan is running, so that loop indexes stay valid. The view is
 * m_rows, or m_passed while a filter is applied; m_cur, m_bof and m_eof index that view. Edits run
 * through the dsEdit and dsInsert states, keeping a copy of the record in m_saved and one flag per
 * column in m_assigned until Post hands both to the RowWriter. Each change goes out as a
 * DataSetNotice to the attached DataSources and as events to the handlers set through fire.
 */
#include "platform/db/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/fieldcache_p.h"
#include "platform/db/filter_p.h"
#include "platform/db/record_p.h"
#include "platform/db/rowsource_p.h"
#include "platform/db/rowwriter_p.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"

#include <algorithm>
#include <exception>

using platform::sys::EDatabaseError;

namespace platform::db {

using detail::isNull;
using detail::Row;
using detail::Rows;
using detail::splitNames;

namespace {

// Raised by UpdateRecord, and so by Post, when the dataset is neither editing nor inserting.
const QString NotEditing = QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus");

// Restores a value when the scope ends (also on exceptions).
template <typename T>
class Restore
{
public:
    // Saves the old value before assigning the new one. ensureCalc relies on this so that
    // m_calcRecord and m_state return to their earlier values even when OnCalcFields throws.
    Restore(T &ref, T value)
        : m_ref(ref)
        , m_old(ref)
    {
        m_ref = value;
    }
    ~Restore() { m_ref = m_old; }

private:
    // Bound by reference, so the object must not outlive the variable it guards.
    T &m_ref;
    T m_old;
};

} // namespace

// The writer and the record store exist from construction on. m_made owns the records that
// newRecord creates for inserts.
DataSet::DataSet(QObject *parent)
    : QObject(parent)
    , m_writer(std::make_unique<detail::RowWriter>())
    , m_made(std::make_unique<detail::RecordStore>())
{
}

// Detaches from the connection it was opened on and clears each DataSource's pointer back to this
// dataset, so that neither keeps a pointer to a destroyed object.
DataSet::~DataSet()
{
    if (m_openedOn)
        m_openedOn->detach(this);
    for (DataSource *s : std::as_const(m_sources))
        s->m_dataSet = nullptr;
}

// --- database ---------------------------------------------------------------------------------

void DataSet::SetDatabase(Connection *connection)
{
    // An explicit connection takes precedence over m_databaseName in Database().
    m_connection = connection;
}

// Resolves the connection in this order: an explicit connection, then the registration whose alias
// matches m_databaseName (matched case-insensitively by the connection), then null.
Connection *DataSet::Database() const
{
    if (m_connection)
        return m_connection;
    if (!m_databaseName.isEmpty())
        return Connection::FindByAlias(m_databaseName);
    return nullptr;
}

// The error tells two cases apart: no database named at all, naming the object, or a name that no
// connection is registered under. A connection it finds is opened when still closed.
Connection *DataSet::requireConnection()
{
    Connection *c = Database();
    if (!c) {
        if (m_databaseName.isEmpty())
            throw EDatabaseError(QStringLiteral("%1: keine Datenbank angegeben").arg(objectName()));
        throw EDatabaseError(QStringLiteral("Datenbank '%1' nicht gefunden").arg(m_databaseName));
    }
    c->ensureOpen();
    return c;
}

// --- fields -----------------------------------------------------------------------------------

Field *DataSet::AddField(const QString &name, FieldType type, int size, FieldKind kind)
{
    // Fields can only be declared while the dataset is closed, because loadRows and buildFields
    // map them to columns at open.
    if (Active())
        throw EDatabaseError(QStringLiteral("Felder können einer geöffneten Datenmenge nicht hinzugefügt werden"));
    // The first declared field discards fields generated at an earlier open. After that,
    // hasPersistentFields is true and every later declaration keeps the ones declared before it.
    if (!hasPersistentFields()) {
        // Fields made from an earlier result give way to declared ones.
        qDeleteAll(m_fields);
        m_fields.clear();
    }
    // Duplicates are found case-insensitively, so "Name" and "NAME" count as the same field.
    if (FindField(name))
        throw EDatabaseError(QStringLiteral("Feld '%1' ist bereits vorhanden").arg(name));
    auto *f = new Field(this, name, type, size, kind);
    // The persistent flag makes buildFields map this field to a column by name instead of
    // generating fields from the result.
    f->m_persistent = true;
    m_fields.append(f);
    return f;
}

// Declared like any other field; buildFields assigns it a calc slot, and its values are filled by
// OnCalcFields through ensureCalc.
Field *DataSet::AddCalcField(const QString &name, FieldType type, int size)
{
    return AddField(name, type, size, fkCalculated);
}

// Only stores the lookup settings. lookupValue resolves them each time the value is read, and Open
// opens the source dataset first.
Field *DataSet::AddLookupField(const QString &name, FieldType type, int size, const QString &keyFields,
                               DataSet *lookupDataSet, const QString &lookupKeyFields,
                               const QString &lookupResultField)
{
    Field *f = AddField(name, type, size, fkLookup);
    f->SetKeyFields(keyFields);
    f->SetLookupDataSet(lookupDataSet);
    f->SetLookupKeyFields(lookupKeyFields);
    f->SetLookupResultField(lookupResultField);
    return f;
}

// Linear search, case-insensitive, returning the first match or null.
Field *DataSet::FindField(const QString &name) const
{
    for (Field *f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// Like FindField, but throws EDatabaseError naming the field instead of returning null.
Field *DataSet::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
}

QStringList DataSet::FieldNames() const
{
    QStringList out;
    for (Field *f : m_fields)
        out << f->FieldName();
    return out;
}

// True as soon as any field has been declared through AddField, including calculated and lookup
// fields.
bool DataSet::hasPersistentFields() const
{
    for (Field *f : m_fields)
        if (f->m_persistent)
            return true;
    return false;
}

// --- open and close ---------------------------------------------------------------------------

void DataSet::SetActive(bool on)
{
    // Does nothing when already in the requested state, because Open and Close both return early
    // then.
    if (on)
        Open();
    else
        Close();
}

void DataSet::Open()
{
    if (Active())
        return;
    // BeforeOpen runs before the connection is looked up, so an exception from the handler leaves
    // the dataset closed and untouched.
    fire(BeforeOpen);
    Connection *c = requireConnection();
    // A lookup field needs its source open.
    for (Field *f : std::as_const(m_fields)) {
        DataSet *src = f->LookupDataSet();
        // A source dataset that is closed is opened here, so that lookup values resolve from the
        // first row shown. A field that looks up in its own dataset is skipped.
        if (f->Lookup() && src && src != this && !src->Active())
            src->Open();
    }
    // The filter is compiled after the rows, because it refers to the fields that loadRows builds.
    // A compile failure clears the rows again and leaves the dataset inactive, since m_state is
    // not yet dsBrowse.
    loadRows();
    try {
        m_filter.reset();
        if (!m_filterText.trimmed().isEmpty())
            m_filter = ::platform::db::Filter::compile(m_filterText, this);
    } catch (...) {
        clearRows();
        throw;
    }
    // The dataset is attached only once everything has succeeded, so the connection's list holds
    // only opened datasets.
    m_openedOn = c;
    c->attach(this);
    m_state = dsBrowse;
    m_modified = false;
    rebuildView();
    // settled skips rows at the start that turn out to be gone, and gives -1 for an empty view.
    m_cur = settled(0, 1);
    m_bof = true;
    m_eof = view().empty();
    ++m_dataVersion;
    afterActiveChange();
    notify(DataSetNotice::ActiveChanged);
    fire(AfterOpen);
    scrolled();
}

void DataSet::Close()
{
    if (!Active())
        return;
    // The Before and After events surround doClose. reload calls doClose directly as well when its
    // filter fails.
    fire(BeforeClose);
    doClose(true);
    fire(AfterClose);
}

// Any pending edit or insert is dropped without being written. With sendNotice false the caller
// suppresses the ActiveChanged notice.
void DataSet::doClose(bool sendNotice)
{
    m_saved.reset();
    m_modified = false;
    clearRows();
    m_state = dsInactive;
    m_bof = m_eof = true;
    if (m_openedOn)
        m_openedOn->detach(this);
    m_openedOn = nullptr;
    ++m_dataVersion;
    afterActiveChange();
    if (sendNotice)
        notify(DataSetNotice::ActiveChanged);
}

// Resets the cursor to -1 and empties every row container, including the lookup cache, whose
// entries point into the records.
void DataSet::clearRows()
{
    m_passed.clear();
    m_viewFiltered = false;
    m_rows.clear();
    m_gone.clear();
    m_source.reset();
    m_made->clear();
    m_cur = -1;
    if (m_fieldCache)
        m_fieldCache->clear();
}

// Reads the rows and column descriptions for selectSpec. The result is taken into the dataset only
// after everything has been read, so an exception leaves the previous rows and fields as they
// were.
void DataSet::loadRows()
{
    Connection *c = requireConnection();
    const SelectSpec spec = selectSpec();
    // Nothing written since the keys were read: the rows held are those a read would give.
    if (m_source && m_source->unchanged(*c, spec))
        return;
    std::unique_ptr<detail::RowSource> source = detail::RowSource::open(*c, spec);
    std::vector<detail::ResultColumn> &cols = source->columns();

    // Declared fields must find their column.
    std::vector<FieldType> readTypes(cols.size(), ftUnknown);
    // A declared data field overrides the type its column reads with. Example: result columns (Id,
    // Name) with a declared field NAME of ftString read as [Id's own type, ftString]. A declared
    // field "Ort" missing from the result makes the open fail.
    if (hasPersistentFields()) {
        for (Field *f : std::as_const(m_fields)) {
            if (f->Kind() != fkData)
                continue;
            auto it = std::find_if(cols.begin(), cols.end(), [&](const detail::ResultColumn &col) {
                return col.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
            });
            if (it == cols.end())
                throw EDatabaseError(QStringLiteral("Feld '%1' nicht gefunden").arg(f->FieldName()));
            readTypes[it - cols.begin()] = f->DataType();
        }
    }
    for (size_t k = 0; k < cols.size(); ++k)
        if (readTypes[k] == ftUnknown)
            readTypes[k] = cols[k].type;
    int calcCount = 0;
    for (Field *f : std::as_const(m_fields))
        if (f->Calculated())
            ++calcCount;
    // calcCount reserves the calc slots in each row, and m_nextSerial carries the serial numbering
    // on from earlier rows.
    Rows rows = source->read(readTypes, calcCount, m_nextSerial);

    // Everything read: take it over.
    m_hiddenRowid = spec.hiddenRowid;
    // Fields must be built before the writer is reset, because each written column takes its type
    // from the field that buildFields links to it.
    buildFields(cols);
    std::vector<detail::RowWriter::Column> written;
    written.reserve(cols.size());
    for (const detail::ResultColumn &col : cols)
        written.push_back({col.originColumn, col.field ? col.field->DataType() : col.type, col.writable});
    m_writer->reset(spec.updateTable, std::move(written));
    m_columns = std::move(cols);
    m_calcCount = calcCount;
    m_passed.clear();
    m_viewFiltered = false;
    m_rows = std::move(rows);
    m_gone.clear();
    m_made->clear();
    m_source = std::move(source);
    if (m_fieldCache)
        m_fieldCache->clear();
    // One flag per result column, telling which values were assigned during the current edit.
    m_assigned.assign(m_columns.size(), false);
}

// With declared fields, each data field is linked to the first column of its name, ignoring case.
// Without them, fields are generated from the columns. Calc slots are then numbered in field
// order: fields A (calc), B (data), C (calc) get slots 0 and 1.
void DataSet::buildFields(std::vector<detail::ResultColumn> &cols)
{
    if (hasPersistentFields()) {
        for (Field *f : std::as_const(m_fields)) {
            if (f->Kind() != fkData)
                continue;
            for (size_t k = 0; k < cols.size(); ++k) {
                if (cols[k].name.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    f->m_column = int(k);
                    f->m_writable = cols[k].writable;
                    f->m_autoInc = cols[k].autoInc;
                    cols[k].field = f;
                    break;
                }
            }
        }
    } else {
        QList<Field *> old = m_fields;
        m_fields.clear();
        for (size_t k = 0; k < cols.size(); ++k) {
            const detail::ResultColumn &col = cols[k];
            Field *f = nullptr;
            for (int j = 0; j < old.size(); ++j) {
                Field *o = old[j];
                // An earlier field with the same name (case-sensitive), type and size is reused,
                // so pointers held elsewhere stay valid. Fields left unmatched are deleted below.
                if (o->FieldName() == col.name && o->DataType() == col.type && o->Size() == col.size) {
                    f = o;
                    old.removeAt(j);
                    break;
                }
            }
            if (!f)
                f = new Field(this, col.name, col.type, col.size, fkData);
            f->m_column = int(k);
            f->m_writable = col.writable;
            f->m_autoInc = col.autoInc;
            // Generated fields are read-only when their column is auto-incremented or cannot be
            // written.
            f->m_readOnly = col.autoInc || !col.writable;
            cols[k].field = f;
            m_fields.append(f);
        }
        qDeleteAll(old);
    }
    int slot = 0;
    for (Field *f : std::as_const(m_fields))
        if (f->Calculated())
            f->m_calcSlot = slot++;
}

// Re-reads the rows and puts the cursor back on the row with the same rowid. When that row is
// gone, the old index is clamped: old index 7 with 5 rows left gives 4.
void DataSet::reload(bool keepPosition)
{
    const Record *cur = currentRecord();
    // The current record's key must be taken before loadRows replaces the records.
    const bool hadKey = cur && cur->hasRowid;
    const qint64 key = cur ? cur->rowid : 0;
    const int oldIndex = m_cur;
    loadRows();
    // A filter that no longer fits the fields read fails as when it is set; the dataset closes
    // rather than show its rows unfiltered. The filter stays for the next open to report.
    if (!m_filterText.trimmed().isEmpty()) {
        try {
            m_filter = ::platform::db::Filter::compile(m_filterText, this);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            m_filter.reset();
            fire(BeforeClose);
            doClose(true);
            fire(AfterClose);
            std::rethrow_exception(error);
        }
    }
    rebuildView();
    const Rows &rows = view();
    m_cur = rows.empty() ? -1 : 0;
    if (keepPosition && !rows.empty()) {
        int found = -1;
        qint64 rowid = 0;
        for (size_t i = 0; hadKey && found < 0 && i < rows.size(); ++i)
            if (rows[i].rowid(&rowid) && rowid == key)
                found = int(i);
        m_cur = found >= 0 ? found : std::clamp(oldIndex, 0, int(rows.size()) - 1);
    }
    m_cur = settled(std::max(m_cur, 0), 1);
    // Without keepPosition the cursor is reported at the start, as after Open.
    m_bof = view().empty() || !keepPosition;
    m_eof = view().empty();
    ++m_dataVersion;
    // Bumping m_calcGen makes calculated values from before the reload count as stale.
    ++m_calcGen;
}

void DataSet::notifyDataSetChanged()
{
    notify(DataSetNotice::DataSetChanged);
}

void DataSet::checkActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Operation bei geschlossener Datenmenge nicht ausführbar"));
}

// While open, writing also needs the table the writer updates: a result with no update table
// cannot be modified. While closed, only the flags are checked.
bool DataSet::CanModify() const
{
    if (m_readOnly || !writable())
        return false;
    if (Active())
        return !m_writer->table().isEmpty();
    return true;
}

void DataSet::SetReadOnly(bool on)
{
    // Switching on while editing first posts or cancels the pending change through
    // CheckBrowseMode.
    if (on == m_readOnly)
        return;
    if (on && (m_state == dsEdit || m_state == dsInsert))
        CheckBrowseMode();
    m_readOnly = on;
    if (Active())
        notify(DataSetNotice::DataSetChanged);
}

// --- records and view -------------------------------------------------------------------------

Record *DataSet::viewAt(int index) const
{
    // Out-of-range indexes, including -1, give null. Otherwise the row is read when it is only
    // held as a key or as an unloaded record.
    if (index < 0 || index >= viewCount())
        return nullptr;
    const Row row = view()[size_t(index)];
    if (row.isKey())
        loadAt(size_t(index)); // only the rows themselves hold keys
    else if (!m_viewFiltered)
        ensureLoadedAt(row.record(), index);
    else
        ensureLoaded(row.record());
    // The row is fetched again after loading, because loading can replace the Row stored at that
    // index.
    return view()[size_t(index)].record();
}

// Unlike viewAt, this never loads the row.
Record *DataSet::recordAt(int index) const
{
    return index >= 0 && index < viewCount() ? view()[size_t(index)].record() : nullptr;
}

Record *DataSet::currentRecord() const
{
    return viewAt(m_cur);
}

// Order of precedence: the record being calculated, then the row that a RecordView points at, then
// no record past the rows, then the cursor's record.
Record *DataSet::activeRecord() const
{
    if (m_calcRecord)
        return m_calcRecord;
    if (m_viewOverride >= 0 && m_viewOverride < viewCount())
        return viewAt(m_viewOverride);
    if (m_viewOverride == PastTheRows)
        return nullptr;
    return currentRecord();
}

Record *DataSet::newRecord()
{
    // Values are sized to the current columns and calc slots. A fresh serial lets bookmarks find a
    // row that has no rowid yet.
    Record *r = m_made->add();
    r->data = std::make_unique<RowValues>();
    r->data->values.resize(int(m_columns.size()));
    r->data->calc.resize(m_calcCount);
    r->serial = m_nextSerial++;
    return r;
}

// Removes the record from the source, from the filtered view and from m_rows, and frees its
// values. The cursor settles at the same index, so the following row becomes current.
void DataSet::removeRecord(Record *record)
{
    if (m_source)
        m_source->forget(*record);
    const int at = findInView(record);
    if (m_viewFiltered && at >= 0)
        m_passed.erase(m_passed.begin() + at);
    const auto it = std::find(m_rows.begin(), m_rows.end(), Row(record));
    if (it != m_rows.end())
        m_rows.erase(it);
    record->data.reset();
    m_cur = settled(at, 1);
    m_bof = m_eof = view().empty();
}

int DataSet::findInView(Record *record) const
{
    const Rows &rows = view();
    const auto it = std::find(rows.begin(), rows.end(), Row(record));
    return it == rows.end() ? -1 : int(it - rows.begin());
}

// Searches outward from the slot the record was read into, because rows inserted or removed since
// then shifted it. Example: slot 10 with two rows inserted before it checks 10, 11, 9, and finds
// it at 12.
void DataSet::ensureLoaded(Record *record) const
{
    if (!record || record->loaded() || record->gone || !m_source)
        return;
    // Where it stands now: rows inserted or removed since it was read moved it by as many.
    const int count = int(m_rows.size());
    const int slot = std::clamp(record->slot, 0, std::max(count - 1, 0));
    const auto holds = [&](int i) { return i >= 0 && i < count && m_rows[size_t(i)] == Row(record); };
    for (int d = 0; slot - d >= 0 || slot + d < count; ++d) {
        if (holds(slot + d))
            return loadAt(size_t(slot + d));
        if (holds(slot - d))
            return loadAt(size_t(slot - d));
    }
}

void DataSet::ensureLoadedAt(Record *record, int index) const
{
    // index must be an index into m_rows, which matches the view index only while the view is
    // unfiltered.
    if (record && !record->loaded() && !record->gone && m_source)
        loadAt(size_t(index));
}

// Const getters load rows lazily, hence the const_cast. The records currently in use (current,
// viewed, calculated) and m_gone are handed to the source's load.
void DataSet::loadAt(size_t index) const
{
    if (!m_source)
        return;
    auto *self = const_cast<DataSet *>(this);
    m_source->load(*self->writeConnection(), m_rows, index, {recordAt(m_cur), recordAt(m_viewOverride), m_calcRecord},
                   m_gone);
}

// Steps by step while the row at index is gone. When no Scan is running, it then drops gone rows
// and subtracts those before index. Example: view [A, B gone, C] with settle(1, 1) reaches 2,
// subtracts 1, and returns 1, which is C in [A, C]. The result may lie past either end.
int DataSet::settle(int index, int step)
{
    while (index >= 0 && index < viewCount()) {
        Record *r = viewAt(index);
        ensureLoaded(r);
        if (!r->gone)
            break;
        index += step;
    }
    if (!m_gone.empty() && m_scans == 0) {
        const Rows &rows = view();
        const int upTo = std::clamp(index, 0, int(rows.size()));
        index -= int(std::count_if(rows.begin(), rows.begin() + upTo, [](const Row &row) { return row.gone(); }));
        dropGone();
    }
    return index;
}

// Indexes found during a scan shift once gone rows are dropped, so the row is found again by its
// record. -1 means it was not found, or that index held no row.
int DataSet::afterScan(int index)
{
    if (m_gone.empty() || m_scans > 0)
        return index;
    Record *r = recordAt(index);
    dropGone();
    return r ? findInView(r) : -1;
}

// Like settle, but always clamped into the view, or -1 when the view is empty.
int DataSet::settled(int index, int step)
{
    const int at = settle(index, step);
    return view().empty() ? -1 : std::clamp(at, 0, viewCount() - 1);
}

// Nothing is dropped while a scan runs (m_scans > 0), so the indexes of a running loop stay valid.
void DataSet::dropGone()
{
    if (m_gone.empty() || m_scans > 0)
        return;
    m_gone.clear();
    const auto gone = [](const Row &row) { return row.gone(); };
    Rows &rows = view();
    // Each index held elsewhere moves back by the number of gone rows before it. Example: m_cur 4
    // with rows 1 and 3 gone becomes 2.
    for (int *index : {&m_cur, &m_viewOverride, &m_leftAt})
        if (*index > 0)
            *index -= int(std::count_if(rows.begin(), rows.begin() + std::min(*index, int(rows.size())), gone));
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), gone), m_rows.end());
    if (m_viewFiltered)
        m_passed.erase(std::remove_if(m_passed.begin(), m_passed.end(), gone), m_passed.end());
    m_cur = std::min(m_cur, viewCount() - 1);
    if (view().empty())
        m_bof = m_eof = true;
    ++m_dataVersion;
    // Bound controls hear of it once the work in hand is done; an edit ends with the notice anyway.
    if (!m_goneNoticePosted) {
        m_goneNoticePosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_goneNoticePosted = false;
                if (m_state == dsBrowse)
                    notify(DataSetNotice::DataSetChanged);
            },
            Qt::QueuedConnection);
    }
}

// While filtered, every row has to be loaded, because the filter tests its values. The Scan keeps
// gone rows in place until the loop ends.
void DataSet::rebuildView()
{
    // Without a filter the view is the rows themselves.
    m_passed.clear();
    m_viewFiltered = filtering();
    if (!m_viewFiltered)
        return;
    const Scan scan(*this);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].isKey())
            loadAt(i);
        else
            ensureLoadedAt(m_rows[i].record(), int(i));
        Record *r = m_rows[i].record();
        if (!r->gone && matches(*m_filter, r))
            m_passed.push_back(Row(r));
    }
}

int DataSet::RecordCount() const
{
    // Gone rows are dropped first, so the count leaves them out. A closed dataset counts 0.
    const_cast<DataSet *>(this)->dropGone();
    return Active() ? viewCount() : 0;
}

int DataSet::RecNo() const
{
    // Numbered from 1; 0 when there is no current row.
    return m_cur + 1;
}

bool DataSet::IsEmpty() const
{
    const_cast<DataSet *>(this)->dropGone();
    return view().empty();
}

// --- field values -----------------------------------------------------------------------------

QVariant DataSet::fieldValue(const Field *field) const
{
    // No active record, as in an empty view, gives an invalid QVariant.
    Record *r = activeRecord();
    if (!r)
        return QVariant();
    return valueIn(r, field);
}

QVariant DataSet::valueIn(Record *record, const Field *field) const
{
    // Data fields read their column, calculated fields their slot after ensureCalc, and lookup
    // fields the source dataset. Indexes out of range give an invalid QVariant.
    switch (field->Kind()) {
    case fkData:
        ensureLoaded(record);
        if (!record->data || field->m_column < 0 || field->m_column >= record->data->values.size())
            return QVariant();
        return record->data->values[field->m_column];
    case fkCalculated:
        ensureCalc(record);
        if (!record->data || field->m_calcSlot < 0 || field->m_calcSlot >= record->data->calc.size())
            return QVariant();
        return record->data->calc[field->m_calcSlot];
    case fkLookup:
        return lookupValue(record, field);
    }
    return QVariant();
}

void DataSet::ensureCalc(Record *record) const
{
    // Skipped for the record being calculated, so that OnCalcFields can read its own row's fields
    // without running again.
    if (m_calcCount == 0 || m_calcRecord == record)
        return;
    ensureLoaded(record);
    if (!record->data)
        return;
    // Values are recomputed only when this stamp differs from the one stored with the record.
    // setFieldValue and Post set calcGen to 0 to force that.
    const quint64 stamp = detail::FieldCache::calcStamp(*this);
    if (record->data->calcGen == stamp)
        return;
    record->data->calcGen = stamp;
    // All slots are cleared before the handler runs, so any field it leaves unset reads as null.
    for (QVariant &v : record->data->calc)
        v = QVariant();
    if (!OnCalcFields)
        return;
    auto *self = const_cast<DataSet *>(this);
    Restore<Record *> calcRecord(self->m_calcRecord, record);
    // During the handler the state is dsCalcFields and m_calcRecord points at the record, which
    // makes setFieldValue write to calc slots.
    Restore<DataSetState> state(self->m_state, dsCalcFields);
    OnCalcFields(*self);
}

// Any mismatch yields null: a closed source, key lists of different lengths, an unknown field, a
// null key, or no row found. Each key is converted to the source field's type and keyed as text. A
// string result is cut to the field size: size 3 turns "Berlin" into "Ber".
QVariant DataSet::lookupValue(Record *record, const Field *field) const
{
    DataSet *src = field->LookupDataSet();
    if (!src || !src->Active())
        return QVariant();
    const QStringList keys = splitNames(field->KeyFields());
    const QStringList srcKeys = splitNames(field->LookupKeyFields());
    if (keys.isEmpty() || keys.size() != srcKeys.size())
        return QVariant();
    QStringList keyTexts;
    for (int i = 0; i < keys.size(); ++i) {
        Field *kf = FindField(keys[i]);
        Field *sf = src->FindField(srcKeys[i]);
        // A field that names itself as its own key is rejected, since reading it would recurse.
        if (!kf || !sf || kf == field)
            return QVariant();
        const QVariant v = valueIn(record, kf);
        if (isNull(v))
            return QVariant();
        const QVariant converted =
            detail::internalFromExternal(sf->DataType(), detail::externalValue(kf->DataType(), v));
        if (isNull(converted))
            return QVariant();
        keyTexts << detail::keyText(sf->DataType(), converted);
    }
    Field *result = src->FindField(field->LookupResultField());
    if (!result)
        return QVariant();
    Record *found = nullptr;
    const QVariant v = src->findInternal(field->LookupKeyFields(), keyTexts, field->LookupResultField(), &found);
    if (!found || isNull(v))
        return QVariant();
    QVariant out = detail::internalFromExternal(field->DataType(), detail::externalValue(result->DataType(), v));
    if (field->DataType() == ftString && field->Size() > 0 && out.isValid())
        out = out.toString().left(field->Size());
    return out;
}

QVariant DataSet::findInternal(const QString &keyFields, const QStringList &keys, const QString &resultField,
                               Record **found) const
{
    *found = nullptr;
    const QStringList names = splitNames(keyFields);
    QList<Field *> fields;
    for (const QString &n : names) {
        Field *f = FindField(n);
        if (!f)
            return QVariant();
        fields << f;
    }
    // The field cache is created on first use and emptied whenever the rows are replaced.
    if (!m_fieldCache)
        m_fieldCache = std::make_unique<detail::FieldCache>();
    Record *r = m_fieldCache->find(*this, fields, keys);
    // A row the cache still returns but that has gone counts as not found.
    if (!r || r->gone)
        return QVariant();
    *found = r;
    Field *res = FindField(resultField);
    return res ? valueIn(r, res) : QVariant();
}

void DataSet::setFieldValue(Field *field, const QVariant &internal, bool markModified)
{
    // A calculated field can only be written while OnCalcFields runs, through m_calcRecord; at any
    // other time the value is dropped.
    if (field->Calculated()) {
        if (m_calcRecord && m_calcRecord->data && field->m_calcSlot >= 0
            && field->m_calcSlot < m_calcRecord->data->calc.size())
            m_calcRecord->data->calc[field->m_calcSlot] = internal;
        return;
    }
    Record *r = currentRecord();
    if (!r || field->m_column < 0)
        return;
    ensureLoaded(r);
    if (!r->data)
        return;
    r->data->values[field->m_column] = internal;
    // The column's assigned flag goes to the writer on Post together with the record.
    m_assigned[size_t(field->m_column)] = true;
    if (markModified)
        m_modified = true;
    // A calcGen of 0 forces ensureCalc to compute the calculated values again.
    r->data->calcGen = 0;
    ++m_dataVersion;
    notify(DataSetNotice::RecordChanged, field);
    // Calculated fields may follow any field, a lookup field its key fields: their controls hear
    // of the change field by field (a notice for the whole record would make every control drop
    // text typed but not handed in yet).
    const QList<Field *> fields = m_fields;
    for (Field *other : fields) {
        if (other == field || !m_fields.contains(other))
            continue;
        if (other->Calculated()
            || (other->Lookup()
                && splitNames(other->KeyFields()).contains(field->FieldName(), Qt::CaseInsensitive)))
            notify(DataSetNotice::RecordChanged, other);
    }
}

void DataSet::setFieldQuietly(Field *field, const QVariant &value)
{
    // Goes through Field::SetValue, which does the conversion and the checks of an ordinary
    // assignment.
    field->SetValue(value);
}

void DataSet::setLookupField(Field *field, const QVariant &internal)
{
    DataSet *src = field->LookupDataSet();
    const QStringList keys = splitNames(field->KeyFields());
    const QStringList srcKeys = splitNames(field->LookupKeyFields());
    // Assigning null clears every key field, and the source is not consulted.
    if (isNull(internal)) {
        for (const QString &k : keys)
            FieldByName(k)->Clear();
        return;
    }
    if (!src || !src->Active())
        throw EDatabaseError(QStringLiteral("Die Nachschlagequelle von Feld '%1' ist nicht geöffnet").arg(field->FieldName()));
    Field *result = src->FieldByName(field->LookupResultField());
    const QVariant wanted = detail::internalFromExternal(result->DataType(), detail::externalValue(field->DataType(), internal));
    const QString wantedKey = detail::keyText(result->DataType(), wanted);
    // Scans the source's view for the first row that isn't gone and whose result field keys equal
    // to the wanted value. That row's lookup keys are copied into this dataset's key fields. When
    // no row matches, an error naming the value and the field is raised.
    const Scan scan(*src);
    for (int i = 0; i < src->viewCount(); ++i) {
        Record *r = src->viewAt(i);
        if (detail::keyText(result->DataType(), src->valueIn(r, result)) != wantedKey || r->gone)
            continue;
        for (int i = 0; i < keys.size() && i < srcKeys.size(); ++i) {
            Field *sf = src->FieldByName(srcKeys[i]);
            FieldByName(keys[i])->SetValue(detail::externalValue(sf->DataType(), src->valueIn(r, sf)));
        }
        return;
    }
    throw EDatabaseError(QStringLiteral("'%1' ist kein gültiger Wert für das Feld '%2'")
                             .arg(detail::externalValue(field->DataType(), internal).toString(), field->DisplayLabel()));
}

// --- navigation -------------------------------------------------------------------------------

void DataSet::setCurrent(int index)
{
    // Moves the cursor without events or notices.
    m_cur = index;
}

void DataSet::First()
{
    checkActive();
    // A pending edit is posted or cancelled before the cursor moves.
    CheckBrowseMode();
    fire(BeforeScroll);
    m_cur = settled(0, 1);
    m_bof = true;
    m_eof = view().empty();
    scrolled();
}

void DataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    // Settles backwards, so gone rows at the end lead to the last row that remains.
    m_cur = settled(viewCount() - 1, -1);
    m_eof = true;
    m_bof = view().empty();
    scrolled();
}

void DataSet::Next()
{
    MoveBy(1);
}

void DataSet::Prior()
{
    MoveBy(-1);
}

int DataSet::MoveBy(int distance)
{
    checkActive();
    // CheckBrowseMode can post a row that then leaves the filtered view, and leaveView records
    // where it was in m_leftAt.
    m_leftAt = -1;
    CheckBrowseMode();
    // The row posted on the way left the view, and the cursor already took one step: to the
    // row after it, or to the one before it at the end.
    if (m_leftAt >= 0) {
        // Example: 10 rows, the edited row at index 3 leaves the view, and the cursor already
        // stands on the old index 4, now at 3. m_leftAt 3 is below 9, so step is 1 and Next
        // returns 1 without moving. If the last row left, m_leftAt equals viewCount and step is
        // -1.
        const int step = m_leftAt < viewCount() ? 1 : -1;
        m_leftAt = -1;
        if (distance != 0 && (distance > 0) == (step > 0)) {
            distance -= step;
            if (distance == 0)
                return step;
            m_bof = m_eof = false;
        }
    }
    if (distance == 0 || view().empty()) {
        if (view().empty())
            m_bof = m_eof = true;
        return 0;
    }
    // Moving forward at the end, or back at the start, does nothing and returns 0.
    if ((distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    fire(BeforeScroll);
    const int last = viewCount() - 1;
    // Example: m_cur 8, last index 9, distance 5 gives target 9 with eof set, and returns 1, the
    // distance actually moved.
    const bool pastEnd = distance > 0 && m_cur + distance > last;
    const bool pastStart = distance < 0 && m_cur + distance < 0;
    // Rows found gone on the way leave the view: the cursor goes on to the next row there is.
    int target = settle(std::clamp(m_cur + distance, 0, last), distance > 0 ? 1 : -1);
    const int count = viewCount();
    m_bof = pastStart || target < 0 || count == 0;
    m_eof = pastEnd || target >= count || count == 0;
    target = count == 0 ? -1 : std::clamp(target, 0, count - 1);
    const int moved = target - m_cur;
    m_cur = target;
    if (moved != 0)
        scrolled();
    return moved;
}

void DataSet::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    if (view().empty())
        return;
    fire(BeforeScroll);
    // Clamped into 1..count: 0 goes to the first row, 99 out of 10 rows to the last. An empty view
    // does nothing and fires no events.
    m_cur = settled(std::clamp(recNo, 1, viewCount()) - 1, 1);
    m_bof = m_eof = view().empty();
    scrolled();
}

// --- editing ----------------------------------------------------------------------------------

void DataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    // Editing an empty view starts an insert instead.
    if (view().empty()) {
        Insert();
        return;
    }
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Schreibgeschützte Datenmenge kann nicht geändert werden"));
    fire(BeforeEdit);
    ensureLoaded(currentRecord());
    // The copy restores the record on Cancel, and Post passes it to the writer as the old values
    // of the update.
    m_saved = std::make_unique<Record>(*currentRecord());
    std::fill(m_assigned.begin(), m_assigned.end(), false);
    m_modified = false;
    setState(dsEdit);
    fire(AfterEdit);
}

void DataSet::Insert()
{
    beginInsert(false);
}

void DataSet::Append()
{
    beginInsert(true);
}

// The new record goes before the current one in m_rows, found there by record, and at m_cur in the
// filtered view. m_cur then points at it unchanged. Appending puts it at the end, and the cursor
// moves to the end too.
void DataSet::beginInsert(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Schreibgeschützte Datenmenge kann nicht geändert werden"));
    fire(BeforeInsert);
    fire(BeforeScroll);
    Record *r = newRecord();
    // m_rows stays in display order: the new record before the current one, or at the end.
    Record *before = (!append && currentRecord()) ? currentRecord() : nullptr;
    if (before) {
        m_rows.insert(std::find(m_rows.begin(), m_rows.end(), Row(before)), Row(r));
        if (m_viewFiltered)
            m_passed.insert(m_passed.begin() + m_cur, Row(r));
    } else {
        m_rows.push_back(Row(r));
        if (m_viewFiltered)
            m_passed.push_back(Row(r));
        m_cur = viewCount() - 1;
    }
    m_bof = m_eof = false;
    m_saved.reset();
    std::fill(m_assigned.begin(), m_assigned.end(), false);
    // The state is set directly so that EditingChanged goes out once, after initialisation. If
    // initialisation or OnNewRecord throws, the record is removed and the state goes back to
    // browse.
    m_state = dsInsert;
    try {
        initNewRecord();
        fire(OnNewRecord);
    } catch (...) {
        removeRecord(r);
        m_state = dsBrowse;
        throw;
    }
    m_modified = false;
    ++m_dataVersion;
    notify(DataSetNotice::EditingChanged);
    notify(DataSetNotice::DataSetChanged);
    fire(AfterInsert);
    scrolled();
}

void DataSet::UpdateRecord()
{
    if (m_state != dsEdit && m_state != dsInsert)
        throw EDatabaseError(NotEditing);
    // Asks bound controls to hand in any text typed but not yet assigned.
    notify(DataSetNotice::UpdateData);
}

void DataSet::Post()
{
    checkActive();
    // UpdateRecord comes first so that text still in controls reaches the fields before BeforePost
    // and the required check.
    UpdateRecord();
    fire(BeforePost);
    Record *r = currentRecord();
    checkRequired(r);
    // If the writer throws, the dataset stays in edit or insert state with its values, so the user
    // can correct the row and post again.
    if (m_state == dsInsert)
        m_writer->insert(*writeConnection(), *r, m_assigned);
    else
        m_writer->update(*writeConnection(), *r, m_saved.get(), m_assigned);
    m_saved.reset();
    std::fill(m_assigned.begin(), m_assigned.end(), false);
    m_modified = false;
    r->data->calcGen = 0;
    ++m_dataVersion;
    setState(dsBrowse);
    // A row whose saved values fail the active filter leaves the view; the next row (or the
    // prior one at the end) becomes current.
    const bool leaves = filtering() && !matches(*m_filter, r);
    if (leaves)
        leaveView(r);
    notify(DataSetNotice::DataSetChanged);
    fire(AfterPost);
    if (leaves)
        scrolled();
}

bool DataSet::filtering() const
{
    // Needs the Filtered flag, a compiled filter and at least one filter term.
    return m_filtered && m_filter && !m_filter->isEmpty();
}

void DataSet::leaveView(Record *record)
{
    const int at = findInView(record);
    // Only a filtered view can lose a row. m_leftAt tells MoveBy that the cursor has already taken
    // a step.
    if (at < 0 || !m_viewFiltered)
        return;
    fire(BeforeScroll);
    m_passed.erase(m_passed.begin() + at);
    m_leftAt = at;
    m_cur = settled(std::min(at, viewCount() - 1), 1);
    m_bof = m_eof = view().empty();
}

void DataSet::Cancel()
{
    checkActive();
    // Outside edit and insert this does nothing, and no events fire.
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    fire(BeforeCancel);
    dropPendingQuietly();
    notify(DataSetNotice::EditingChanged);
    notify(DataSetNotice::DataSetChanged);
    fire(AfterCancel);
}

void DataSet::dropPendingQuietly()
{
    Record *r = currentRecord();
    // An edit restores the saved copy. An insert removes the new record. No notices are sent here.
    if (m_state == dsEdit && r && m_saved) {
        *r = *m_saved;
        r->data->calcGen = 0;
    } else if (m_state == dsInsert && r) {
        removeRecord(r);
    }
    forgetPending();
}

void DataSet::forgetPending()
{
    m_saved.reset();
    std::fill(m_assigned.begin(), m_assigned.end(), false);
    m_modified = false;
    // The state is set directly, without the EditingChanged notice that setState would send.
    m_state = dsBrowse;
    ++m_dataVersion;
}

void DataSet::Delete()
{
    checkActive();
    // Deleting during an insert only cancels it; nothing is written.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (view().empty())
        throw EDatabaseError(QStringLiteral("Operation bei leerer Datenmenge nicht ausführbar"));
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Schreibgeschützte Datenmenge kann nicht geändert werden"));
    fire(BeforeDelete);
    fire(BeforeScroll);
    Record *r = currentRecord();
    // The row is removed in the database first, so a failed write leaves it in the view.
    m_writer->remove(*writeConnection(), *r);
    const bool wasEditing = m_state == dsEdit;
    removeRecord(r);
    forgetPending();
    if (wasEditing)
        notify(DataSetNotice::EditingChanged);
    notify(DataSetNotice::DataSetChanged);
    fire(AfterDelete);
    scrolled();
}

void DataSet::CheckBrowseMode()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    UpdateRecord();
    // An edit or insert without changes is cancelled, so an untouched new record is dropped rather
    // than posted.
    if (m_modified)
        Post();
    else
        Cancel();
}

void DataSet::Refresh()
{
    checkActive();
    // Pending edits are settled before reload(true), which keeps the cursor on the same row where
    // it can.
    CheckBrowseMode();
    reload(true);
    notify(DataSetNotice::DataSetChanged);
}

void DataSet::checkRequired(Record *r)
{
    // A lookup field counts as missing when any of its key fields is null. A data field counts as
    // missing when it is null, unless it is auto-incremented. Calculated fields never count as
    // missing.
    const auto missing = [&](const Field *f) {
        if (f->Kind() == fkLookup) {
            const QStringList keys = splitNames(f->KeyFields());
            return std::any_of(
                keys.begin(), keys.end(), [&](const QString &k) { return isNull(valueIn(r, FieldByName(k))); });
        }
        return f->Kind() == fkData && !f->m_autoInc && f->m_column >= 0 && isNull(r->data->values[f->m_column]);
    };
    for (Field *f : std::as_const(m_fields)) {
        if (f->Required() && missing(f))
            throw EDatabaseError(QStringLiteral("Feld '%1' muss einen Wert haben").arg(f->DisplayLabel()));
    }
}

// --- writing ----------------------------------------------------------------------------------

Connection *DataSet::writeConnection()
{
    // Writes go to the connection the rows were read from, even if the alias now names another
    // connection.
    return m_openedOn ? m_openedOn.data() : requireConnection();
}

// --- searching --------------------------------------------------------------------------------

bool DataSet::matches(const ::platform::db::Filter &filter, Record *record) const
{
    ensureLoaded(record);
    if (record->gone)
        return false;
    // Every term must pass, so the terms are joined with AND. A gone row never matches.
    for (const ::platform::db::Filter::Term &t : filter.terms())
        if (!::platform::db::Filter::test(t, valueIn(record, t.field)))
            return false;
    return true;
}

bool DataSet::goToFound(int at)
{
    // The index found during the scan is mapped again after gone rows are dropped. m_found records
    // whether there was a hit.
    at = afterScan(at);
    m_found = at >= 0;
    if (!m_found)
        return false;
    fire(BeforeScroll);
    m_cur = at;
    m_bof = m_eof = false;
    scrolled();
    return true;
}

bool DataSet::findBy(const ::platform::db::Filter &filter, int from, int step)
{
    CheckBrowseMode();
    int at = -1;
    {
        // Searches from from in steps of step. The Scan keeps gone rows in place until the loop
        // ends, so the indexes stay valid.
        const Scan scan(*this);
        for (int i = from; i >= 0 && i < viewCount() && at < 0; i += step)
            if (matches(filter, viewAt(i)))
                at = i;
    }
    return goToFound(at);
}

bool DataSet::Locate(const QString &filterExpression)
{
    checkActive();
    const auto f = ::platform::db::Filter::compile(filterExpression, this);
    return findBy(*f, 0, 1);
}

bool DataSet::Locate(const QString &keyFields, const QVariant &keyValue, LocateOptions options)
{
    return Locate(keyFields, QVariantList{keyValue}, options);
}

bool DataSet::Locate(const QString &keyFields, const QVariantList &keyValues, LocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    const QStringList names = splitNames(keyFields);
    if (names.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("Anzahl der Suchfelder und Suchwerte stimmt nicht überein"));
    QList<Field *> fields;
    QList<QVariant> wanted;
    for (int i = 0; i < names.size(); ++i) {
        Field *f = FieldByName(names[i]);
        fields << f;
        bool ok = true;
        wanted << detail::internalFromExternal(f->DataType(), keyValues[i], &ok);
        // A key value that cannot be converted to the field's type means not found, without an
        // error.
        if (!ok)
            return m_found = false;
    }
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int at = -1;
    {
        const Scan scan(*this);
        for (int i = 0; i < viewCount() && at < 0; ++i) {
            Record *r = viewAt(i);
            ensureLoaded(r);
            bool all = !r->gone;
            for (int j = 0; j < fields.size() && all; ++j) {
                const QVariant v = valueIn(r, fields[j]);
                // A null key matches only null values. Text compares with the options: with
                // loPartialKey, "Ber" matches "Berlin". Other types compare their key texts.
                if (isNull(wanted[j])) {
                    all = isNull(v);
                } else if (isNull(v)) {
                    all = false;
                } else if (detail::isTextType(fields[j]->DataType())) {
                    const QString a = v.toString(), b = wanted[j].toString();
                    all = (options & loPartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
                } else {
                    all = detail::keyText(fields[j]->DataType(), v) == detail::keyText(fields[j]->DataType(), wanted[j]);
                }
            }
            if (all)
                at = i;
        }
    }
    return goToFound(at);
}

QVariant DataSet::Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    // The cursor does not move. A key that is null or cannot be converted gives null without
    // searching.
    checkActive();
    const QStringList names = splitNames(keyFields);
    if (names.size() != keyValues.size())
        throw EDatabaseError(QStringLiteral("Anzahl der Suchfelder und Suchwerte stimmt nicht überein"));
    QStringList keys;
    for (int i = 0; i < names.size(); ++i) {
        Field *f = FieldByName(names[i]);
        bool ok = true;
        const QVariant v = detail::internalFromExternal(f->DataType(), keyValues[i], &ok);
        if (!ok || isNull(v))
            return QVariant();
        keys << detail::keyText(f->DataType(), v);
    }
    Field *res = FieldByName(resultField);
    Record *found = nullptr;
    const QVariant v = findInternal(keyFields, keys, resultField, &found);
    return found ? detail::externalValue(res->DataType(), v) : QVariant();
}

bool DataSet::FindFirst()
{
    checkActive();
    // Each Find compiles the filter text anew, so it searches with it whether or not the view is
    // filtered.
    const auto f = ::platform::db::Filter::compile(m_filterText, this);
    return findBy(*f, 0, 1);
}

bool DataSet::FindNext()
{
    checkActive();
    const auto f = ::platform::db::Filter::compile(m_filterText, this);
    return findBy(*f, m_cur + 1, 1);
}

bool DataSet::FindPrior()
{
    checkActive();
    const auto f = ::platform::db::Filter::compile(m_filterText, this);
    return findBy(*f, m_cur - 1, -1);
}

bool DataSet::FindLast()
{
    checkActive();
    const auto f = ::platform::db::Filter::compile(m_filterText, this);
    return findBy(*f, viewCount() - 1, -1);
}

// --- filter -----------------------------------------------------------------------------------

void DataSet::SetFilter(const QString &expression)
{
    // Compiled before anything changes, so an invalid expression throws and the old filter stays.
    // Without known fields (closed, none declared) only the text is kept, and Open compiles it.
    const bool known = Active() || hasPersistentFields();
    std::unique_ptr<::platform::db::Filter> compiled = ::platform::db::Filter::compile(expression, known ? this : nullptr);
    // A pending edit is settled only when the filter actually applies to the view.
    if (Active() && m_filtered)
        CheckBrowseMode();
    m_filterText = expression;
    m_filter = known ? std::move(compiled) : nullptr;
    if (Active() && m_filtered)
        applyFilterToView();
}

void DataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active()) {
        CheckBrowseMode();
        // A filter kept only as text is compiled here, before the view uses it.
        if (on && !m_filter && !m_filterText.trimmed().isEmpty())
            m_filter = ::platform::db::Filter::compile(m_filterText, this);
    }
    m_filtered = on;
    if (Active())
        applyFilterToView();
}

// The current row stays current if it passes the new filter; otherwise the first row does.
void DataSet::applyFilterToView()
{
    // The current row stays current when it remains in the view; otherwise the first row is.
    Record *current = currentRecord();
    fire(BeforeScroll);
    rebuildView();
    const int at = current ? findInView(current) : -1;
    m_cur = settled(std::max(at, 0), 1);
    m_bof = m_cur <= 0;
    m_eof = view().empty();
    ++m_dataVersion;
    notify(DataSetNotice::DataSetChanged);
    fire(AfterScroll);
}

// --- bookmarks --------------------------------------------------------------------------------

Bookmark DataSet::GetBookmark() const
{
    // An empty bookmark when there is no current row. recNo is 1-based.
    Bookmark b;
    if (const Record *r = currentRecord()) {
        b.serial = r->serial;
        b.rowid = r->rowid;
        b.hasRowid = r->hasRowid;
        b.recNo = m_cur + 1;
    }
    return b;
}

namespace {

// A row without a key is found by its number, the others by their key.
int findBookmark(const Rows &view, const Bookmark &b)
{
    // Tries the serial first, then the rowid. Both searches skip rows that are gone; -1 when
    // neither matches.
    if (b.serial > 0)
        for (size_t i = 0; i < view.size(); ++i)
            if (const Record *r = view[i].record(); r && r->serial == b.serial && !r->gone)
                return int(i);
    qint64 rowid = 0;
    if (b.hasRowid)
        for (size_t i = 0; i < view.size(); ++i)
            if (view[i].rowid(&rowid) && rowid == b.rowid && !view[i].gone())
                return int(i);
    return -1;
}

} // namespace

bool DataSet::BookmarkValid(const Bookmark &bookmark) const
{
    // Checks the view as it stands, without loading rows or dropping gone ones.
    return bookmark.IsValid() && findBookmark(view(), bookmark) >= 0;
}

void DataSet::GotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    CheckBrowseMode();
    int at = bookmark.IsValid() ? findBookmark(view(), bookmark) : -1;
    // A row found gone as it is read is not found either.
    Record *wanted = viewAt(at);
    // If the row found turns out to be gone, settle moves past it and the record there differs, so
    // the bookmark counts as not found.
    at = at >= 0 ? settle(at, 1) : -1;
    if (!wanted || recordAt(at) != wanted)
        throw EDatabaseError(QStringLiteral("Datensatz nicht gefunden"));
    fire(BeforeScroll);
    m_cur = at;
    m_bof = m_eof = false;
    scrolled();
}

// --- controls and events ----------------------------------------------------------------------

void DataSet::DisableControls()
{
    // Calls nest. The state at the outermost call is kept, so that EnableControls can tell what
    // changed in between.
    if (m_disableCount++ == 0) {
        m_pendingChange = false;
        m_stateAtDisable = m_state;
    }
}

void DataSet::EnableControls()
{
    // An extra EnableControls without a matching DisableControls is ignored.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingChange) {
        m_pendingChange = false;
        const bool wasActive = m_stateAtDisable != dsInactive;
        // Once enabled again, one summary notice replaces all the suppressed ones: ActiveChanged
        // if the dataset opened or closed meanwhile; otherwise EditingChanged if the state
        // differs, then DataSetChanged.
        if (wasActive != Active()) {
            notify(DataSetNotice::ActiveChanged);
        } else {
            if (m_stateAtDisable != m_state)
                notify(DataSetNotice::EditingChanged);
            notify(DataSetNotice::DataSetChanged);
        }
    }
}

void DataSet::notify(DataSetNotice notice, Field *field)
{
    // These notices bump m_calcGen, so calculated values from before them count as stale.
    if (notice == DataSetNotice::DataSetChanged || notice == DataSetNotice::Scrolled || notice == DataSetNotice::ActiveChanged)
        ++m_calcGen;
    if (m_disableCount > 0) {
        m_pendingChange = true;
        return;
    }
    // The list is copied because a handler may remove sources; sources removed meanwhile are
    // skipped.
    const QList<DataSource *> sources = m_sources;
    for (DataSource *s : sources)
        if (m_sources.contains(s))
            s->dispatch(notice, field);
}

void DataSet::setState(DataSetState state)
{
    // EditingChanged is sent only when the state really changes.
    if (m_state == state)
        return;
    m_state = state;
    notify(DataSetNotice::EditingChanged);
}

void DataSet::scrolled()
{
    notify(DataSetNotice::Scrolled);
    fire(AfterScroll);
}

void DataSet::fire(const Event &event)
{
    // An event with no handler set is skipped.
    if (event)
        event(*this);
}

void DataSet::addSource(DataSource *source)
{
    // A source is added only once, however often it registers.
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void DataSet::removeSource(DataSource *source)
{
    m_sources.removeAll(source);
}

// --- record view ------------------------------------------------------------------------------

RecordView::RecordView(DataSet &dataSet, int recNo)
    : m_dataSet(dataSet)
{
    // A row found gone as it is read leaves the view: the next one is looked at, and none when
    // the rows that remain end before it.
    int index = recNo - 1;
    // A row that turns out to be gone as it is read leaves the view, so the next row is used. When
    // no rows remain after it, the view shows no record. An index outside the rows is stored
    // unchanged.
    if (index >= 0 && index < dataSet.viewCount()) {
        index = dataSet.settle(index, 1);
        if (index >= dataSet.viewCount())
            index = DataSet::PastTheRows;
    }
    // The previous override is kept so that nested views restore each other in turn.
    m_previous = dataSet.m_viewOverride;
    dataSet.m_viewOverride = index;
}

RecordView::~RecordView()
{
    // Restores the previous override even during unwinding, since this runs in the destructor.
    m_dataSet.m_viewOverride = m_previous;
}

} // namespace platform::db
