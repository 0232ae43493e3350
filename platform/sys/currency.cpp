/*
 * Amounts are held as ten-thousandths: 1.23456 becomes raw 12346 through llround, which rounds
 * halves away from zero.
 */
#include "currency.h"

#include "formats.h"

#include <cmath>

namespace platform::sys {

Currency::Currency(double value) : m_raw(std::llround(value * 10000.0)) {}

Currency Currency::operator*(double f) const
{
    return Currency(toDouble() * f);
}

Currency Currency::operator/(double f) const
{
    return Currency(toDouble() / f);
}

QString Currency::toString() const
{
    return CurrToStr(toDouble());
}

} // namespace platform::sys
