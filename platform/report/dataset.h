#pragma once
// What the report engine needs of a dataset: walk it, count it, read its fields by position.
// The suite's datasets are adapted to this (see Report::dataSetFor); tests and benchmarks may
// implement it over rows held in memory.

#include "value.h"

#include <QString>

namespace platform::report {

class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;

    // The component name that expressions qualify fields with ("DetailTable").
    virtual QString Name() const = 0;

    virtual void First() = 0;
    virtual void Next() = 0;
    // One record back; after Next has run past the last record, back onto the last one.
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    // Records in the dataset (for progress; may be an estimate).
    virtual int RecordCount() const = 0;

    // Position of a field, matched without regard to case; -1 when there is none.
    virtual int FieldIndex(const QString &name) const = 0;
    // The current record's value of a field.
    virtual Value FieldValue(int index) const = 0;
    // The current record's field as the field shows itself (its own display format).
    virtual QString DisplayText(int index) const = 0;

    // Bound controls stop following while the report walks the dataset.
    virtual void DisableControls() {}
    virtual void EnableControls() {}
};

} // namespace platform::report
