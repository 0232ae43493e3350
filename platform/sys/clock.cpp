/*
 * An invalid g_fixed stands for the system clock. set, advance and reset change what now, today
 * and time return to every caller.
 */
#include "clock.h"

namespace platform::sys::Clock {

namespace {
QDateTime g_fixed;
}

QDateTime now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

void set(const QDateTime &fixed)
{
    g_fixed = fixed;
}

void advance(qint64 msecs)
{
    if (g_fixed.isValid())
        g_fixed = g_fixed.addMSecs(msecs);
}

void reset()
{
    g_fixed = QDateTime();
}

} // namespace platform::sys::Clock
