#pragma once
// Report expressions: field references (optionally qualified by their dataset's name, matched
// without regard to case), numbers, 'text' literals, + - * / with parentheses, and sum(...).
// '+' joins text when either side is text; an empty value counts as 0 in arithmetic; a
// division by zero gives an empty value. Each sum(...) keeps a running total that the report
// feeds record by record.

#include "value.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::report {

class ReportDataSet;

class Expression
{
public:
    // Finds the dataset and field position for a reference; throws when there is none.
    struct FieldRef
    {
        ReportDataSet *dataSet = nullptr;
        int index = -1;
    };
    using Resolver = std::function<FieldRef(const QString &qualifier, const QString &field)>;
    // Picks, for one sum(...), the dataset whose records feed it from those its argument reads.
    using DriverChooser = std::function<ReportDataSet *(const std::vector<ReportDataSet *> &)>;

    Expression();
    // Parses the text; throws sys::Exception on a syntax error.
    explicit Expression(const QString &text);
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    bool isEmpty() const { return !m_root; }

    // Resolves the field references (again, for each run: datasets may have been reopened).
    void bind(const Resolver &resolve, const DriverChooser &chooseDriver);
    Value evaluate() const;

    bool hasAggregates() const { return !m_sums.empty(); }
    // Adds the current record to every sum(...) fed by this dataset.
    void accumulate(const ReportDataSet *driver);
    void resetAggregates();

    // When the whole expression is one field reference: that field (after bind), else none.
    FieldRef singleField() const;

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
    std::vector<Node *> m_sums;
    std::vector<Node *> m_fields;
};

} // namespace platform::report
