/*
 * Adapts a database dataset to the report engine's ReportDataSet interface, forwarding navigation
 * and field reads through a guarded pointer so that every call falls back to an empty or neutral
 * result once the dataset is gone, and most reads do the same when it is inactive. Field values
 * are converted by field type into report Values. DisableControls and EnableControls pair up
 * through m_disabled, so enabling undoes only what disabling did.
 */
#include "dbdataset.h"

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

namespace platform::report {

DbDataSet::DbDataSet(platform::db::DataSet *dataSet) : m_ds(dataSet) {}

platform::db::DataSet *DbDataSet::dataSet() const
{
    return m_ds;
}

QString DbDataSet::Name() const
{
    return m_ds ? m_ds->objectName() : QString();
}

void DbDataSet::First()
{
    if (m_ds)
        m_ds->First();
}

void DbDataSet::Next()
{
    if (m_ds)
        m_ds->Next();
}

void DbDataSet::Prior()
{
    // An inactive dataset is left untouched, in line with Eof(), which reports an inactive dataset
    // as ended.
    if (!m_ds || !m_ds->Active())
        return;
    // At the end the dataset still stands on its last record.
    if (m_ds->Eof())
        m_ds->SetRecNo(m_ds->RecNo());
    else
        m_ds->Prior();
}

bool DbDataSet::Eof() const
{
    // A null or inactive dataset counts as ended, so a walk of the form First(); while (!Eof())
    // runs zero times over it.
    return !m_ds || !m_ds->Active() || m_ds->Eof();
}

int DbDataSet::RecordCount() const
{
    return m_ds && m_ds->Active() ? m_ds->RecordCount() : 0;
}

int DbDataSet::FieldIndex(const QString &name) const
{
    if (!m_ds)
        return -1;
    const platform::db::Field *f = m_ds->FindField(name);
    return f ? f->Index() : -1;
}

Value DbDataSet::FieldValue(int index) const
{
    // Eof() is checked too, so a read after the last record yields an empty Value rather than the
    // last record's field.
    if (!m_ds || index < 0 || index >= m_ds->FieldCount() || Eof())
        return Value();
    const platform::db::Field *f = m_ds->Fields().at(index);
    if (f->IsNull())
        return Value();
    // Integer, auto-increment, float and currency fields all become doubles through AsFloat.
    // String, memo and unknown types fall through to the text conversion below the switch.
    switch (f->DataType()) {
    case platform::db::ftInteger:
    case platform::db::ftAutoInc:
    case platform::db::ftFloat:
    case platform::db::ftCurrency:
        return Value(f->AsFloat());
    case platform::db::ftDate:
    case platform::db::ftDateTime:
    case platform::db::ftTime:
        return Value(f->AsDateTime());
    case platform::db::ftBoolean:
        return Value(f->AsBoolean());
    case platform::db::ftString:
    case platform::db::ftMemo:
    case platform::db::ftUnknown:
        break;
    }
    return Value(f->AsString());
}

QString DbDataSet::DisplayText(int index) const
{
    if (!m_ds || index < 0 || index >= m_ds->FieldCount() || Eof())
        return QString();
    return m_ds->Fields().at(index)->DisplayText();
}

bool DbDataSet::isMaster() const
{
    // A dataset is a master when some Table on the same connection names it, through its
    // MasterSource's DataSet, as its master. Without a connection nothing can be found, and the
    // answer is false.
    const platform::db::Connection *conn = m_ds ? m_ds->Database() : nullptr;
    if (!conn)
        return false;
    for (platform::db::DataSet *other : conn->DataSets()) {
        const auto *table = qobject_cast<platform::db::Table *>(other);
        const platform::db::DataSource *source = table ? table->MasterSource() : nullptr;
        if (source && source->DataSet() == m_ds)
            return true;
    }
    return false;
}

void DbDataSet::DisableControls()
{
    // A master's details follow it through its notices: they must keep following.
    if (m_ds && !isMaster()) {
        m_ds->DisableControls();
        // Kept apart from m_ds so that EnableControls re-enables only a dataset this object
        // disabled; a master skipped above leaves it null.
        m_disabled = m_ds;
    }
}

void DbDataSet::EnableControls()
{
    if (m_disabled)
        m_disabled->EnableControls();
    // Cleared after use, so a second EnableControls call does nothing.
    m_disabled = nullptr;
}

} // namespace platform::report
