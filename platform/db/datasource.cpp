/*
 * Sits between one DataSet and the DataLink objects of bound controls, and passes each
 * DataSetNotice to the links and then to the source's own callbacks. The source and its links
 * point at each other. SetDataSet and SetDataSource register and unregister both ends, and each
 * destructor clears the other side. Each link remembers in m_wasActive what it last saw, so a
 * change of enablement, dataset or source becomes ActiveChanged only on a real flip, and
 * DataSetChanged otherwise. FieldDataLink narrows this to one field by name and turns notices into
 * its control's callbacks.
 */
#include "platform/db/datasource.h"

#include <QScopeGuard>

namespace platform::db {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeSource(this);
    // Clears each link's back pointer now, in the body, before the QObject base is torn down, so
    // no link calls removeLink on this source afterwards.
    for (DataLink *l : std::as_const(m_links))
        l->m_source = nullptr;
}

void DataSource::SetDataSet(class DataSet *dataSet)
{
    // The same dataset again sends no notice.
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeSource(this);
    m_dataSet = dataSet;
    if (dataSet)
        dataSet->addSource(this);
    // Sent even when the new dataset is null. Links then flip to inactive, and dispatch lets
    // ActiveChanged through while disabled.
    dispatch(DataSetNotice::ActiveChanged, nullptr);
}

void DataSource::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    // Iterates over a copy because a callback may add or remove links; the contains check skips
    // links removed meanwhile.
    const QList<DataLink *> links = m_links;
    // Runs at return, after every link has been told, and fires OnStateChange only on a real
    // change; for example, disabling over a browsing dataset turns dsBrowse into dsInactive.
    const auto stateNotice = qScopeGuard([this] {
        if (State() != m_lastState) {
            m_lastState = State();
            if (OnStateChange)
                OnStateChange(*this);
        }
    });
    for (DataLink *l : links) {
        if (!m_links.contains(l))
            continue;
        // Active() already reflects m_enabled, so enabling flips links over an open dataset and
        // leaves links over a closed one untouched.
        const bool active = l->Active();
        if (active != l->m_wasActive) {
            l->m_wasActive = active;
            l->ActiveChanged();
        }
    }
}

DataSetState DataSource::State() const
{
    // Disabled or without a dataset, the source reports dsInactive whatever the dataset's own
    // state.
    return (m_dataSet && m_enabled) ? m_dataSet->State() : dsInactive;
}

void DataSource::Edit()
{
    // Only from dsBrowse: while editing, inserting or inactive, nothing happens.
    if (m_autoEdit && m_dataSet && m_dataSet->State() == dsBrowse)
        m_dataSet->Edit();
}

void DataSource::addLink(DataLink *link)
{
    // Duplicates are ignored so each link gets one call per notice.
    if (!m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(DataLink *link)
{
    m_links.removeAll(link);
}

void DataSource::dispatch(DataSetNotice notice, Field *field)
{
    // While disabled, only ActiveChanged passes, so every link's m_wasActive stays in step with
    // Active().
    if (!m_enabled && notice != DataSetNotice::ActiveChanged)
        return;
    const QList<DataLink *> links = m_links;
    for (DataLink *l : links) {
        if (!m_links.contains(l))
            continue;
        switch (notice) {
        case DataSetNotice::ActiveChanged: {
            const bool active = l->Active();
            // A flip gives ActiveChanged, a link that stays active gets DataSetChanged instead,
            // and a link that stays inactive hears nothing.
            if (active != l->m_wasActive) {
                l->m_wasActive = active;
                l->ActiveChanged();
            } else if (active) {
                l->DataSetChanged();
            }
            break;
        }
        case DataSetNotice::DataSetChanged:
            l->DataSetChanged();
            break;
        case DataSetNotice::Scrolled:
            l->DataSetScrolled();
            break;
        case DataSetNotice::RecordChanged:
            l->RecordChanged(field);
            break;
        case DataSetNotice::EditingChanged:
            l->EditingChanged();
            break;
        case DataSetNotice::UpdateData:
            // Read-only links hand no pending values to the dataset before a post.
            if (!l->m_readOnly)
                l->UpdateData();
            break;
        }
    }
    // The source's callbacks fire only after all links have been told; EditingChanged raises none
    // of them.
    switch (notice) {
    case DataSetNotice::DataSetChanged:
    case DataSetNotice::Scrolled:
    case DataSetNotice::ActiveChanged:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    case DataSetNotice::RecordChanged:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case DataSetNotice::UpdateData:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default:
        break;
    }
    // Any notice may come with a state change, so the state is compared after each one.
    const DataSetState now = State();
    if (now != m_lastState) {
        m_lastState = now;
        if (OnStateChange)
            OnStateChange(*this);
    }
}

// --- links ------------------------------------------------------------------------------------

DataLink::~DataLink()
{
    if (m_source)
        m_source->removeLink(this);
}

void DataLink::SetDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (source)
        source->addLink(this);
    // Mirrors dispatch's ActiveChanged case, so a link attached to an already open dataset gets
    // ActiveChanged once and shows its data.
    const bool active = Active();
    if (active != m_wasActive) {
        m_wasActive = active;
        ActiveChanged();
    } else if (active) {
        DataSetChanged();
    }
}

DataSet *DataLink::GetDataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool DataLink::Active() const
{
    return m_source && m_source->Enabled() && m_source->DataSet() && m_source->DataSet()->Active();
}

bool DataLink::Editing() const
{
    if (!Active())
        return false;
    // m_source and its dataset are non-null here because Active() checked them.
    const DataSetState s = m_source->DataSet()->State();
    return s == dsEdit || s == dsInsert;
}

bool DataLink::Edit()
{
    // A read-only or inactive link leaves the dataset alone. The result still tells whether the
    // dataset is editing, for example because another control started the edit.
    if (!m_readOnly && Active())
        m_source->Edit();
    return Editing();
}

// --- field links ------------------------------------------------------------------------------

void FieldDataLink::SetFieldName(const QString &name)
{
    m_fieldName = name;
    changed();
}

Field *FieldDataLink::Field() const
{
    if (!Active() || m_fieldName.isEmpty())
        return nullptr;
    // GetDataSet() is non-null here because Active() holds.
    return GetDataSet()->FindField(m_fieldName);
}

bool FieldDataLink::CanModify() const
{
    platform::db::Field *f = Field();
    return !ReadOnly() && f && f->CanModify();
}

bool FieldDataLink::Edit()
{
    // When the field cannot change, the dataset is never touched.
    return CanModify() && DataLink::Edit();
}

void FieldDataLink::Reset()
{
    changed();
}

void FieldDataLink::changed()
{
    // Pending text is dropped before the control redisplays the field, so a later UpdateData does
    // not write it back.
    m_modified = false;
    if (OnDataChange)
        OnDataChange();
}

void FieldDataLink::ActiveChanged()
{
    if (OnActiveChange)
        OnActiveChange();
    changed();
}

void FieldDataLink::DataSetChanged()
{
    changed();
}

void FieldDataLink::RecordChanged(platform::db::Field *field)
{
    // A null field means the whole record changed, so every field link refreshes; otherwise only
    // the link bound to that field refreshes.
    if (!field || field == Field())
        changed();
}

void FieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void FieldDataLink::UpdateData()
{
    // Clearing m_modified after the callback keeps a second UpdateData from assigning the same
    // text twice.
    if (m_modified && OnUpdateData) {
        OnUpdateData();
        m_modified = false;
    }
}

} // namespace platform::db
