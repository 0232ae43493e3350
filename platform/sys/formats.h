#pragma once
// German formats, fixed and independent of the machine's locale:
// dates dd.mm.yyyy, times hh:mm:ss, decimal comma, thousands dot, currency "€".

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::sys {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline const QString CurrencySymbol = QStringLiteral("€");

// Long and short German month and weekday names (index 1..12, 1 = Monday .. 7 = Sunday).
QString longMonthName(int month);
QString shortMonthName(int month);
QString longDayName(int isoWeekday);
QString shortDayName(int isoWeekday);

// Short date "dd.mm.yyyy", long time "hh:mm:ss".
QString DateToStr(const QDate &d);
QString TimeToStr(const QTime &t);
// Date and time; the time is left out when it is exactly midnight.
QString DateTimeToStr(const QDateTime &dt);

// The class library's FormatDateTime: d dd ddd dddd ddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt c, "m" after "h" means minutes, '/' and ':' are the date and time separators,
// text in '...' or "..." is literal.
QString FormatDateTime(const QString &format, const QDateTime &dt);

// Lenient parsing as the class library does: one-digit day or month ("1.3.2007"), a two-digit
// year, a missing year (current year); time "h:mm[:ss]". Return nothing on bad text.
std::optional<QDate> tryStrToDate(const QString &text);
std::optional<QTime> tryStrToTime(const QString &text);
std::optional<QDateTime> tryStrToDateTime(const QString &text);
// Throwing forms: EConvertError "'%s' ist kein gültiges Datum" / "... gültige Zeit" / "... gültiges Datum und Uhrzeit".
QDate StrToDate(const QString &text);
QTime StrToTime(const QString &text);
QDateTime StrToDateTime(const QString &text);

// Numbers. FloatToStr: up to 15 significant digits, decimal comma, no thousands separator.
QString FloatToStr(double v);
// General format with the given precision (significant digits), as float fields show themselves.
QString FloatToStrPrec(double v, int precision);
// FormatFloat with the class library's masks: 0 # . , literal text, 'quoted' text, sections
// separated by ';' (positive;negative;zero), E+00 exponent.
QString FormatFloat(const QString &mask, double v);
// Currency text "1.234,50 €" (two decimals).
QString CurrToStr(double v);

std::optional<qint64> tryStrToInt(const QString &text);
std::optional<double> tryStrToFloat(const QString &text);
// EConvertError "'%s' ist kein gültiger Integerwert" / "'%s' ist kein gültiger Gleitkommawert".
qint64 StrToInt(const QString &text);
double StrToFloat(const QString &text);

// Replaces each %s / %d / %% in order with the given arguments (the class library's Format for
// the message texts the programs use).
QString Format(const QString &format, const QStringList &args);

} // namespace platform::sys
