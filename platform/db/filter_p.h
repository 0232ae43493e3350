#pragma once
// Internal: the filter expression language of every program.
//
//   filter := term { "and" term }
//   term   := field | "not" field | field op value
//   op     := = | <> | < | <= | > | >=
//   value  := number | 'text' ('' inside stands for ')
//
// Field names ignore case; a date field compares with a 'dd.mm.yyyy' text as a date; text is
// compared exactly; a null value never matches a comparison and fails the bare-field test.

#include "platform/db/field.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {

class DataSet;

class Filter
{
public:
    enum class Op { Bare, Not, Eq, Ne, Lt, Le, Gt, Ge };

    struct Term
    {
        Op op = Op::Bare;
        QString fieldName;
        Field *field = nullptr;
        bool literalIsText = false;
        QString literal;     // as written (text without quotes)
        QVariant value;      // literal in the field's internal form
    };

    // Parses the text; with a dataset the names are resolved against its fields and the values
    // converted. Raises EDatabaseError with a German message naming the fault.
    static std::unique_ptr<Filter> compile(const QString &text, const DataSet *dataSet);

    bool isEmpty() const { return m_terms.empty(); }
    const std::vector<Term> &terms() const { return m_terms; }

    // Compares an internal value of the term's field with the term.
    static bool test(const Term &term, const QVariant &value);

private:
    std::vector<Term> m_terms;
};

} // namespace platform::db
