#pragma once
// A dataset over rows held in memory, for report tests and the report benchmark; optionally the
// detail of another one (rows whose link field equals the master's current value).

#include "platform/report/dataset.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

namespace reporttest {

using platform::report::Value;

class MemoryDataSet : public platform::report::ReportDataSet
{
public:
    MemoryDataSet(const QString &name, const QStringList &fields) : m_name(name), m_fields(fields) {}

    void addRow(const QList<Value> &row) { m_rows.append(row); }
    void clear() { m_rows.clear(); }
    // Follows a master: only rows whose field equals the master's current masterField.
    void linkTo(MemoryDataSet *master, const QString &field, const QString &masterField)
    {
        m_master = master;
        m_linkField = FieldIndex(field);
        m_masterField = master->FieldIndex(masterField);
    }
    // The field's own display format (a number mask), as persistent fields have.
    void setDisplayFormat(const QString &field, const QString &mask) { m_formats[FieldIndex(field)] = mask; }
    // Only rows for which the predicate holds (a filter).
    void setFilter(std::function<bool(const QList<Value> &)> f) { m_filter = std::move(f); }
    void setFields(const QStringList &fields) { m_fields = fields; }

    QString Name() const override { return m_name; }
    void First() override
    {
        m_visible.clear();
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_master && (m_master->Eof() || m_rows[i][m_linkField] != m_master->FieldValue(m_masterField)))
                continue;
            if (m_filter && !m_filter(m_rows[i]))
                continue;
            m_visible.append(i);
        }
        m_pos = 0;
    }
    void Next() override
    {
        if (m_pos < m_visible.size())
            ++m_pos;
    }
    void Prior() override
    {
        if (m_pos > 0)
            --m_pos;
    }
    bool Eof() const override { return m_pos >= m_visible.size(); }
    int RecordCount() const override { return int(m_visible.size()); }
    int FieldIndex(const QString &name) const override
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    Value FieldValue(int index) const override
    {
        if (Eof() || index < 0)
            return Value();
        const auto &row = m_rows[m_visible[m_pos]];
        return index < row.size() ? row[index] : Value();
    }
    QString DisplayText(int index) const override
    {
        const Value v = FieldValue(index);
        return platform::report::formatValue(v, m_formats.value(index));
    }
    void DisableControls() override { ++disabled; }
    void EnableControls() override { --disabled; }

    int disabled = 0;

private:
    QString m_name;
    QStringList m_fields;
    QList<QList<Value>> m_rows;
    QList<int> m_visible;
    int m_pos = 0;
    MemoryDataSet *m_master = nullptr;
    int m_linkField = -1;
    int m_masterField = -1;
    QHash<int, QString> m_formats;
    std::function<bool(const QList<Value> &)> m_filter;
};

} // namespace reporttest
