#pragma once
// Fixed-point money with four decimals, as the class library's currency type: every amount is
// rounded to four places, additions and subtractions are exact.

#include <QString>

#include <compare>
#include <cstdint>

namespace platform::sys {

class Currency
{
public:
    constexpr Currency() = default;
    Currency(double value);

    static constexpr Currency fromRaw(std::int64_t scaled)
    {
        Currency c;
        c.m_raw = scaled;
        return c;
    }
    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }

    Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Multiplying or dividing by a factor rounds the result to four places.
    Currency operator*(double f) const;
    Currency operator/(double f) const;

    constexpr auto operator<=>(const Currency &) const = default;

    // "1.234,50 €"
    QString toString() const;

private:
    std::int64_t m_raw = 0;
};

} // namespace platform::sys
