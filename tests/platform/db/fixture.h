#pragma once
// Small SQLite files for the database layer's tests, made with plain sqlite3 calls (the layer
// itself never creates a database).

#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace dbtest {

// Creates a database file from a script; returns its path.
QString makeDatabase(const QString &path, const QString &script);
// Runs a script on a file through its own handle (another "copy" of a program).
void execOn(const QString &path, const QString &script);
// The first column of the first row of a query, read through its own handle; invalid for null.
QVariant scalar(const QString &path, const QString &sql);

class DbTest : public ::testing::Test
{
protected:
    // Makes test.db from the script and opens a connection on it.
    platform::db::Connection &open(const QString &script);
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QVariant scalar(const QString &sql) const { return dbtest::scalar(m_path, sql); }
    void exec(const QString &script) const { execOn(m_path, script); }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<platform::db::Connection> m_conn;
};

} // namespace dbtest
