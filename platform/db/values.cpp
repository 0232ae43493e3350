/*
 * Converts field values between the record's internal forms, SQLite columns and parameters, and
 * values handed in from outside. Date values are millisecond counts from the zero day; floorDiv
 * splits a count into whole days and a time of day that is never negative, so moments before the
 * zero day fall on the right day. Storage text is read by a fast parser for the two canonical
 * layouts, falling back to the system's storage-text parser, and is always written as "YYYY-MM-DD
 * HH:MM:SS". Reading coerces any storage class to the field's type and gives null where text does
 * not parse.
 */
#include "platform/db/values_p.h"

#include "platform/sys/datetime.h"

#include <QHash>

#include <sqlite3.h>

#include <cmath>

namespace platform::db::detail {

namespace {

// The Julian day of the zero day, computed on first use and kept in a function-local static.
qint64 zeroJulianDay()
{
    static const qint64 jd = platform::sys::zeroDate().toJulianDay();
    return jd;
}

// Rounds the quotient toward negative infinity instead of toward zero: floorDiv(-1, MSecsPerDay)
// is first 0, the remainder is non-zero and the signs differ, so it becomes -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Reads exactly n ASCII digits. It only ever sets *ok to false, never to true, so several calls
// can share one flag.
int digits(const char *p, int n, bool *ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

} // namespace

// Only the date and the time of day are used. For example, noon on the zero day gives 0 *
// MSecsPerDay + 43200000.
qint64 msecsFromDateTime(const QDateTime &dt)
{
    return (dt.date().toJulianDay() - zeroJulianDay()) * MSecsPerDay + dt.time().msecsSinceStartOfDay();
}

// The cache is cleared completely once it holds more than 50000 entries, which bounds its size;
// the new entry is stored after the clear.
QDateTime dateTimeFromMsecs(qint64 msecs)
{
    // Local date-times are slow to build; the same moments come back again and again.
    static QHash<qint64, QDateTime> cache;
    auto it = cache.constFind(msecs);
    if (it != cache.constEnd())
        return *it;
    // For msecs -1, days is -1 and ms is 86399999, which is 23:59:59.999 on the day before the
    // zero day.
    const qint64 days = floorDiv(msecs, MSecsPerDay);
    const int ms = int(msecs - days * MSecsPerDay);
    QDateTime dt(QDate::fromJulianDay(zeroJulianDay() + days), QTime::fromMSecsSinceStartOfDay(ms));
    if (cache.size() > 50000)
        cache.clear();
    cache.insert(msecs, dt);
    return dt;
}

namespace {

// The canonical forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS".
std::optional<qint64> fastParse(const char *p, int len)
{
    // The length is checked first, so p[4] and p[7] are only read when they lie inside the text.
    if ((len != 10 && len != 19) || p[4] != '-' || p[7] != '-')
        return std::nullopt;
    bool ok = true;
    // All three reads share ok; a bad digit in any of them makes the whole parse fail at the check
    // below.
    const int y = digits(p, 4, &ok), m = digits(p + 5, 2, &ok), d = digits(p + 8, 2, &ok);
    int h = 0, mi = 0, s = 0;
    if (len == 19) {
        if (p[10] != ' ' || p[13] != ':' || p[16] != ':')
            return std::nullopt;
        h = digits(p + 11, 2, &ok);
        mi = digits(p + 14, 2, &ok);
        s = digits(p + 17, 2, &ok);
    }
    if (!ok)
        return std::nullopt;
    const QDate date(y, m, d);
    // An impossible date, such as day 31 in a 30-day month, fails QDate's check. "12:30:00" adds
    // (12*60+30)*60*1000 = 45000000.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return (date.toJulianDay() - zeroJulianDay()) * MSecsPerDay + ((h * 60 + mi) * 60 + s) * 1000;
}

// Handles the other layouts that fromStorageText accepts.
std::optional<qint64> slowParse(const QString &text)
{
    const auto dt = platform::sys::fromStorageText(text);
    if (!dt)
        return std::nullopt;
    return msecsFromDateTime(*dt);
}

} // namespace

// Tries the fast parse on SQLite's UTF-8 bytes first, so a QString is built only for layouts it
// does not recognise.
std::optional<qint64> msecsFromStorageUtf8(const char *p, int len)
{
    if (auto ms = fastParse(p, len))
        return ms;
    return slowParse(QString::fromUtf8(p, len));
}

// Encodes to UTF-8 only so that fastParse can be reused; the fallback gets the original text.
std::optional<qint64> msecsFromStorageText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (auto ms = fastParse(utf8.constData(), int(utf8.size())))
        return ms;
    return slowParse(text);
}

// Milliseconds below a whole second are dropped. For msecs -1 the result is the day before the
// zero day at "23:59:59".
QString storageTextFromMsecs(qint64 msecs)
{
    const qint64 days = floorDiv(msecs, MSecsPerDay);
    const int ms = int(msecs - days * MSecsPerDay);
    const QDate d = QDate::fromJulianDay(zeroJulianDay() + days);
    const int secs = ms / 1000;
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(),
                                d.day(), secs / 3600, (secs / 60) % 60, secs % 60);
    return QString::fromLatin1(buf, n);
}

// A date keeps only the start of its day, and a time keeps only 0..86399999. For example, ftTime
// with MSecsPerDay + 5000 gives 5000.
qint64 normaliseMsecs(FieldType type, qint64 msecs)
{
    const qint64 days = floorDiv(msecs, MSecsPerDay);
    switch (type) {
    case ftDate:
        return days * MSecsPerDay;
    case ftTime:
        return msecs - days * MSecsPerDay;
    default:
        return msecs;
    }
}

bool isNumericType(FieldType t)
{
    return t == ftInteger || t == ftAutoInc || t == ftFloat || t == ftCurrency;
}

bool isDateType(FieldType t)
{
    return t == ftDate || t == ftDateTime || t == ftTime;
}

bool isTextType(FieldType t)
{
    return t == ftString || t == ftMemo;
}

QVariant readColumn(sqlite3_stmt *stmt, int col, FieldType type)
{
    // The storage class is checked first: a SQL NULL becomes an invalid QVariant whatever the
    // field type.
    const int cls = sqlite3_column_type(stmt, col);
    if (cls == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case ftString:
    case ftMemo:
    case ftUnknown: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
        // sqlite3_column_text also returns numbers as text, so an unknown type always reads as a
        // string.
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt, col));
    }
    case ftInteger:
    case ftAutoInc:
        // A float is rounded to the nearest integer. Text is trimmed and parsed, and text that
        // does not parse gives null, not 0.
        if (cls == SQLITE_INTEGER)
            return qlonglong(sqlite3_column_int64(stmt, col));
        if (cls == SQLITE_FLOAT)
            return qlonglong(std::llround(sqlite3_column_double(stmt, col)));
        {
            const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
            bool ok = false;
            const qlonglong v = s.trimmed().toLongLong(&ok);
            return ok ? QVariant(v) : QVariant();
        }
    case ftFloat:
    case ftCurrency:
        // Text that does not parse as a number gives null.
        if (cls == SQLITE_INTEGER || cls == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col);
        {
            const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)));
            bool ok = false;
            const double v = s.trimmed().toDouble(&ok);
            return ok ? QVariant(v) : QVariant();
        }
    case ftBoolean:
        // Any non-zero number is true. Text accepts true/false in any case, or 1/0; anything else
        // gives null.
        if (cls == SQLITE_INTEGER || cls == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, col) != 0.0;
        {
            const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)))
                                  .trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return false;
            return QVariant();
        }
    case ftDate:
    case ftDateTime:
    case ftTime: {
        std::optional<qint64> ms;
        // A BLOB falls through both branches, leaves ms empty and reads as null.
        if (cls == SQLITE_TEXT) {
            ms = msecsFromStorageUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                      sqlite3_column_bytes(stmt, col));
        } else if (cls == SQLITE_INTEGER || cls == SQLITE_FLOAT) {
            // A number in a date column counts as days since the zero day.
            ms = std::llround(sqlite3_column_double(stmt, col) * MSecsPerDay);
        }
        if (!ms)
            return QVariant();
        return qlonglong(normaliseMsecs(type, *ms));
    }
    }
    // Reached only for field types that the switch does not list.
    return QVariant();
}

void bindInternal(sqlite3_stmt *stmt, int index, FieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (type) {
    case ftString:
    case ftMemo:
    case ftUnknown: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when the function returns.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case ftInteger:
    case ftAutoInc:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case ftFloat:
    case ftCurrency:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case ftBoolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case ftDate:
    case ftDateTime:
    case ftTime: {
        // Date values are bound as the same 19-character storage text that storageTextFromMsecs
        // writes, without milliseconds, so fastParse can read them back.
        const qint64 msecs = value.toLongLong();
        const qint64 days = floorDiv(msecs, MSecsPerDay);
        const int secs = int(msecs - days * MSecsPerDay) / 1000;
        int y = 0, m = 0, d = 0;
        QDate::fromJulianDay(zeroJulianDay() + days).getDate(&y, &m, &d);
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, secs / 3600,
                                    (secs / 60) % 60, secs % 60);
        sqlite3_bind_text(stmt, index, buf, n, SQLITE_TRANSIENT);
        return;
    }
    }
}

FieldType externalType(const QVariant &value)
{
    // Any type that is not listed, such as QByteArray, counts as a string.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftInteger;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QTime:
        return ftTime;
    default:
        return ftString;
    }
}

QVariant internalOfExternal(const QVariant &value)
{
    // A QDate becomes midnight of that day and a QTime its milliseconds since midnight. Booleans
    // and numbers pass through unchanged.
    switch (externalType(value)) {
    case ftDate:
        return qlonglong(msecsFromDateTime(QDateTime(value.toDate(), QTime(0, 0))));
    case ftDateTime:
        return qlonglong(msecsFromDateTime(value.toDateTime()));
    case ftTime:
        return qlonglong(value.toTime().msecsSinceStartOfDay());
    case ftString:
        return value.toString();
    default:
        return value;
    }
}

void bindExternal(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // The value is first converted to the internal form for its own type, then bound like a stored
    // value.
    bindInternal(stmt, index, externalType(value), internalOfExternal(value));
}

// The order of the checks matters: "DATETIME" is tested before the "DATE" prefix, and "TIMESTAMP"
// before the "TIME" prefix. *size is set only for a sized CHAR type.
FieldType typeFromDecl(const QString &declText, int *size)
{
    *size = 0;
    const QString decl = declText.trimmed().toUpper();
    if (decl.isEmpty())
        return ftUnknown;
    if (decl.contains(QLatin1String("BOOL")))
        return ftBoolean;
    if (decl.contains(QLatin1String("DATETIME")) || decl.contains(QLatin1String("TIMESTAMP")))
        return ftDateTime;
    if (decl.startsWith(QLatin1String("DATE")))
        return ftDate;
    if (decl.startsWith(QLatin1String("TIME")))
        return ftTime;
    if (decl.contains(QLatin1String("CURRENCY")) || decl.contains(QLatin1String("MONEY")))
        return ftCurrency;
    if (decl.contains(QLatin1String("INT")))
        return ftInteger;
    // "VARCHAR(30)" gives size 30 and ftString, and "CHAR(10,2)" uses the number before the comma.
    // A CHAR type without a usable positive length is a memo.
    if (decl.contains(QLatin1String("CHAR"))) {
        const int open = decl.indexOf(u'(');
        const int close = decl.indexOf(u')', open + 1);
        if (open > 0 && close > open) {
            bool ok = false;
            const int n = decl.mid(open + 1, close - open - 1).split(u',').first().trimmed().toInt(&ok);
            if (ok && n > 0) {
                *size = n;
                return ftString;
            }
        }
        return ftMemo;
    }
    if (decl.contains(QLatin1String("TEXT")) || decl.contains(QLatin1String("MEMO"))
        || decl.contains(QLatin1String("CLOB")))
        return ftMemo;
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA"))
        || decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("NUMERIC"))
        || decl.contains(QLatin1String("DECIMAL")))
        return ftFloat;
    return ftUnknown;
}

FieldType typeFromStorageClass(int sqliteType)
{
    // Text, BLOB and NULL storage classes are all treated as string.
    switch (sqliteType) {
    case SQLITE_INTEGER:
        return ftInteger;
    case SQLITE_FLOAT:
        return ftFloat;
    default:
        return ftString;
    }
}

// The prefixes keep kinds apart, so a number never equals a text. Null gives an empty key, while
// an empty string gives "s", so the two stay distinct.
QString keyText(FieldType type, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (type) {
    case ftInteger:
    case ftAutoInc:
        return QLatin1String("n") + QString::number(v.toLongLong());
    case ftFloat:
    case ftCurrency: {
        const double d = v.toDouble();
        // A whole-numbered double is written as an integer, so 3.0 and an integer 3 both give
        // "n3". The 9e15 limit keeps the value within the range where a double holds integers
        // exactly.
        if (std::floor(d) == d && std::fabs(d) < 9e15)
            return QLatin1String("n") + QString::number(qint64(d));
        return QLatin1String("n") + QString::number(d, 'g', 17);
    }
    case ftBoolean:
        // Booleans become "n1" or "n0", so true matches the number 1.
        return QLatin1String("n") + QString::number(v.toBool() ? 1 : 0);
    case ftDate:
    case ftDateTime:
    case ftTime:
        return QLatin1String("d") + QString::number(v.toLongLong());
    default:
        return QLatin1String("s") + v.toString();
    }
}

QString keyTextExternal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Converting to the internal form first lets a QDateTime match a date field's stored
    // millisecond count.
    return keyText(externalType(v), internalOfExternal(v));
}

QString quoteIdent(const QString &name)
{
    QString s = name;
    // Each double quote inside the name is doubled.
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
}

QStringList splitNames(const QString &names)
{
    QStringList out;
    // Entries made only of spaces are dropped after trimming, because SkipEmptyParts drops only
    // empty ones. For example, "Nr; ;Datum" gives Nr and Datum.
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}


QVariant externalValue(FieldType type, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    // Dates come back as QDateTime through the cache in dateTimeFromMsecs; other values are
    // returned unchanged.
    if (isDateType(type))
        return dateTimeFromMsecs(v.toLongLong());
    return v;
}

QVariant internalFromExternal(FieldType type, const QVariant &v, bool *ok)
{
    // *ok starts as true, so a null input gives null and still counts as fitting.
    if (ok)
        *ok = true;
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.typeId();
    const bool isText = id == QMetaType::QString || id == QMetaType::QByteArray;
    const bool isDate = isDateType(externalType(v));
    auto failed = [&]() {
        if (ok)
            *ok = false;
        return QVariant();
    };
    switch (type) {
    case ftString:
    case ftMemo:
    case ftUnknown:
        if (isDate)
            return v.toDateTime().toString(Qt::ISODate);
        return v.toString();
    case ftInteger:
    case ftAutoInc: {
        if (isDate)
            return failed();
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(std::llround(v.toDouble()));
        bool good = false;
        const qlonglong n = isText ? v.toString().trimmed().toLongLong(&good) : v.toLongLong(&good);
        return good ? QVariant(n) : failed();
    }
    case ftFloat:
    case ftCurrency: {
        if (isDate)
            return failed();
        bool good = false;
        const double d = isText ? v.toString().trimmed().toDouble(&good) : v.toDouble(&good);
        return good ? QVariant(d) : failed();
    }
    case ftBoolean:
        // Unlike readColumn, text accepts only true or false here, not 1 or 0. Other non-date
        // values go through QVariant's toBool.
        if (isText) {
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            return failed();
        }
        if (isDate)
            return failed();
        return v.toBool();
    case ftDate:
    case ftDateTime:
    case ftTime:
        // Plain numbers are rejected here, although readColumn accepts a stored number as a count
        // of days.
        if (isDate)
            return qlonglong(normaliseMsecs(type, internalOfExternal(v).toLongLong()));
        if (isText) {
            if (auto ms = msecsFromStorageText(v.toString()))
                return qlonglong(normaliseMsecs(type, *ms));
            return failed();
        }
        return failed();
    }
    // Reached only for field types that the switch does not list.
    return failed();
}

} // namespace platform::db::detail
