/*
 * Each helper opens its own short-lived SQLite handle on the file, separate from the program's
 * connection, and closes it before returning. This lets a test seed or inspect the database from
 * outside while waiting up to 5 s on a lock.
 */
#include "sqlfile.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace testsupport {

void runSql(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    // A failed open ends the helper through ASSERT_EQ and fails the test before any statement
    // runs.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The failure message carries SQLite's error text followed by the full statement text.
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql.toStdString();
    sqlite3_free(err);
    sqlite3_close(db);
}

QVariant scalarText(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql.toStdString();
    else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

} // namespace testsupport
