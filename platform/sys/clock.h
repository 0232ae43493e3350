#pragma once
// The clock every program reads "now" and "today" from; tests set it.

#include <QDateTime>

namespace platform::sys::Clock {

QDateTime now();
QDate today();
QTime time();

// Fixes the clock at the given moment (tests). An invalid value returns to the system clock.
void set(const QDateTime &fixed);
// Moves a fixed clock on; no effect on the system clock.
void advance(qint64 msecs);
void reset();

} // namespace platform::sys::Clock
