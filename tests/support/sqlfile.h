#pragma once
// A program's SQLite file seen from outside: statements run and values read through a handle of
// their own (another copy of the program), waiting up to 5 s for a lock.

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace testsupport {

// Runs statements on the file (creating it when missing); a failing statement fails the test.
void runSql(const QString &path, const QString &sql);
// The first column of the first row as text; invalid for null or no row.
QVariant scalarText(const QString &path, const QString &sql);

// A test on a program's database file m_db, seen from outside.
class ProgramDbTest : public ::testing::Test
{
protected:
    void exec(const QString &sql) const { runSql(m_db, sql); }
    QVariant scalar(const QString &sql) const { return scalarText(m_db, sql); }
    int count(const QString &sql) const { return scalar(sql).toInt(); }

    QString m_db;
};

} // namespace testsupport
