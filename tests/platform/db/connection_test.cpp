/*
 * Runs Connection against real SQLite files made in the fixture's folder, covering open failures,
 * aliases, the SQL dialect, transactions, locking, write-ahead log mode, read-only media and the
 * German error messages. Many tests play "another copy" through a raw sqlite3 handle, a second
 * thread or a forked process on the same file, and they check what that copy can do while the
 * Connection holds or releases locks. The fixture's open() returns a connected Connection on
 * m_path built from the given SQL, file() makes paths inside the test folder, and scalar() reads
 * one value back. Timing bounds and pipes order the concurrent steps so each check runs at a known
 * point.
 */
#include "fixture.h"

#include "platform/db/busywait_p.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"

#include "support/emptydb.h"
#include "support/tmpfsmount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

// Table t starts with two rows: id 1 'a' dated 2007-05-14 and id 2 'b' with no date. This is why
// counts start at 2 throughout and why updates of id 1 touch 'a'.
const char *Schema = "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20), d DATETIME);"
                     "INSERT INTO t (name, d) VALUES ('a', '2007-05-14 00:00:00'), ('b', NULL);";

// All setup and helpers come from dbtest::DbTest; the class adds nothing.
class ConnectionTest : public dbtest::DbTest
{
};

// Opens and closes the file as an editing copy does, which leaves it in log mode.
void leaveInLogMode(const QString &path)
{
    // Only the open with the log setting matters here. The journal mode is stored in the file, so
    // it stays wal after c goes out of scope at return.
    Connection c;
    c.SetWriteAheadLog(true);
    c.SetDatabaseName(path);
    c.Open();
}

// Fills a file with 4 KiB that are no database.
void writeJunk(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The size of 4096 is checked again at the end of the no-database test to show the file was
    // not rewritten.
    f.write(QByteArray(4096, 'x'));
}

TEST_F(ConnectionTest, MissingFileIsAnErrorNamingThePathAndIsNeverCreated)
{
    // The subfolder "nowhere" does not exist. The error must carry this exact path, and the check
    // at the end shows no file or folder was made for it.
    const QString missing = file(QStringLiteral("nowhere/daten.db"));
    Connection c;
    c.SetDatabaseName(missing);
    try {
        c.Open();
        FAIL() << "opened a missing file";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    // A failed open leaves the connection disconnected, so nothing later can run on a half-open
    // handle.
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // also when the folder exists
    const QString beside = file(QStringLiteral("daten.db"));
    // The second case has an existing folder but no file in it, and the open must still refuse
    // rather than create daten.db.
    c.SetDatabaseName(beside);
    EXPECT_THROW(c.Open(), EDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(beside));
}

TEST_F(ConnectionTest, OpensPathsWithCharactersThatMeanSomethingInAUri)
{
    // The names hold a space, '#', '?', '%20', '&', '=' and a non-ASCII letter, which all change
    // meaning in a file: URI. Reading the name back through a separate handle shows the update
    // reached this very file.
    QDir(m_dir.path()).mkpath(QStringLiteral("a b#c?d%20ü"));
    const QString path = dbtest::makeDatabase(file(QStringLiteral("a b#c?d%20ü/x&y=z.db")), QString::fromUtf8(Schema));
    Connection c;
    c.SetDatabaseName(path);
    c.Open();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(c.ExecSQL(QStringLiteral("update t set name='c' where id=1")), 1);
    EXPECT_EQ(dbtest::scalar(path, QStringLiteral("select name from t where id=1")).toString(), QStringLiteral("c"));
}

// SQLite takes an empty file for a new database; the connection never makes one of it.
TEST_F(ConnectionTest, AFileThatIsNoDatabaseFailsOnOpenAndIsLeftAlone)
{
    const QString junk = file(QStringLiteral("junk.db"));
    ASSERT_NO_FATAL_FAILURE(writeJunk(junk));
    const QString empty = file(QStringLiteral("leer.db"));
    ASSERT_TRUE(testsupport::makeEmptyFile(empty));
    // Four runs, junk and empty each with the log off and on; SCOPED_TRACE labels any failure with
    // its case.
    for (const QString &path : {junk, empty}) {
        for (bool wal : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, log mode %2").arg(path).arg(wal).toStdString());
            Connection c;
            c.SetWriteAheadLog(wal);
            c.SetDatabaseName(path);
            try {
                c.Open();
                ADD_FAILURE() << "opened";
            } catch (const EDatabaseError &e) {
                // The message must match exactly, with the path as given, in every one of the four
                // runs.
                EXPECT_EQ(e.message(), QStringLiteral("Die Datei %1 ist keine Datenbank").arg(path));
            }
            EXPECT_FALSE(c.Connected());
            // EngineVersion needs an open file, so it throws after the failed open.
            EXPECT_THROW(c.EngineVersion(), EDatabaseError);
        }
    }
    // Nothing must be reported changed for the empty file, and the junk file must keep its 4096
    // bytes, so no open turned either into a database.
    EXPECT_EQ(testsupport::changedEmptyFile(empty), QString());
    EXPECT_EQ(QFileInfo(junk).size(), 4096);
}

TEST_F(ConnectionTest, RegisteredNameIsFoundWithoutRegardToCase)
{
    Connection &c = open(QString::fromUtf8(Schema));
    // The alias is set in upper case and looked up in lower case, and the same pointer comes back.
    c.SetAlias(QStringLiteral("ZEB"));
    EXPECT_EQ(Connection::FindByAlias(QStringLiteral("zeb")), &c);
    Table t;
    t.SetDatabaseName(QStringLiteral("zeb"));
    // The name "T.db" still reaches table t, as the count of 2 shows.
    t.SetTableName(QStringLiteral("T.db"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.Database(), &c);
    // Clearing the alias unregisters it, so a table naming "zeb" can no longer find a connection
    // and Open throws.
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
    // The statement uses the connection's dialect: a qualified column in SET, a #MM/DD/YYYY# date
    // literal matching row 1's 2007-05-14, and parameter :n bound through the key "N". The result
    // 1 is the count of changed rows.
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
        // A missing table is reported with a German sentence that names the table.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Die Tabelle 'nosuchtable' gibt es nicht"))) << e.message().toStdString();
    }
    // Two statements in one call throw, and the first one does not run either, so no row gets the
    // name 'x'.
    EXPECT_THROW(c.ExecSQL(QStringLiteral("update t set name='x'; delete from t")), EDatabaseError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from t where name='x'")).toInt(), 0);
    // "delete *" with a trailing semicolon is accepted and removes row 2, which counts as one row.
    EXPECT_EQ(c.ExecSQL(QStringLiteral("delete * from t where id=2;")), 1);
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack)
{
    Connection &c = open(QString::fromUtf8(Schema));
    // The rollback brings back both deleted rows. The immediate transaction then commits one
    // delete, leaving 1 row.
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
    // An immediate transaction takes the write lock at once. The raw handle has no busy timeout,
    // so its insert gets SQLITE_BUSY right away and adds no row.
    c.StartTransactionImmediate();
    // Another copy cannot write meanwhile.
    sqlite3 *other = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "insert into t (name) values ('z')", nullptr, nullptr, nullptr), SQLITE_BUSY);
    c.Rollback();

    // A lock held for a moment by another copy: our statement waits instead of failing.
    sqlite3_exec(other, "BEGIN IMMEDIATE; insert into t (name) values ('z');", nullptr, nullptr, nullptr);
    // The raw handle now holds an uncommitted insert and commits it after 300 ms. ExecSQL must
    // wait through the busy timeout instead of throwing. The final count of 4 is the 2 rows, plus
    // 'z', plus 'w'.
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
    // A query and a table are left open after a posted edit. If either still held a read or write
    // transaction, the raw insert below, which has no busy timeout, would fail with SQLITE_BUSY.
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
    // The query keeps the 2 rows it fetched until Refresh picks up the third.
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
    // The edit is left unposted. Closing the connection closes both datasets and drops the edit,
    // so 'lost' never reaches the file.
    t.Edit();
    t.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("lost"));
    // The connection counts its open datasets, one table and one query here.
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
    // The program is placed at prog/kontira, with dispo.mdb beside it, while the path asked for
    // lies in a folder that does not exist.
    platform::sys::setProgramFile(file(QStringLiteral("prog/kontira")));
    const QString beside = dbtest::makeDatabase(file(QStringLiteral("prog/dispo.mdb")), QString::fromUtf8(Schema));
    Connection c;
    c.SetSmartOpen(true);
    c.SetDatabaseName(file(QStringLiteral("elsewhere/dispo.mdb")));
    c.Open();
    // With smart open, the missing elsewhere/dispo.mdb resolves to the absolute path of
    // prog/dispo.mdb.
    EXPECT_EQ(c.OpenedPath(), QFileInfo(beside).absoluteFilePath());
    c.Close();

    c.SetDatabaseName(file(QStringLiteral("elsewhere/other.mdb")));
    try {
        // No file named other.mdb lies beside the program, so the open fails and the error names
        // the path asked for.
        c.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(file(QStringLiteral("elsewhere/other.mdb")))) << e.message().toStdString();
    }
    // without smart open the file beside the program is not taken
    Connection plain;
    plain.SetDatabaseName(file(QStringLiteral("elsewhere/dispo.mdb")));
    EXPECT_THROW(plain.Open(), EDatabaseError);
    // The program file is reset so later tests see no program folder.
    platform::sys::setProgramFile(QString());
}

TEST_F(ConnectionTest, ReportsTheLibraryVersion)
{
    // Only the major version "3." is checked.
    EXPECT_TRUE(Connection::SqliteVersion().startsWith(QStringLiteral("3.")));
}

TEST_F(ConnectionTest, ReportsTheEngineOfTheOpenFile)
{
    Connection &c = open(QString::fromUtf8(Schema));
    // The expected text is "SQLite " followed by the linked library's version string.
    EXPECT_EQ(c.EngineVersion(), QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()));
}

// Access statements take "text" as a text; a Paradox program's "Rec-Nr" stays a name.
TEST_F(ConnectionTest, DoubleQuotesFollowTheConnectionsDialect)
{
    Connection &c = open(QStringLiteral("CREATE TABLE o (Ort TEXT, Name TEXT, \"Rec-Nr\" TEXT);"
                                        "INSERT INTO o VALUES ('Berlin', 'Berlin', 'R1'), ('Name', 'Bonn', 'R2');"));
    Query q;
    q.SetDatabase(&c);
    // By default "Name" is a column, so Ort = Name matches only the row whose Ort and Name are
    // both Berlin, giving R1, while "Rec-Nr" names a column.
    q.SQL().SetText(QStringLiteral("select \"Rec-Nr\" as r from o where Ort = \"Name\""));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("r"))->AsString(), QStringLiteral("R1")); // Ort = Name
    q.Close();

    // After this switch, "Name" and "Köln" are string literals. The query then finds the row whose
    // Ort is the text 'Name', which is Bonn, and the update writes Köln.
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
    // Returns the caught message, or "(kein Fehler)" when work throws nothing, so a missing error
    // shows up in the failed comparison.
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
    // The open connection's messages carry the absolute path, while the second connection's
    // message carries m_path as it was given, so the two expected strings are built differently.
    const QString path = QFileInfo(m_path).absoluteFilePath();
    // locked by another copy
    {
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // An exclusive transaction on the raw handle blocks readers too. Even Open of a second
        // connection fails once its 50 ms busy timeout runs out.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        Connection second;
        second.SetDatabaseName(m_path);
        second.SetBusyTimeout(50);
        EXPECT_EQ(message([&] { second.Open(); }),
                  QStringLiteral("Die Datenbank %1 ist von einem anderen Programm gesperrt").arg(m_path));
        // A short timeout keeps the wait on the locked file brief before the German lock message
        // comes.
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
    // The busy timeout is 5 s, so the 4 s bound below proves Refresh did not wait on the writer's
    // lock at all.
    c.SetBusyTimeout(5000);
    c.SetDatabaseName(file(QStringLiteral("wal.db")));
    c.Open();
    EXPECT_FALSE(c.ReadOnly());
    // A separate handle reads journal_mode as "wal", so the connection switched the file itself.
    EXPECT_EQ(dbtest::scalar(file(QStringLiteral("wal.db")), QStringLiteral("pragma journal_mode")).toString(), "wal");
    Query q;
    q.SetDatabase(&c);
    q.SQL().SetText(QStringLiteral("select * from t"));
    q.Open();

    sqlite3 *other = nullptr;
    sqlite3_open_v2(file(QStringLiteral("wal.db")).toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    // The raw handle holds an uncommitted insert. The reader sees 2 rows until the COMMIT, then 3.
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
// write then fails with the engine's German message. A file in log mode cannot be read there
// (SQLite needs the log's shared-memory file) and is refused in German, saying what must change.
TEST_F(ConnectionTest, AReadOnlyFileOpensReadOnlyOrSaysWhyItCannot)
{
    const QString folder = file(QStringLiteral("nurlesen"));
    // If the folder cannot be mounted, the test is skipped rather than failed.
    testsupport::TmpfsMount mount(folder);
    if (!mount.mounted())
        GTEST_SKIP() << "no read-only file system to be had here";
    // Both files are made while the medium is writable, log.db is switched to log mode, and only
    // then is the mount made read-only.
    const QString journal = dbtest::makeDatabase(folder + QStringLiteral("/journal.db"), QString::fromUtf8(Schema));
    const QString log = dbtest::makeDatabase(folder + QStringLiteral("/log.db"), QString::fromUtf8(Schema));
    leaveInLogMode(log);
    ASSERT_TRUE(mount.makeReadOnly());
    {
        // The log is asked for, but the file cannot change mode on this medium. The test expects a
        // read-only open that reads and refuses writes.
        Connection c;
        c.SetWriteAheadLog(true);
        c.SetDatabaseName(journal);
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
    {
        Connection c;
        c.SetWriteAheadLog(true);
        c.SetDatabaseName(log);
        try {
            c.Open();
            ADD_FAILURE() << "opened a file in log mode that it cannot follow";
        } catch (const EDatabaseError &e) {
            // %2 appears twice in the text, and arg(log, folder) fills %1 with the file and both
            // %2 with the folder.
            EXPECT_EQ(e.message(),
                      QStringLiteral("Die Datenbank %1 kann hier nur gelesen werden, wird aber mit Schreibprotokoll (WAL) "
                                     "geführt: dazu muss das Programm im Ordner %2 die Dateien log.db-wal und "
                                     "log.db-shm anlegen und beschreiben dürfen. Ohne sie sähe es nicht, was andere "
                                     "Programme speichern. Bitte den Administrator, Schreibrecht für den Ordner %2 zu "
                                     "geben; die Datenbank selbst darf schreibgeschützt bleiben.")
                          .arg(log, folder));
        }
        EXPECT_FALSE(c.Connected());
    }
}

// A copy that may only read a file in log mode (the folder seen read-only) while another process
// with write access commits: every refresh shows whole transactions, the last one all of them.
TEST_F(ConnectionTest, AReadOnlyCopySeesEveryCommitOfAWritingProcess)
{
    // The writer uses the folder directly, while the reader opens the same file through the view
    // mounted read-only at "anzeige".
    const QString folder = file(QStringLiteral("daten"));
    testsupport::TmpfsMount mount(folder);
    if (!mount.mounted())
        GTEST_SKIP() << "no file system to be mounted here";
    const QString path = dbtest::makeDatabase(folder + QStringLiteral("/zug.db"), QString::fromUtf8(Schema));
    const QString view = file(QStringLiteral("anzeige"));
    testsupport::ReadOnlyView readOnly(folder, view);
    ASSERT_TRUE(readOnly.mounted());
    // The file goes into log mode before the fork, so the writer and the reader both find it in
    // log mode.
    leaveInLogMode(path);

    // The writer: 100 transactions of 10 rows each, once the reader is there.
    constexpr int Transactions = 100, RowsEach = 10;
    // The "ready" pipe tells the parent that the child has opened and read. The "go" pipe holds
    // the child until the reader is open and has counted 2.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const QByteArray file = path.toUtf8();
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child uses raw SQLite only. Return codes are OR-ed into failed, so any nonzero code
    // stops the loop and exits with 1. _exit leaves the parent's test state and static objects
    // alone.
    if (writer == 0) {
        sqlite3 *db = nullptr;
        int failed = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        failed |= sqlite3_exec(db, "select count(*) from t", nullptr, nullptr, nullptr);
        char c = 'r';
        ::write(ready[1], &c, 1);
        ::read(go[0], &c, 1);
        for (int i = 0; i < Transactions && !failed; ++i) {
            // Each transaction inserts 10 rows, counted 1 to 10 by the recursive CTE, and commits
            // them as one.
            failed |= sqlite3_exec(db,
                                   "BEGIN IMMEDIATE;"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
                                   " INSERT INTO t (name) SELECT 'neu' FROM n;"
                                   "COMMIT;",
                                   nullptr, nullptr, nullptr);
            ::usleep(1000);
        }
        sqlite3_close(db);
        ::_exit(failed ? 1 : 0);
    }
    char c = 0;
    // The parent blocks here until the child has opened the file.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    Connection reader;
    reader.SetWriteAheadLog(true);
    reader.SetDatabaseName(view + QStringLiteral("/zug.db"));
    ASSERT_NO_THROW(reader.Open());
    EXPECT_TRUE(reader.ReadOnly());
    Query q;
    q.SetDatabase(&reader);
    q.SQL().SetText(QStringLiteral("select count(*) as n from t"));
    q.Open();
    // Nothing has been written before "go", so the count is still the schema's 2.
    EXPECT_EQ(q.FieldByName(QStringLiteral("n"))->AsInteger(), 2);
    ASSERT_EQ(::write(go[1], "g", 1), 1);

    // waitpid with WNOHANG returns 0 while the child runs. running is read before each refresh, so
    // one more refresh follows the child's exit and sees the final count. Each n must be 2 plus a
    // multiple of 10 and must never fall: 52 passes, 55 would be half a transaction. The total
    // ends at 2 + 100 * 10 = 1002.
    int status = 0, last = 2, between = 0;
    for (bool running = true; running;) {
        running = ::waitpid(writer, &status, WNOHANG) == 0;
        try {
            q.Refresh();
        } catch (const EDatabaseError &e) {
            ADD_FAILURE() << e.message().toStdString();
            break;
        }
        const int n = q.FieldByName(QStringLiteral("n"))->AsInteger();
        EXPECT_EQ((n - 2) % RowsEach, 0) << "half a transaction: " << n;
        EXPECT_GE(n, last);
        if (n != last && n != 2 + Transactions * RowsEach)
            ++between;
        last = n;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed";
    EXPECT_EQ(last, 2 + Transactions * RowsEach);
    EXPECT_GT(between, 0) << "no refresh while the writer wrote";
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
}

// One copy commits back to back while another saves: the saver finds a gap in the writer's
// commits each time and saves well within the busy timeout.
TEST_F(ConnectionTest, ASaveGoesThroughWhileAnotherCopyWritesBackToBack)
{
    const QString path = dbtest::makeDatabase(file(QStringLiteral("wal.db")), QString::fromUtf8(Schema));
    // The writer thread has its own connection and commits in a loop. Each transaction holds the
    // lock for 2 ms until stop is set.
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::atomic<bool> writerFailed = false;
    std::thread writer([&] {
        Connection db;
        db.SetWriteAheadLog(true);
        db.SetDatabaseName(path);
        db.Open();
        try {
            while (!stop) {
                inWriteTransaction(&db, [&] {
                    db.ExecSQL(QStringLiteral("update t set name = 'w' where id = 1"));
                    // a transaction that holds the lock a while, as on a slow disk
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                });
                ++commits;
            }
        } catch (const EDatabaseError &) {
            writerFailed = true;
        }
    });
    // Saving waits until the writer has made 5 commits, so the saves really overlap its writing.
    while (commits < 5)
        std::this_thread::yield();

    Connection c;
    c.SetWriteAheadLog(true);
    // The saver allows 2 s per save, and each of the 20 posts must get through within that.
    c.SetBusyTimeout(2000);
    c.SetDatabaseName(path);
    c.Open();
    Table t;
    t.SetDatabase(&c);
    t.SetTableName(QStringLiteral("t"));
    t.Open();
    // The before and during snapshots prove that the writer kept committing while the saves ran.
    const int before = commits;
    int saved = 0;
    for (int i = 0; i < 20; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("s%1").arg(i));
        try {
            t.Post();
            ++saved;
        } catch (const EDatabaseError &e) {
            ADD_FAILURE() << "save " << i << ": " << e.message().toStdString();
            // Cancel drops a failed append, so the next Append starts clean.
            t.Cancel();
        }
    }
    const int during = commits;
    stop = true;
    writer.join();
    EXPECT_FALSE(writerFailed);
    EXPECT_EQ(saved, 20);
    EXPECT_GT(during, before) << "the writer did not write meanwhile";
    // A separate handle must find all 20 names s0 to s19. The writer's 'w' does not match 's%'.
    EXPECT_EQ(dbtest::scalar(path, QStringLiteral("select count(*) from t where name like 's%'")).toInt(), 20);
}

namespace {

// The lock tests on the log file, where the system refuses every lock call on it.
std::atomic<int> g_refusedLockTests = 0;

// Stands in for the system lock call: it counts only the lock tests, F_OFD_GETLK, and fails every
// call with EINVAL.
int refuseLockCall(int, int command, struct flock *)
{
    if (command == F_OFD_GETLK)
        ++g_refusedLockTests;
    errno = EINVAL;
    return -1;
}

// Descriptors of this process on the file, whether it still exists or was deleted since.
int descriptorsOn(const QString &path)
{
    int count = 0;
    const QByteArray name = QFile::encodeName(path);
    // Each entry in /proc/self/fd is a link to the file that descriptor has open, and the kernel
    // adds " (deleted)" once the file is unlinked.
    for (const QString &fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
        char target[4096];
        // readlink does not end the text with a null byte. Only n bytes are taken, and a failure
        // (n of -1) gives an empty name.
        const ssize_t n = ::readlink(QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd).constData(), target,
                                     sizeof target);
        const QByteArray link(target, n > 0 ? int(n) : 0);
        if (link == name || link == name + " (deleted)")
            ++count;
    }
    return count;
}

} // namespace

// A copy that has just committed leaves a turn only to a copy it sees waiting; where the system
// refuses the test, no copy is seen waiting and the commit goes on at once.
TEST_F(ConnectionTest, ARefusedLockTestMakesNoCommitWaitForATurn)
{
    const QString path = dbtest::makeDatabase(file(QStringLiteral("wal.db")), QString::fromUtf8(Schema));
    Connection c;
    c.SetWriteAheadLog(true);
    c.SetDatabaseName(path);
    c.Open();
    // setLockCall returns the previous call, which is put back after the inserts.
    const detail::LockCall system = detail::setLockCall(&refuseLockCall);
    g_refusedLockTests = 0;
    constexpr int Inserts = 50;
    for (int i = 0; i < Inserts; ++i)
        c.ExecSQL(QStringLiteral("insert into t (name) values ('n%1')").arg(i));
    detail::setLockCall(system);
    // At least one commit must have tested for a waiter, and at most one test per insert, so at
    // most 50.
    EXPECT_GT(g_refusedLockTests, 0) << "no commit tested for a waiting copy";
    EXPECT_LE(g_refusedLockTests, Inserts) << "a commit tested again and again for a copy that never waited";
    // The file ends with the schema's 2 rows plus the 50 inserts, 52 in all.
    EXPECT_EQ(dbtest::scalar(path, QStringLiteral("select count(*) from t")).toInt(), 2 + Inserts);
}

// While another copy holds the file locked, each open waits for it and fails; the log file it
// opened to say that it waits goes with the failed open, also once the log file is deleted.
TEST_F(ConnectionTest, AnOpenThatFailedAfterWaitingKeepsNoDescriptorOfTheLog)
{
    const QString path = dbtest::makeDatabase(file(QStringLiteral("wal.db")), QString::fromUtf8(Schema));
    leaveInLogMode(path);
    // SQLite keeps the log of a file in log mode beside it, under the name with "-wal" added.
    const QString log = path + QStringLiteral("-wal");
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Exclusive locking mode with an open exclusive transaction holds the file for good. The
    // holder's own descriptors on the log are taken as the baseline.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; insert into t (name) values ('h');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFileInfo::exists(log));
    const int holders = descriptorsOn(log); // the other copy's own

    Connection kept;
    kept.SetWriteAheadLog(true);
    // A 5 ms timeout makes each of the 40 opens fail quickly. kept is reused each time, while once
    // is new on every round.
    kept.SetBusyTimeout(5);
    kept.SetDatabaseName(path);
    for (int i = 0; i < 20; ++i) {
        EXPECT_THROW(kept.Open(), EDatabaseError);
        Connection once;
        once.SetWriteAheadLog(true);
        once.SetBusyTimeout(5);
        once.SetDatabaseName(path);
        EXPECT_THROW(once.Open(), EDatabaseError);
    }
    // The 40 failed opens must not add a single descriptor to the holder's.
    EXPECT_EQ(descriptorsOn(log), holders);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // Closing the last handle removes the log. A descriptor still open on it would show as "
    // (deleted)" and be counted, so 0 proves none is left.
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(descriptorsOn(log), 0);
    EXPECT_FALSE(kept.Connected());
}
