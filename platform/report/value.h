#pragma once
// A value as report expressions and data fields deliver it: empty, number, text, Boolean or
// date-time.

#include <QDateTime>
#include <QString>

namespace platform::report {

class Value
{
public:
    enum class Kind { Null, Number, Text, Boolean, DateTime };

    Value() = default;
    Value(double number) : m_kind(Kind::Number), m_number(number) {}
    Value(int number) : m_kind(Kind::Number), m_number(number) {}
    Value(const QString &text) : m_kind(Kind::Text), m_text(text) {}
    Value(const char *text) : m_kind(Kind::Text), m_text(QString::fromUtf8(text)) {}
    Value(bool b) : m_kind(Kind::Boolean), m_number(b ? 1 : 0) {}
    Value(const QDateTime &dt) : m_kind(dt.isValid() ? Kind::DateTime : Kind::Null), m_dateTime(dt) {}

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }

    // Null counts as 0, a Boolean as 0 or 1, a date-time as its day count; text that is not a
    // number counts as 0.
    double toNumber() const;
    // The value as the report prints it without a mask: numbers in the general format with a
    // decimal comma, dates as dd.mm.yyyy (with the time when it is not midnight).
    QString toText() const;
    const QDateTime &dateTime() const { return m_dateTime; }

    bool operator==(const Value &o) const;
    bool operator!=(const Value &o) const { return !(*this == o); }

private:
    Kind m_kind = Kind::Null;
    double m_number = 0;
    QString m_text;
    QDateTime m_dateTime;
};

// Formats a value with a mask: a number mask for numbers (the class library's FormatFloat), a
// date format for date-times; text prints as it is; an empty value prints nothing.
QString formatValue(const Value &v, const QString &mask);

} // namespace platform::report
