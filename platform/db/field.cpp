/*
 * Typed access to one column of the dataset's current record, with no value of its own: every read
 * goes through internalValue to DataSet::fieldValue, and every write goes through setInternal.
 * setInternal cuts text to Size, may turn empty text into null, checks the dataset state and
 * CanModify, then hands the value to setFieldValue or setLookupField. The value is stored as
 * qlonglong for integers and for dates as milliseconds, double for floats and currency, bool, or
 * QString. The As* getters convert from that storage according to DataType, and the SetAs* setters
 * convert into it. textOf builds both the display text and the edit text.
 */
#include "platform/db/field.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/values_p.h"
#include "platform/sys/datetime.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"

#include <cmath>

using platform::sys::EConvertError;
using platform::sys::EDatabaseError;

namespace platform::db {

namespace {

// These texts are what boolean fields print, and they are also the words that parseBool matches
// prefixes against.
const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");

// Accepts any case-insensitive prefix of "True" or "False" after trimming: "t" and " TR " give
// true, "fa" gives false. "yes", "" and "Truex" give nullopt.
std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (TrueText.startsWith(t, Qt::CaseInsensitive))
        return true;
    if (FalseText.startsWith(t, Qt::CaseInsensitive))
        return false;
    return std::nullopt;
}

// Rounds to the nearest millisecond, half away from zero, so 0.5 days gives half of
// detail::MSecsPerDay.
qint64 msecsFromDays(double days)
{
    return std::llround(days * detail::MSecsPerDay);
}

} // namespace

// The dataset is the QObject parent, so it owns the field. Size is kept only for ftString and is 0
// for every other type. The AutoInc and currency flags follow from the type here but can be
// changed later through the setters.
Field::Field(class DataSet *dataSet, const QString &name, FieldType type, int size, FieldKind kind)
    : QObject(dataSet)
    , m_dataSet(dataSet)
    , m_fieldName(name)
    , m_type(type)
    , m_size(type == ftString ? size : 0)
    , m_kind(kind)
{
    setObjectName(name);
    if (type == ftAutoInc)
        m_readOnly = true;
    if (type == ftCurrency)
        m_currency = true;
}

Field::~Field() = default;

class DataSet *Field::LookupDataSet() const
{
    return static_cast<class DataSet *>(m_lookupDataSet.data());
}

void Field::SetLookupDataSet(class DataSet *dataSet)
{
    m_lookupDataSet = dataSet;
}

// Linear search of the dataset's field list; returns -1 if this field is not in it.
int Field::Index() const
{
    return m_dataSet->Fields().indexOf(const_cast<Field *>(this));
}

void Field::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
}

// An explicit width (any value ≥ 0; the default is -1) wins. A string of Size 0 falls back to 20
// characters.
int Field::DisplayWidth() const
{
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case ftString:
        return m_size > 0 ? m_size : 20;
    case ftDateTime:
        return 18;
    case ftBoolean:
        return 5;
    default:
        return 10;
    }
}

Qt::Alignment Field::Alignment() const
{
    if (detail::isNumericType(m_type))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A lookup field is writable only if it names at least one key field and every named key field
// exists and is itself writable. Calculated fields always answer false here; setInternal lets them
// through by its own path.
bool Field::CanModify() const
{
    if (m_readOnly || !m_dataSet->CanModify())
        return false;
    switch (m_kind) {
    case fkData:
        return m_writable;
    case fkLookup: {
        const QStringList keys = m_keyFields.split(u';', Qt::SkipEmptyParts);
        for (const QString &k : keys) {
            Field *f = m_dataSet->FindField(k.trimmed());
            if (!f || !f->CanModify())
                return false;
        }
        return !keys.isEmpty();
    }
    default:
        return false;
    }
}

QVariant Field::internalValue() const
{
    return m_dataSet->fieldValue(this);
}

bool Field::IsNull() const
{
    const QVariant v = internalValue();
    // Both an invalid QVariant and a null one count as null.
    return !v.isValid() || v.isNull();
}

void Field::Clear()
{
    setInternal(QVariant());
}

void Field::setInternal(const QVariant &internal)
{
    QVariant v = internal;
    // The cut happens before the empty-text check: Size 5 turns "Hamburg" into "Hambu". Lookup
    // values are not cut, because they are matched against the lookup result column.
    if (v.isValid() && m_type == ftString && m_size > 0 && m_kind != fkLookup) {
        const QString s = v.toString();
        if (s.size() > m_size)
            v = s.left(m_size);
    }
    // Empty text becomes null only when the dataset has a connection that asks for it; otherwise
    // "" is stored.
    if (v.isValid() && detail::isTextType(m_type) && v.toString().isEmpty()) {
        Connection *c = m_dataSet->Database();
        if (c && c->EmptyStringsAsNull())
            v = QVariant();
    }
    // A calculated field skips the state and CanModify checks and may only be written while the
    // dataset is in dsCalcFields.
    if (m_kind == fkCalculated) {
        if (m_dataSet->State() != dsCalcFields)
            throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(DisplayLabel()));
        m_dataSet->setFieldValue(this, v, false);
        return;
    }
    const DataSetState st = m_dataSet->State();
    if (st != dsEdit && st != dsInsert)
        throw EDatabaseError(QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus"));
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(DisplayLabel()));
    // A lookup assignment goes to the dataset, which per the header finds the source row by this
    // value and sets the key fields.
    if (m_kind == fkLookup)
        m_dataSet->setLookupField(this, v);
    else
        m_dataSet->setFieldValue(this, v, true);
}

void Field::badConversion(const char *typeName) const
{
    throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht als %2 verwendet werden")
                            .arg(DisplayLabel(), QLatin1String(typeName)));
}

// --- reading ----------------------------------------------------------------------------------

QVariant Field::Value() const
{
    return detail::externalValue(m_type, internalValue());
}

// Ignores DisplayFormat and Precision; compare DisplayText for formatted output.
QString Field::AsString() const
{
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        return QString::number(v.toLongLong());
    case ftFloat:
    case ftCurrency:
        return platform::sys::FloatToStr(v.toDouble());
    case ftBoolean:
        return v.toBool() ? TrueText : FalseText;
    case ftDate:
        return platform::sys::DateToStr(detail::dateTimeFromMsecs(v.toLongLong()).date());
    case ftTime:
        return platform::sys::TimeToStr(detail::dateTimeFromMsecs(v.toLongLong()).time());
    case ftDateTime:
        return platform::sys::DateTimeToStr(detail::dateTimeFromMsecs(v.toLongLong()));
    default:
        return v.toString();
    }
}

// Floats round half away from zero (2.5 gives 3, -2.5 gives -3). Text goes through StrToInt. Date
// and time fields raise through badConversion.
qint64 Field::AsLargeInt() const
{
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        return v.toLongLong();
    case ftFloat:
    case ftCurrency:
        return std::llround(v.toDouble());
    case ftBoolean:
        return v.toBool() ? 1 : 0;
    case ftString:
    case ftMemo:
    case ftUnknown:
        return platform::sys::StrToInt(v.toString());
    default:
        badConversion("Integer");
    }
}

int Field::AsInteger() const
{
    // Narrows the 64-bit result to int.
    return int(AsLargeInt());
}

// Date and time values come out in days: 36 hours stored as milliseconds reads as 1.5.
double Field::AsFloat() const
{
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return 0.0;
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        return double(v.toLongLong());
    case ftFloat:
    case ftCurrency:
        return v.toDouble();
    case ftBoolean:
        return v.toBool() ? 1.0 : 0.0;
    case ftDate:
    case ftDateTime:
    case ftTime:
        return double(v.toLongLong()) / detail::MSecsPerDay;
    default:
        return platform::sys::StrToFloat(v.toString());
    }
}

platform::sys::Currency Field::AsCurrency() const
{
    return platform::sys::Currency(AsFloat());
}

// Numbers are taken as days through fromDays. AutoInc and Boolean fields raise.
QDateTime Field::AsDateTime() const
{
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (m_type) {
    case ftDate:
    case ftDateTime:
    case ftTime:
        return detail::dateTimeFromMsecs(v.toLongLong());
    case ftFloat:
    case ftCurrency:
    case ftInteger:
        return platform::sys::fromDays(v.toDouble());
    case ftString:
    case ftMemo:
    case ftUnknown:
        return platform::sys::StrToDateTime(v.toString());
    default:
        badConversion("DateTime");
    }
}

// Any nonzero number is true. Text must be a prefix of True or False, otherwise EConvertError.
// Date and time fields raise.
bool Field::AsBoolean() const
{
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return false;
    switch (m_type) {
    case ftBoolean:
        return v.toBool();
    case ftInteger:
    case ftAutoInc:
    case ftFloat:
    case ftCurrency:
        return v.toDouble() != 0.0;
    case ftString:
    case ftMemo:
    case ftUnknown:
        if (auto b = parseBool(v.toString()))
            return *b;
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(v.toString()));
    default:
        badConversion("Boolean");
    }
}

// --- display and edit text --------------------------------------------------------------------

QString Field::textOf(bool display) const
{
    // display selects DisplayText behaviour; otherwise the result is the edit text that SetText
    // must be able to read back.
    const QVariant v = internalValue();
    if (!v.isValid() || v.isNull())
        return QString();
    switch (m_type) {
    case ftInteger:
    case ftAutoInc: {
        // The edit text uses EditFormat when it is set; otherwise both modes share DisplayFormat.
        const QString &fmt = (display || m_editFormat.isEmpty()) ? m_displayFormat : m_editFormat;
        if (fmt.isEmpty())
            return QString::number(v.toLongLong());
        return platform::sys::FormatFloat(fmt, double(v.toLongLong()));
    }
    case ftFloat:
    case ftCurrency: {
        const QString &fmt = (display || m_editFormat.isEmpty()) ? m_displayFormat : m_editFormat;
        const double d = v.toDouble();
        if (!fmt.isEmpty())
            return platform::sys::FormatFloat(fmt, d);
        // Without a mask, the edit text of a currency drops CurrToStr's decoration for a fixed two
        // decimals: 3.5 edits as "3.50".
        if (m_currency)
            return display ? platform::sys::CurrToStr(d) : platform::sys::FormatFloat(QStringLiteral("0.00"), d);
        return platform::sys::FloatToStrPrec(d, m_precision);
    }
    case ftDate:
    case ftDateTime:
    case ftTime: {
        const QDateTime dt = detail::dateTimeFromMsecs(v.toLongLong());
        // A date mask applies only to the display; edit text always uses the standard conversions
        // so that SetAsString can parse it.
        if (display && !m_displayFormat.isEmpty())
            return platform::sys::FormatDateTime(m_displayFormat, dt);
        if (m_type == ftDate)
            return platform::sys::DateToStr(dt.date());
        if (m_type == ftTime)
            return platform::sys::TimeToStr(dt.time());
        // A time of day (on the zero day) edits as the time alone, so a time mask can take it.
        if (!display && dt.date() == platform::sys::zeroDate())
            return platform::sys::TimeToStr(dt.time());
        return platform::sys::DateTimeToStr(dt);
    }
    case ftBoolean:
        return v.toBool() ? TrueText : FalseText;
    default:
        return v.toString();
    }
}

QString Field::DisplayText() const
{
    return textOf(true);
}

QString Field::Text() const
{
    return textOf(false);
}

void Field::SetText(const QString &text)
{
    // No EditFormat is undone here; the text must already be in a form that the StrTo* conversions
    // accept.
    SetAsString(text);
}

// --- assigning --------------------------------------------------------------------------------

void Field::SetValue(const QVariant &value)
{
    // Dispatch is by the variant's own type, not the field's; the typed setter then converts into
    // the field's type. A QDate is taken at midnight, and a QTime becomes that time of day via
    // timeOfDay.
    if (!value.isValid() || value.isNull()) {
        Clear();
        return;
    }
    switch (detail::externalType(value)) {
    case ftBoolean:
        SetAsBoolean(value.toBool());
        return;
    case ftInteger:
        SetAsLargeInt(value.toLongLong());
        return;
    case ftFloat:
        SetAsFloat(value.toDouble());
        return;
    case ftDate:
        SetAsDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        return;
    case ftDateTime:
        SetAsDateTime(value.toDateTime());
        return;
    case ftTime:
        SetAsDateTime(platform::sys::timeOfDay(value.toTime()));
        return;
    default:
        SetAsString(value.toString());
        return;
    }
}

void Field::SetAsString(const QString &value)
{
    // Text fields store the string as is; setInternal then cuts it or nulls it.
    if (detail::isTextType(m_type) || m_type == ftUnknown) {
        setInternal(value);
        return;
    }
    // For non-text fields an empty string means null, not a conversion error.
    if (value.isEmpty()) {
        Clear();
        return;
    }
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        setInternal(qlonglong(platform::sys::StrToInt(value)));
        return;
    case ftFloat:
    case ftCurrency: {
        double d = platform::sys::StrToFloat(value);
        // Currency values are rounded through Currency before storage, as in SetAsFloat.
        if (m_type == ftCurrency)
            d = platform::sys::Currency(d).toDouble();
        setInternal(d);
        return;
    }
    case ftDate:
        setInternal(qlonglong(detail::msecsFromDateTime(QDateTime(platform::sys::StrToDate(value), QTime(0, 0)))));
        return;
    case ftTime:
        // A time is stored as milliseconds since midnight.
        setInternal(qlonglong(platform::sys::StrToTime(value).msecsSinceStartOfDay()));
        return;
    case ftDateTime:
        setInternal(qlonglong(detail::msecsFromDateTime(platform::sys::StrToDateTime(value))));
        return;
    case ftBoolean:
        if (auto b = parseBool(value)) {
            setInternal(*b);
            return;
        }
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert").arg(value));
    default:
        setInternal(value);
        return;
    }
}

void Field::SetAsInteger(int value)
{
    SetAsLargeInt(value);
}

void Field::SetAsLargeInt(qint64 value)
{
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        setInternal(qlonglong(value));
        return;
    case ftFloat:
    case ftCurrency:
        setInternal(double(value));
        return;
    case ftBoolean:
        setInternal(value != 0);
        return;
    case ftDate:
    case ftDateTime:
    case ftTime:
        // The integer counts whole days; normaliseMsecs then adapts the milliseconds to the date,
        // time or date-time type.
        setInternal(qlonglong(detail::normaliseMsecs(m_type, value * detail::MSecsPerDay)));
        return;
    default:
        // Text and unknown types get the decimal digits.
        setInternal(QString::number(value));
        return;
    }
}

void Field::SetAsFloat(double value)
{
    switch (m_type) {
    case ftInteger:
    case ftAutoInc:
        // Rounds half away from zero: 2.5 stores 3.
        setInternal(qlonglong(std::llround(value)));
        return;
    case ftFloat:
        setInternal(value);
        return;
    case ftCurrency:
        setInternal(platform::sys::Currency(value).toDouble());
        return;
    case ftBoolean:
        setInternal(value != 0.0);
        return;
    case ftDate:
    case ftDateTime:
    case ftTime:
        // Fractional days: 1.25 becomes one day plus six hours before normalising.
        setInternal(qlonglong(detail::normaliseMsecs(m_type, msecsFromDays(value))));
        return;
    default:
        setInternal(platform::sys::FloatToStr(value));
        return;
    }
}

void Field::SetAsCurrency(platform::sys::Currency value)
{
    SetAsFloat(value.toDouble());
}

void Field::SetAsDateTime(const QDateTime &value)
{
    // An invalid QDateTime clears the field instead of raising.
    if (!value.isValid()) {
        Clear();
        return;
    }
    switch (m_type) {
    case ftDate:
    case ftDateTime:
    case ftTime:
        setInternal(qlonglong(detail::normaliseMsecs(m_type, detail::msecsFromDateTime(value))));
        return;
    case ftFloat:
    case ftCurrency:
        // Float and currency fields store the moment as days through toDays. Integer, AutoInc and
        // Boolean fields raise.
        setInternal(platform::sys::toDays(value));
        return;
    case ftString:
    case ftMemo:
    case ftUnknown:
        setInternal(platform::sys::DateTimeToStr(value));
        return;
    default:
        badConversion("DateTime");
    }
}

void Field::SetAsBoolean(bool value)
{
    switch (m_type) {
    case ftBoolean:
        setInternal(value);
        return;
    case ftInteger:
    case ftAutoInc:
        setInternal(qlonglong(value ? 1 : 0));
        return;
    case ftFloat:
    case ftCurrency:
        setInternal(value ? 1.0 : 0.0);
        return;
    case ftString:
    case ftMemo:
    case ftUnknown:
        // Text fields store the words that AsBoolean and parseBool read back.
        setInternal(value ? TrueText : FalseText);
        return;
    default:
        badConversion("Boolean");
    }
}

} // namespace platform::db
