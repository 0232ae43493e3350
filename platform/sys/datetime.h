#pragma once
// Date-time values as the class library holds them: days since 30.12.1899 as a double,
// a time of day on the zero day. Also the canonical storage text "YYYY-MM-DD HH:MM:SS".

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::sys {

// The zero day 30.12.1899.
QDate zeroDate();

double toDays(const QDateTime &dt);
QDateTime fromDays(double days);
// A time of day as a date-time on the zero day.
QDateTime timeOfDay(const QTime &t);

// "YYYY-MM-DD HH:MM:SS" for storage; parse accepts that form, "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS[.zzz]".
QString toStorageText(const QDateTime &dt);
std::optional<QDateTime> fromStorageText(const QString &text);

} // namespace platform::sys
