/*
 * Converts between text and numbers, dates and times in the class library's German conventions. It
 * covers day and month names, printing and parsing of dates and times, float printing with 15
 * significant digits, and number masks. FormatFloat splits a mask into sections. formatSection
 * lays out the digits that fixedDecimal rounds on the value's decimal form rather than on the
 * binary double. Parsers come in pairs: the try functions return nothing for bad text, and the Str
 * functions throw EConvertError with the class library's message. Dates without a year and
 * two-digit years depend on Clock::today(), so fixing the clock fixes their results.
 */
#include "formats.h"

#include "clock.h"
#include "errors.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace platform::sys {

namespace {

// Indexed by month number minus one; out-of-range months never reach the tables.
const char *const LongMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char *const ShortMonths[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
// Monday first, matching the ISO numbering of QDate::dayOfWeek, where Monday is 1.
const char *const LongDays[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char *const ShortDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

QString two(int v)
{
    return QString::asprintf("%02d", v);
}

// Two-digit years fall in the century window of 50 years around the current year.
int expandYear(int year, int digits)
{
    // Three or four written digits are taken as written, so "5.3.024" means the year 24.
    if (digits > 2)
        return year;
    const int current = Clock::today().year();
    const int lower = current - 50;
    // The window runs from lower to lower + 99. With a lower bound of 1975, "80" stays 1980 while
    // "10" first gives 1910, falls below the bound and becomes 2010.
    int century = lower / 100 * 100;
    int y = century + year;
    if (y < lower)
        y += 100;
    return y;
}

// Fills the pattern's %1 with the offending text.
QString convertMessage(const char *pattern, const QString &text)
{
    return QString::fromUtf8(pattern).arg(text);
}

} // namespace

QString longMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(LongMonths[month - 1]) : QString();
}

QString shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(ShortMonths[month - 1]) : QString();
}

QString longDayName(int isoWeekday)
{
    return isoWeekday >= 1 && isoWeekday <= 7 ? QString::fromUtf8(LongDays[isoWeekday - 1]) : QString();
}

QString shortDayName(int isoWeekday)
{
    return isoWeekday >= 1 && isoWeekday <= 7 ? QString::fromUtf8(ShortDays[isoWeekday - 1]) : QString();
}

QString DateToStr(const QDate &d)
{
    if (!d.isValid())
        return QString();
    // Day and month with two digits and the year with four.
    return QString::asprintf("%02d.%02d.%04d", d.day(), d.month(), d.year());
}

QString TimeToStr(const QTime &t)
{
    if (!t.isValid())
        return QString();
    return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

QString DateTimeToStr(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    // Midnight prints as the date alone, so a date-time without a time part reads as a plain date.
    if (dt.time() == QTime(0, 0))
        return DateToStr(dt.date());
    return DateToStr(dt.date()) + u' ' + TimeToStr(dt.time());
}

QString FormatDateTime(const QString &format, const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const int n = format.size();
    // Set after h or hh so that a following m or mm prints minutes. Literal characters such as ':'
    // leave it alone, so "hh:mm" gives minutes, while any field other than z or c clears it.
    bool lastWasHour = false;
    // Length of the run of the same letter starting at i, with case ignored.
    auto count = [&](int i, QChar c) {
        int k = 0;
        while (i + k < n && format[i + k].toLower() == c)
            ++k;
        return k;
    };
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (c == u'\'' || c == u'"') {
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lc == u'd') {
            const int k = count(i, u'd');
            // d and dd print the day, ddd and dddd the short and long weekday name, and five or
            // more d the whole date.
            if (k == 1)
                out += QString::number(d.day());
            else if (k == 2)
                out += two(d.day());
            else if (k == 3)
                out += shortDayName(d.dayOfWeek());
            else if (k == 4)
                out += longDayName(d.dayOfWeek());
            else
                out += DateToStr(d);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'm') {
            const int k = count(i, u'm');
            // Only runs of one or two letters turn into minutes; mmm right after an hour still
            // prints the month name.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (k == 1) {
                out += QString::number(d.month());
            } else if (k == 2) {
                out += two(d.month());
            } else if (k == 3) {
                out += shortMonthName(d.month());
            } else {
                out += longMonthName(d.month());
            }
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'y') {
            const int k = count(i, u'y');
            // One or two y print the last two digits, and three or more print the four-digit year.
            out += k <= 2 ? two(d.year() % 100) : QString::asprintf("%04d", d.year());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'h') {
            const int k = count(i, u'h');
            out += k == 1 ? QString::number(t.hour()) : two(t.hour());
            i += k;
            lastWasHour = true;
            continue;
        }
        if (lc == u'n') {
            const int k = count(i, u'n');
            out += k == 1 ? QString::number(t.minute()) : two(t.minute());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u's') {
            const int k = count(i, u's');
            out += k == 1 ? QString::number(t.second()) : two(t.second());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'z') {
            const int k = count(i, u'z');
            // zzz and longer pad milliseconds to three digits; z and zz print them unpadded.
            out += k >= 3 ? QString::asprintf("%03d", t.msec()) : QString::number(t.msec());
            i += k;
            continue;
        }
        if (lc == u't') {
            const int k = count(i, u't');
            // t prints hours and minutes, and tt or longer the full time with seconds.
            out += k == 1 ? QString::asprintf("%02d:%02d", t.hour(), t.minute()) : TimeToStr(t);
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == u'c') {
            // Each c is handled alone, so cc prints the date-time twice.
            out += DateTimeToStr(dt);
            ++i;
            continue;
        }
        // The date separator prints as a point.
        if (c == u'/') {
            out += u'.';
            ++i;
            continue;
        }
        // ':' is the time separator; every other character stands for itself.
        out += c;
        ++i;
    }
    return out;
}

std::optional<QDate> tryStrToDate(const QString &text)
{
    // Day first, then month, with an optional year; blanks around the whole are allowed.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})\.(\d{1,2})(?:\.(\d{1,4}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Without a year, the current year of Clock applies.
    int year = Clock::today().year();
    if (m.capturedLength(3))
        year = expandYear(m.captured(3).toInt(), int(m.capturedLength(3)));
    // QDate rejects impossible days such as 31.4., and those yield nothing.
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> tryStrToTime(const QString &text)
{
    // An hour with optional minutes and seconds: "7" is 07:00:00 and "7:5" is 07:05:00.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.capturedLength(2) ? m.captured(2).toInt() : 0;
    const int s = m.capturedLength(3) ? m.captured(3).toInt() : 0;
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return QTime(h, mi, s);
}

std::optional<QDateTime> tryStrToDateTime(const QString &text)
{
    const QString s = text.trimmed();
    // The first blank divides the date from the time, and both parts must then parse.
    const int space = s.indexOf(u' ');
    if (space < 0) {
        if (auto d = tryStrToDate(s))
            return QDateTime(*d, QTime(0, 0));
        // A time alone is placed on the zero day, the same form timeOfDay builds.
        if (auto t = tryStrToTime(s))
            return QDateTime(QDate(1899, 12, 30), *t);
        return std::nullopt;
    }
    auto d = tryStrToDate(s.left(space));
    auto t = tryStrToTime(s.mid(space + 1));
    if (!d || !t)
        return std::nullopt;
    return QDateTime(*d, *t);
}

QDate StrToDate(const QString &text)
{
    if (auto d = tryStrToDate(text))
        return *d;
    // Thrown with the class library's message wherever the try function returns nothing.
    throw EConvertError(convertMessage("'%1' ist kein gültiges Datum", text));
}

QTime StrToTime(const QString &text)
{
    if (auto t = tryStrToTime(text))
        return *t;
    throw EConvertError(convertMessage("'%1' ist keine gültige Zeit", text));
}

QDateTime StrToDateTime(const QString &text)
{
    if (auto dt = tryStrToDateTime(text))
        return *dt;
    throw EConvertError(convertMessage("'%1' ist kein gültiges Datum und Uhrzeit", text));
}

QString FloatToStrPrec(double v, int precision)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
    // Round to the precision, then choose fixed or scientific notation.
    char buf[64];
    // "%.*e" with precision − 1 decimals rounds to the given number of significant digits, and the
    // exponent it prints decides the notation.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    QString sci = QString::fromLatin1(buf);
    const int ePos = sci.indexOf(u'e');
    const int exponent = sci.mid(ePos + 1).toInt();
    QString out;
    // Scientific notation applies from an exponent equal to the precision upward, or below −5. For
    // example, 0.00001234 prints in fixed notation, while 0.000001234 prints as mantissa 1.234,
    // with the decimal separator, followed by E-6.
    if (exponent >= precision || exponent < -5) {
        QString mant = sci.left(ePos);
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        mant.replace(u'.', DecimalSeparator);
        out = mant + u'E' + (exponent < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(exponent));
    } else {
        // The decimals that remain after the digits before the point: 1234.5 at precision 15 has
        // exponent 3, so it gets 11 decimals, which trimming reduces to 1234.5.
        const int decimals = std::max(0, precision - 1 - exponent);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        out = QString::fromLatin1(buf);
        if (out.contains(u'.')) {
            while (out.endsWith(u'0'))
                out.chop(1);
            if (out.endsWith(u'.'))
                out.chop(1);
        }
        // A small negative value that rounds away entirely would otherwise print as "-0".
        if (out == QLatin1String("-0"))
            out = QStringLiteral("0");
        out.replace(u'.', DecimalSeparator);
    }
    return out;
}

QString FloatToStr(double v)
{
    return FloatToStrPrec(v, 15);
}

namespace {

struct MaskSection
{
    QString text;
};

// Splits a mask into its sections at ';' outside quotes.
QStringList splitSections(const QString &mask)
{
    QStringList parts;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        // Inside quotes a ';' is ordinary. The quotes stay in the section so that formatSection
        // can still recognise the literal text.
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    return parts;
}

// Fixed notation with the given decimals, rounding half away from zero on the value's
// 15-digit decimal form (as the class library does, so 0.125 gives 0.13 and 1.005 gives 1.01).
QString fixedDecimal(double value, int decimals)
{
    char buf[64];
    // "%.14e" yields 15 significant digits, and all rounding below works on those decimal digits.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const QString sci = QString::fromLatin1(buf);
    const int ePos = sci.indexOf(u'e');
    const int exponent = sci.mid(ePos + 1).toInt();
    QString digits = sci.left(ePos);
    digits.remove(u'.');
    // digits[i] has the weight 10^(exponent - i); keep those down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    // The first significant digit lies at least two places below the last decimal kept, so the
    // value rounds to zero: 0.0004 at two decimals gives 0.00.
    if (keep < 0)
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    int pointPos = exponent + 1; // digits before the decimal point
    if (keep < digits.size()) {
        // 1.005 at two decimals gives the digits 100500000000000 and keep = 3; the '5' there
        // rounds "100" up to "101", which prints as 1.01.
        const bool up = digits[keep].unicode() >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            // A carry out of the leading digit adds a new digit and moves the point right: 9.995
            // becomes "1000" with pointPos 2, so 10.00. With keep = 0, 0.006 at two decimals
            // carries the same way to 0.01.
            if (i < 0) {
                digits.prepend(u'1');
                ++pointPos;
            }
        }
    }
    while (digits.size() < pointPos + decimals)
        digits += u'0';
    QString intPart, decPart;
    // Below 1, zeros go between the point and the digits: 0.05 at two decimals has pointPos −1, so
    // one zero precedes the 5.
    if (pointPos <= 0) {
        intPart = QStringLiteral("0");
        decPart = QString(-pointPos, u'0') + digits;
    } else {
        intPart = digits.left(pointPos);
        decPart = digits.mid(pointPos);
    }
    decPart.truncate(decimals);
    while (decPart.size() < decimals)
        decPart += u'0';
    // Leading zeros are stripped, but the last one is kept.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    return decimals > 0 ? intPart + u'.' + decPart : intPart;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" splits into 1, 234 and 567.
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += digits[i];
    }
    return out;
}

// Lays out one section in two passes. The first pass reads the placeholders. fixedDecimal then
// rounds the value to the decimal placeholders. The second pass copies the mask, putting the whole
// integer part at the first placeholder and the decimals at the point.
QString formatSection(const QString &mask, double v)
{
    // First pass: count placeholders and options.
    int intZeros = 0, decZeros = 0, decTotal = 0;
    bool thousands = false, seenPoint = false, hasDigits = false;
    int expIndex = -1, expDigits = 0;
    bool expSign = false;
    QChar quote;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            hasDigits = true;
            // decZeros is the position of the last '0' after the point, which is the minimum
            // number of decimals; '#' beyond it is optional. So "0.0#" prints 1.5 with one decimal
            // and 1.25 with two.
            if (seenPoint) {
                ++decTotal;
                if (c == u'0')
                    decZeros = decTotal;
            } else if (c == u'0') {
                ++intZeros;
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c == u',') {
            // A ',' anywhere turns grouping on; its position does not matter.
            thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < mask.size() && (mask[i + 1] == u'+' || mask[i + 1] == u'-')) {
            expIndex = i;
            expSign = mask[i + 1] == u'+';
            int k = i + 2;
            while (k < mask.size() && mask[k] == u'0') {
                ++expDigits;
                ++k;
            }
            break;
        }
    }
    if (!hasDigits) {
        // A section without placeholders is printed as it stands.
        QString out;
        QChar q;
        for (QChar c : mask) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'\'' || c == u'"') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    }

    // Sections work on the magnitude only; the sign is FormatFloat's concern.
    double value = std::fabs(v);
    int exponent = 0;
    if (expIndex >= 0 && value != 0) {
        const int intPlaces = std::max(1, intZeros);
        // The exponent leaves as many integer digits as the mask has zeros before the point: 12345
        // under "0.00E+00" gives exponent 4 and a value of 1.2345.
        exponent = int(std::floor(std::log10(value))) - (intPlaces - 1);
        value /= std::pow(10.0, exponent);
        // Rounding may carry into another digit.
        const double scale = std::pow(10.0, decTotal);
        // 9.996 under "0.00E+00" would round to 10.00; one more division by ten makes it 1.00E+01.
        if (std::round(value * scale) / scale >= std::pow(10.0, intPlaces)) {
            value /= 10;
            ++exponent;
        }
    }

    QString fixed = fixedDecimal(value, decTotal);
    QString intPart = fixed, decPart;
    const int dot = fixed.indexOf(u'.');
    if (dot >= 0) {
        intPart = fixed.left(dot);
        decPart = fixed.mid(dot + 1);
    }
    // A zero integer part prints no digit unless the mask has '0' before the point: 0.5 shows no
    // integer digit under "#.##" but shows 0 under "0.00".
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(u'0');
    // Trailing zeros beyond the required decimals are dropped.
    while (decPart.size() > decZeros && decPart.endsWith(u'0'))
        decPart.chop(1);
    if (thousands)
        intPart = groupThousands(intPart);

    QString out;
    bool intDone = false, decDone = false;
    quote = QChar();
    bool pointSeen = false;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Any integer or decimal part still pending is written first, so it stands ahead of the E.
        if (i == expIndex) {
            if (!intDone) {
                out += intPart;
                intDone = true;
            }
            if (!decDone && !decPart.isEmpty()) {
                out += DecimalSeparator + decPart;
                decDone = true;
            }
            out += mask[i];
            if (exponent < 0)
                out += u'-';
            else if (expSign)
                out += u'+';
            QString e = QString::number(std::abs(exponent));
            while (e.size() < expDigits)
                e.prepend(u'0');
            out += e;
            // Skips the sign and the exponent zeros; the loop's ++i then steps past the last of
            // them.
            i += 1 + expDigits;
            continue;
        }
        // Only the first placeholder prints, and it prints the whole integer part; the decimals
        // come with the point.
        if (c == u'0' || c == u'#' || c == u',') {
            if (!pointSeen && !intDone && c != u',') {
                out += intPart;
                intDone = true;
            }
            continue;
        }
        if (c == u'.' && !pointSeen) {
            pointSeen = true;
            if (!intDone) {
                out += intPart;
                intDone = true;
            }
            if (!decPart.isEmpty())
                out += DecimalSeparator + decPart;
            decDone = true;
            continue;
        }
        out += c;
    }
    if (!intDone)
        out += intPart;
    return out;
}

// Tells whether a negative value prints as zero under the section, so that FormatFloat can omit
// the minus. Only the run of 0 and # directly after the first point is counted.
bool roundsToZero(const QString &mask, double v)
{
    // Counts the decimals of the mask to see whether the value prints as zero.
    int decimals = 0;
    const int dot = mask.indexOf(u'.');
    if (dot >= 0)
        for (int i = dot + 1; i < mask.size() && (mask[i] == u'0' || mask[i] == u'#'); ++i)
            ++decimals;
    const QString fixed = fixedDecimal(std::fabs(v), decimals);
    for (QChar c : fixed)
        if (c != u'0' && c != u'.')
            return false;
    return true;
}

} // namespace

QString FormatFloat(const QString &mask, double v)
{
    if (mask.isEmpty())
        return FloatToStr(v);
    const QStringList sections = splitSections(mask);
    // The third section serves zero and the second serves negatives; an empty section falls back
    // to the first. The second section gets no minus sign, because sections print magnitudes, so
    // "0.00;(0.00)" shows -3 in parentheses.
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0);
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], v);
    const QString out = formatSection(sections[0], v);
    // -0.001 under "0.00" prints as zero, without a minus.
    if (v < 0 && !roundsToZero(sections[0], v))
        return u'-' + out;
    return out;
}

QString CurrToStr(double v)
{
    // Grouped thousands, two fixed decimals, then the euro sign.
    return FormatFloat(QStringLiteral("#,##0.00 €"), v);
}

std::optional<qint64> tryStrToInt(const QString &text)
{
    const QString s = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    // A leading '$' means hexadecimal, so "$FF" gives 255.
    if (s.startsWith(u'$'))
        v = s.mid(1).toLongLong(&ok, 16);
    else
        v = s.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> tryStrToFloat(const QString &text)
{
    QString s = text.trimmed();
    if (s.isEmpty() || s.contains(u'.'))
        return std::nullopt;
    s.replace(DecimalSeparator, u'.');
    // Allows a sign, digits with an optional fraction or a fraction alone, and an exponent. Inner
    // blanks and grouping signs fail.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!re.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

qint64 StrToInt(const QString &text)
{
    if (auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(convertMessage("'%1' ist kein gültiger Integerwert", text));
}

double StrToFloat(const QString &text)
{
    if (auto v = tryStrToFloat(text))
        return *v;
    throw EConvertError(convertMessage("'%1' ist kein gültiger Gleitkommawert", text));
}

QString Format(const QString &format, const QStringList &args)
{
    QString out;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // %% gives one %, while %s and %d both take the next argument as text. Missing arguments
        // print as empty text, and any other % sequence is copied literally.
        if (c == u'%' && i + 1 < format.size()) {
            const QChar k = format[i + 1];
            if (k == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (k == u's' || k == u'd') {
                out += next < args.size() ? args[next] : QString();
                ++next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace platform::sys
