/*
 * Converts between QDateTime and fractional day counts from the zero day, and to and from the
 * storage text form.
 */
#include "datetime.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::sys {

namespace {
constexpr qint64 MSecsPerDay = 86400000;
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

double toDays(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0.0;
    // Whole days from the zero day plus the fraction of the day, so noon on 31.12.1899 gives 1.5.
    const qint64 days = zeroDate().daysTo(dt.date());
    return static_cast<double>(days) + static_cast<double>(dt.time().msecsSinceStartOfDay()) / MSecsPerDay;
}

QDateTime fromDays(double days)
{
    // floor keeps the fraction non-negative for negative counts: -0.25 gives whole -1 and a
    // fraction of 0.75, which is 18:00 on 29.12.1899.
    double whole = std::floor(days);
    qint64 msecs = std::llround((days - whole) * MSecsPerDay);
    // Rounding to milliseconds can reach a full day when the fraction lies just below 1; that
    // carries into the next day.
    if (msecs >= MSecsPerDay) {
        whole += 1;
        msecs -= MSecsPerDay;
    }
    return QDateTime(zeroDate().addDays(static_cast<qint64>(whole)), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QDateTime timeOfDay(const QTime &t)
{
    return QDateTime(zeroDate(), t);
}

QString toStorageText(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds are dropped, so the text holds whole seconds only.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

std::optional<QDateTime> fromStorageText(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A day past the end of its month, such as February 30, fails here and yields nothing.
    if (!d.isValid())
        return std::nullopt;
    QTime t(0, 0);
    if (m.capturedLength(4)) {
        int ms = 0;
        if (m.capturedLength(7)) {
            // The fraction is padded on the right, so ".5" means 500 ms, not 5.
            QString frac = m.captured(7);
            while (frac.size() < 3)
                frac += u'0';
            ms = frac.toInt();
        }
        // An absent seconds group converts to 0. Hour 24 or minute 60 makes the time invalid and
        // yields nothing.
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        if (!t.isValid())
            return std::nullopt;
    }
    return QDateTime(d, t);
}

} // namespace platform::sys
