#pragma once
// The suite's datasets as the report engine reads them.

#include "dataset.h"

#include <QPointer>

namespace platform::db {
class DataSet;
}

namespace platform::report {

class DbDataSet : public ReportDataSet
{
public:
    explicit DbDataSet(platform::db::DataSet *dataSet);

    platform::db::DataSet *dataSet() const;

    // The dataset's objectName (its component name).
    QString Name() const override;
    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    int RecordCount() const override;
    int FieldIndex(const QString &name) const override;
    Value FieldValue(int index) const override;
    QString DisplayText(int index) const override;
    // Leaves a master of linked details alone (they would stop following it).
    void DisableControls() override;
    void EnableControls() override;

private:
    bool isMaster() const;
    QPointer<platform::db::DataSet> m_ds;
    QPointer<platform::db::DataSet> m_disabled; // controls disabled by DisableControls()
};

} // namespace platform::report
