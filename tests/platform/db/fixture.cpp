/*
 * Builds and inspects small SQLite files for the tests through raw sqlite3 handles, one per call,
 * kept apart from the Connection under test. makeDatabase creates a file from a script, execOn
 * acts as another program writing to it, and scalar reads one value back. DbTest::open ties these
 * together by making test.db in the temporary directory and opening a Connection on it.
 */
#include "fixture.h"

#include <sqlite3.h>

namespace dbtest {

namespace {

// sqlite3_exec runs every statement of a multi-statement script. A failure is reported with
// ADD_FAILURE rather than thrown, so the test goes on, and the error text SQLite allocated is
// released with sqlite3_free.
void run(sqlite3 *db, const QString &script)
{
    char *err = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "script failed: " << (err ? err : "?") << "\n" << script.toStdString();
        sqlite3_free(err);
    }
}

} // namespace

QString makeDatabase(const QString &path, const QString &script)
{
    sqlite3 *db = nullptr;
    // The CREATE flag lets the file be made fresh. The script then lays down the schema and seed
    // rows.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    run(db, script);
    sqlite3_close(db);
    return path;
}

void execOn(const QString &path, const QString &script)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Waiting up to 2000 ms lets the script proceed while the connection under test briefly holds
    // a lock.
    sqlite3_busy_timeout(db, 2000);
    run(db, script);
    sqlite3_close(db);
}

QVariant scalar(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "query failed: " << sqlite3_errmsg(db);
    } else if (sqlite3_step(s) == SQLITE_ROW) {
        // Integers come back as qlonglong, reals as double and NULL as an invalid QVariant;
        // anything else is read as UTF-8 text. For example, count(*) returns an integer column, so
        // toInt() works on it.
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER:
            out = qlonglong(sqlite3_column_int64(s, 0));
            break;
        case SQLITE_FLOAT:
            out = sqlite3_column_double(s, 0);
            break;
        case SQLITE_NULL:
            break;
        default:
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

platform::db::Connection &DbTest::open(const QString &script)
{
    // The file is always named test.db inside the test's own temporary directory.
    m_path = makeDatabase(m_dir.filePath(QStringLiteral("test.db")), script);
    m_conn = std::make_unique<platform::db::Connection>();
    m_conn->SetDatabaseName(m_path);
    m_conn->Open();
    return *m_conn;
}

} // namespace dbtest
