#include "fixture.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"

#include "support/tmpfsmount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

const char *Schema = "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20), d DATETIME);"
                     "INSERT INTO t (name, d) VALUES ('a', '2007-05-14 00:00:00'), ('b', NULL);";

class ConnectionTest : public dbtest::DbTest
{
};

// Fills a file with 4 KiB that are no database.
void writeJunk(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
}

TEST_F(ConnectionTest, MissingFileIsAnErrorNamingThePathAndIsNeverCreated)
{
    const QString missing = file(QStringLiteral("nowhere/daten.db"));
    Connection c;
    c.SetDatabaseName(missing);
    try {
        c.Open();
        FAIL() << "opened a missing file";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // also when the folder exists
    const QString beside = file(QStringLiteral("daten.db"));
    c.SetDatabaseName(beside);
    EXPECT_THROW(c.Open(), EDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(beside));
}

TEST_F(ConnectionTest, OpensPathsWithCharactersThatMeanSomethingInAUri)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("a b#c?d%20ü"));
    const QString path = dbtest::makeDatabase(file(QStringLiteral("a b#c?d%20ü/x&y=z.db")), QString::fromUtf8(Schema));
    Connection c;
    c.SetDatabaseName(path);
    c.Open();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(c.ExecSQL(QStringLiteral("update t set name='c' where id=1")), 1);
    EXPECT_EQ(dbtest::scalar(path, QStringLiteral("select name from t where id=1")).toString(), QStringLiteral("c"));
}

TEST_F(ConnectionTest, AFileThatIsNoDatabaseFailsOnOpen)
{
    const QString junk = file(QStringLiteral("junk.db"));
    ASSERT_NO_FATAL_FAILURE(writeJunk(junk));
    Connection c;
    c.SetDatabaseName(junk);
    EXPECT_THROW(c.Open(), EDatabaseError);
    EXPECT_FALSE(c.Connected());
}

TEST_F(ConnectionTest, RegisteredNameIsFoundWithoutRegardToCase)
{
    Connection &c = open(QString::fromUtf8(Schema));
    c.SetAlias(QStringLiteral("ZEB"));
    EXPECT_EQ(Connection::FindByAlias(QStringLiteral("zeb")), &c);
    Table t;
    t.SetDatabaseName(QStringLiteral("zeb"));
    t.SetTableName(QStringLiteral("T.db"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.Database(), &c);
    c.SetAlias(QString());
    EXPECT_EQ(Connection::FindByAlias(QStringLiteral("zeb")), nullptr);
    Table u;
    u.SetDatabaseName(QStringLiteral("zeb"));
    u.SetTableName(QStringLiteral("t"));
    EXPECT_THROW(u.Open(), EDatabaseError);
}

TEST_F(ConnectionTest, ExecSqlRunsTheDialectWithParametersAndReportsEngineErrors)
{
    Connection &c = open(QString::fromUtf8(Schema));
    EXPECT_EQ(c.ExecSQL(QStringLiteral("UPDATE t SET t.name = :n WHERE d = #05/14/2007#"),
                        {{QStringLiteral("N"), QStringLiteral("1e5")}}),
              1);
    // text stays text
    EXPECT_EQ(scalar(QStringLiteral("select typeof(name) || ':' || name from t where id=1")).toString(),
              QStringLiteral("text:1e5"));
    try {
        c.ExecSQL(QStringLiteral("update nosuchtable set x=1"));
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Die Tabelle 'nosuchtable' gibt es nicht"))) << e.message().toStdString();
    }
    EXPECT_THROW(c.ExecSQL(QStringLiteral("update t set name='x'; delete from t")), EDatabaseError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t where name='x'")).toInt(), 0);
    EXPECT_EQ(c.ExecSQL(QStringLiteral("delete * from t where id=2;")), 1);
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack)
{
    Connection &c = open(QString::fromUtf8(Schema));
    c.StartTransaction();
    EXPECT_TRUE(c.InTransaction());
    c.ExecSQL(QStringLiteral("delete from t"));
    c.Rollback();
    EXPECT_FALSE(c.InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")).toInt(), 2);

    c.StartTransactionImmediate();
    c.ExecSQL(QStringLiteral("delete from t where id=1"));
    c.Commit();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
}

TEST_F(ConnectionTest, ImmediateTransactionHoldsOtherWritersAndTheBusyTimeoutWaits)
{
    Connection &c = open(QString::fromUtf8(Schema));
    c.StartTransactionImmediate();
    // Another copy cannot write meanwhile.
    sqlite3 *other = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "insert into t (name) values ('z')", nullptr, nullptr, nullptr), SQLITE_BUSY);
    c.Rollback();

    // A lock held for a moment by another copy: our statement waits instead of failing.
    sqlite3_exec(other, "BEGIN IMMEDIATE; insert into t (name) values ('z');", nullptr, nullptr, nullptr);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_NO_THROW(c.ExecSQL(QStringLiteral("insert into t (name) values ('w')")));
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t")).toInt(), 4);
}

TEST_F(ConnectionTest, AnOpenDataSetHoldsNoLockWhileItSitsIdle)
{
    Connection &c = open(QString::fromUtf8(Schema));
    Query q;
    q.SetDatabase(&c);
    q.SQL().SetText(QStringLiteral("select * from t"));
    q.Open();
    Table t;
    t.SetDatabase(&c);
    t.SetTableName(QStringLiteral("t"));
    t.Open();
    t.Edit();
    t.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("x"));
    t.Post();
    // another copy writes at once, without waiting for a lock
    sqlite3 *other = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "insert into t (name) values ('z')", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(q.RecordCount(), 2);
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(ConnectionTest, ClosingTheConnectionClosesItsDataSets)
{
    Connection &c = open(QString::fromUtf8(Schema));
    Table t;
    t.SetDatabase(&c);
    t.SetTableName(QStringLiteral("t"));
    Query q;
    q.SetDatabase(&c);
    q.SQL().Add(QStringLiteral("select * from t"));
    t.Open();
    q.Open();
    t.Edit();
    t.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("lost"));
    EXPECT_EQ(c.DataSets().size(), 2);
    c.Close();
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t where name='lost'")).toInt(), 0);
    // a dataset reconnects when it opens
    t.Open();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(ConnectionTest, SmartOpenTakesTheFileOfTheSameNameInTheProgramFolder)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("prog"));
    platform::sys::setProgramFile(file(QStringLiteral("prog/kontira")));
    const QString beside = dbtest::makeDatabase(file(QStringLiteral("prog/dispo.mdb")), QString::fromUtf8(Schema));
    Connection c;
    c.SetSmartOpen(true);
    c.SetDatabaseName(file(QStringLiteral("elsewhere/dispo.mdb")));
    c.Open();
    EXPECT_EQ(c.OpenedPath(), QFileInfo(beside).absoluteFilePath());
    c.Close();

    c.SetDatabaseName(file(QStringLiteral("elsewhere/other.mdb")));
    try {
        c.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(file(QStringLiteral("elsewhere/other.mdb")))) << e.message().toStdString();
    }
    // without smart open the file beside the program is not taken
    Connection plain;
    plain.SetDatabaseName(file(QStringLiteral("elsewhere/dispo.mdb")));
    EXPECT_THROW(plain.Open(), EDatabaseError);
    platform::sys::setProgramFile(QString());
}

TEST_F(ConnectionTest, ReportsTheLibraryVersion)
{
    EXPECT_TRUE(Connection::SqliteVersion().startsWith(QStringLiteral("3.")));
}

TEST_F(ConnectionTest, ReportsTheEngineOfTheOpenFile)
{
    Connection &c = open(QString::fromUtf8(Schema));
    EXPECT_EQ(c.EngineVersion(), QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()));
}

// Access statements take "text" as a text; a Paradox program's "Rec-Nr" stays a name.
TEST_F(ConnectionTest, DoubleQuotesFollowTheConnectionsDialect)
{
    Connection &c = open(QStringLiteral("CREATE TABLE o (Ort TEXT, Name TEXT, \"Rec-Nr\" TEXT);"
                                        "INSERT INTO o VALUES ('Berlin', 'Berlin', 'R1'), ('Name', 'Bonn', 'R2');"));
    Query q;
    q.SetDatabase(&c);
    q.SQL().SetText(QStringLiteral("select \"Rec-Nr\" as r from o where Ort = \"Name\""));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("r"))->AsString(), QStringLiteral("R1")); // Ort = Name
    q.Close();

    c.SetDoubleQuotes(DoubleQuotes::Text);
    q.SQL().SetText(QStringLiteral("select Name from o where Ort = \"Name\""));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Bonn"));
    q.Close();
    EXPECT_EQ(c.ExecSQL(QStringLiteral("update o set Name = \"Köln\" where Ort = \"Berlin\"")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select Name from o where Ort = 'Berlin'")).toString(), QString::fromUtf8("Köln"));
}

// The engine's errors about the file reach users in German, naming the file, with the engine's
// text after it; a statement's own error keeps the engine's text.
TEST_F(ConnectionTest, FileErrorsNameThePathInGerman)
{
    auto message = [](const std::function<void()> &work) {
        try {
            work();
        } catch (const EDatabaseError &e) {
            return e.message();
        }
        return QStringLiteral("(kein Fehler)");
    };
    // not a database
    const QString junk = file(QStringLiteral("junk.db"));
    ASSERT_NO_FATAL_FAILURE(writeJunk(junk));
    Connection c;
    c.SetDatabaseName(junk);
    EXPECT_EQ(message([&] { c.Open(); }),
              QStringLiteral("Die Datei %1 ist keine Datenbank").arg(junk));

    Connection &conn = open(QString::fromUtf8(Schema));
    const QString path = QFileInfo(m_path).absoluteFilePath();
    // locked by another copy
    {
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        Connection second;
        second.SetDatabaseName(m_path);
        second.SetBusyTimeout(50);
        EXPECT_EQ(message([&] { second.Open(); }),
                  QStringLiteral("Die Datenbank %1 ist von einem anderen Programm gesperrt").arg(m_path));
        conn.SetBusyTimeout(50);
        EXPECT_EQ(message([&] { conn.ExecSQL(QStringLiteral("update t set name='x'")); }),
                  QStringLiteral("Die Datenbank %1 ist von einem anderen Programm gesperrt").arg(path));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    // read-only
    conn.ExecSQL(QStringLiteral("PRAGMA query_only = 1"));
    EXPECT_EQ(message([&] { conn.ExecSQL(QStringLiteral("update t set name='x'")); }),
              QStringLiteral("Die Datenbank %1 ist schreibgeschützt").arg(path));
    conn.ExecSQL(QStringLiteral("PRAGMA query_only = 0"));
    // full
    conn.ExecSQL(QStringLiteral("PRAGMA max_page_count = 3"));
    EXPECT_EQ(message([&] {
                  Table t;
                  t.SetDatabase(&conn);
                  t.SetTableName(QStringLiteral("t"));
                  t.Open();
                  for (int i = 0; i < 200; ++i) {
                      t.Append();
                      t.FieldByName(QStringLiteral("name"))->SetAsString(QString(20, u'x'));
                      t.Post();
                  }
              }),
              QStringLiteral("Die Datenbank %1 kann nicht geschrieben werden: der Datenträger ist voll").arg(path));

}

} // namespace

// In write-ahead log mode a reader takes the committed rows at once while another copy holds
// its write transaction open.
TEST_F(ConnectionTest, ReadersNeverWaitForAWriterInLogMode)
{
    dbtest::makeDatabase(file(QStringLiteral("wal.db")), QString::fromUtf8(Schema));
    Connection c;
    c.SetWriteAheadLog(true);
    c.SetBusyTimeout(5000);
    c.SetDatabaseName(file(QStringLiteral("wal.db")));
    c.Open();
    EXPECT_FALSE(c.ReadOnly());
    EXPECT_EQ(dbtest::scalar(file(QStringLiteral("wal.db")), QStringLiteral("pragma journal_mode")).toString(), "wal");
    Query q;
    q.SetDatabase(&c);
    q.SQL().SetText(QStringLiteral("select * from t"));
    q.Open();

    sqlite3 *other = nullptr;
    sqlite3_open_v2(file(QStringLiteral("wal.db")).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; insert into t (name) values ('z');", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    q.Refresh();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)); // no busy wait
    EXPECT_EQ(q.RecordCount(), 2);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    q.Refresh();
    EXPECT_EQ(q.RecordCount(), 3);
}

// A file on a medium the program may only read opens read-only and reads without an error; a
// write then fails with the engine's German message.
TEST_F(ConnectionTest, AReadOnlyFileOpensReadOnly)
{
    const QString folder = file(QStringLiteral("nurlesen"));
    testsupport::TmpfsMount mount(folder);
    if (!mount.mounted())
        GTEST_SKIP() << "no read-only file system to be had here";
    const QString path = folder + QStringLiteral("/ro.db");
    dbtest::makeDatabase(path, QString::fromUtf8(Schema));
    {
        Connection wal; // leaves the file in log mode, as an editing copy would
        wal.SetWriteAheadLog(true);
        wal.SetDatabaseName(path);
        wal.Open();
    }
    ASSERT_TRUE(mount.makeReadOnly());
    {
        Connection c;
        c.SetWriteAheadLog(true);
        c.SetDatabaseName(path);
        EXPECT_NO_THROW(c.Open());
        EXPECT_TRUE(c.ReadOnly());
        Query q;
        q.SetDatabase(&c);
        q.SQL().SetText(QStringLiteral("select * from t"));
        q.Open();
        EXPECT_EQ(q.RecordCount(), 2);
        try {
            c.ExecSQL(QStringLiteral("insert into t (name) values ('x')"));
            ADD_FAILURE() << "wrote into a read-only file";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("schreibgeschützt"))) << e.message().toStdString();
        }
    }
}
