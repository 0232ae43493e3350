#pragma once
// Environment variables as Windows reads them.

#include <QString>

namespace platform::sys {

// The environment variable's value, its name matched without regard to case as on Windows
// (an exact match first); empty when it is not set.
QString environmentValue(const QString &name);

} // namespace platform::sys
