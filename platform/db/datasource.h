#pragma once
// Data sources and data links: how bound controls follow a dataset.
//
// A control owns a DataLink (or a FieldDataLink for one field) and points it at a DataSource.
// The dataset tells every link of every source each DataSetNotice (notice.h): opened or closed,
// rows changed, scrolled, a field changed, editing started or ended, post starting.
// While the dataset's controls are disabled nothing is sent; EnableControls sends one change.

#include "platform/db/dataset.h"
#include "platform/db/notice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace platform::db {

class DataLink;

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    class DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(class DataSet *dataSet);
    // Disabled, the links see an inactive dataset.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    // Typing into a bound control puts the dataset into edit state.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool on) { m_autoEdit = on; }
    DataSetState State() const;
    // Puts the dataset into edit state when AutoEdit allows it and it browses.
    void Edit();

    // Events of the source itself.
    std::function<void(DataSource &)> OnStateChange;
    std::function<void(DataSource &, Field *)> OnDataChange;
    std::function<void(DataSource &)> OnUpdateData;

private:
    friend class DataLink;
    friend class platform::db::DataSet;
    void addLink(DataLink *link);
    void removeLink(DataLink *link);
    void dispatch(DataSetNotice notice, Field *field);

    QPointer<class DataSet> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
    QList<DataLink *> m_links;
    DataSetState m_lastState = dsInactive;
};

class DataLink
{
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    DataSource *GetDataSource() const { return m_source; }
    void SetDataSource(DataSource *source);
    DataSet *GetDataSet() const;
    // The source is enabled and its dataset open.
    bool Active() const;
    // The dataset is in edit or insert state.
    bool Editing() const;
    // Puts the dataset into edit state when the source's AutoEdit allows it; returns Editing().
    virtual bool Edit();
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }

protected:
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void RecordChanged(Field *field) { (void)field; }
    virtual void EditingChanged() {}
    virtual void UpdateData() {}

private:
    friend class DataSource;
    QPointer<DataSource> m_source;
    bool m_readOnly = false;
    bool m_wasActive = false;
};

// A link to one field of the source's dataset, for edit controls.
class FieldDataLink : public DataLink
{
public:
    void SetFieldName(const QString &name);
    const QString &FieldName() const { return m_fieldName; }
    // The field in force (nullptr while inactive or unknown).
    platform::db::Field *Field() const;
    // The field can be changed through this link now or after Edit.
    bool CanModify() const;
    // As DataLink::Edit, but false without touching the dataset when the field cannot be changed.
    bool Edit() override;
    // Remembers that the control holds text not yet handed to the field.
    void Modified() { m_modified = true; }
    bool IsModified() const { return m_modified; }
    // Forgets pending text and lets the control show the field again.
    void Reset();

    // The control shows the field's value (new record, field changed, opened, closed).
    std::function<void()> OnDataChange;
    // The control switches between showing and editing.
    std::function<void()> OnEditingChange;
    // Post is starting: the control assigns its pending text to Field().
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(platform::db::Field *field) override;
    void EditingChanged() override;
    void UpdateData() override;

private:
    void changed();
    QString m_fieldName;
    bool m_modified = false;
};

} // namespace platform::db
