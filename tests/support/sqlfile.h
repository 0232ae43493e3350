#pragma once
// A program's SQLite file seen from outside: statements run and values read through a handle of
// their own (another copy of the program), waiting up to 5 s for a lock.

#include "support/seams.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Runs statements on the file (creating it when missing); a failing statement fails the test.
void runSql(const QString &path, const QString &sql);
// The first column of the first row as text; invalid for null or no row.
QVariant scalarText(const QString &path, const QString &sql);

// A test on a program folder m_dir whose database file m_db it reads and writes from outside;
// m_started tells the fixture's TearDown that the program ran.
class ProgramDbTest : public ::testing::Test
{
protected:
    void exec(const QString &sql) const { runSql(m_db, sql); }
    QVariant scalar(const QString &sql) const { return scalarText(m_db, sql); }
    int count(const QString &sql) const { return scalar(sql).toInt(); }

    std::unique_ptr<ProgramFolder> m_dir;
    QString m_db;
    bool m_started = false;
};

} // namespace testsupport
