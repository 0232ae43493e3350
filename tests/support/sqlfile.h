#pragma once
// A program's SQLite file seen from outside: statements run and values read through a handle of
// their own (another copy of the program), waiting up to 5 s for a lock.

#include <QString>
#include <QVariant>

namespace testsupport {

// Runs statements on the file (creating it when missing); a failing statement fails the test.
void runSql(const QString &path, const QString &sql);
// The first column of the first row as text; invalid for null or no row.
QVariant scalarText(const QString &path, const QString &sql);

} // namespace testsupport
