#pragma once
// The command line of the run.

#include <QStringList>

namespace platform::sys {

// The command line: the program path first, then the parameters. Tests set their own list;
// resetArguments returns to the real one.
QStringList arguments();
void setArguments(const QStringList &args);
void resetArguments();

} // namespace platform::sys
