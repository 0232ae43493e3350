/*
 * Converts report values to numbers and text and compares them. formatValue chooses, by the
 * value's kind, between the unmasked text form and the number or date masks of the sys layer.
 */
#include "value.h"

#include "platform/sys/datetime.h"
#include "platform/sys/formats.h"

namespace platform::report {

double Value::toNumber() const
{
    switch (m_kind) {
    case Kind::Null:
        return 0;
    case Kind::Number:
    case Kind::Boolean:
        return m_number;
    case Kind::Text:
        // Text is parsed the way StrToFloat parses it; text that does not parse counts as 0
        // instead of throwing.
        return sys::tryStrToFloat(m_text).value_or(0);
    case Kind::DateTime:
        return sys::toDays(m_dateTime);
    }
    return 0;
}

QString Value::toText() const
{
    switch (m_kind) {
    case Kind::Null:
        return QString();
    case Kind::Number:
        return sys::FloatToStr(m_number);
    case Kind::Text:
        return m_text;
    case Kind::Boolean:
        return m_number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::DateTime:
        // A date-time on the zero day carries only a time of day, so only the time is printed.
        if (m_dateTime.date() == sys::zeroDate())
            return sys::TimeToStr(m_dateTime.time());
        return sys::DateTimeToStr(m_dateTime);
    }
    return QString();
}

bool Value::operator==(const Value &o) const
{
    // The kinds must match, so Number 1 and Boolean true are unequal even though both hold 1.
    if (m_kind != o.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Number:
    case Kind::Boolean:
        return m_number == o.m_number;
    case Kind::Text:
        return m_text == o.m_text;
    case Kind::DateTime:
        return m_dateTime == o.m_dateTime;
    }
    return false;
}

QString formatValue(const Value &v, const QString &mask)
{
    if (mask.isEmpty())
        return v.toText();
    switch (v.kind()) {
    case Value::Kind::Null:
        return QString();
    case Value::Kind::Number:
        return sys::FormatFloat(mask, v.toNumber());
    case Value::Kind::DateTime:
        return sys::FormatDateTime(mask, v.dateTime());
    // Text and Boolean ignore the mask and fall through to toText.
    case Value::Kind::Text:
    case Value::Kind::Boolean:
        break;
    }
    return v.toText();
}

} // namespace platform::report
