/*
 * Checks that every failure from the database engine reaches the caller as an EDatabaseError
 * carrying a German message, while the engine's own English text and the failing statement go only
 * to standard error. The fixture's fail() captures standard error around a piece of work and
 * returns the German message and the captured log together. Each test first builds the
 * error-provoking schema through open(). It then compares the message exactly and searches the log
 * for substrings. The tests cover plain statements, a Table Post, and locked and read-only files.
 */
#include "fixture.h"

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

// Each object is here to provoke one kind of failure. A NOT NULL, UNIQUE and CHECK column, a
// reference from Tankung, a two-column key on Standort, and a trigger that aborts deleting row 1
// with its own text. The seeded Fahrzeug row (Id 1, Nummer 7) and Standort row give the duplicate
// cases something to collide with.
const char *ErrorSchema =
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Kennzeichen VARCHAR(20) NOT NULL,"
    " Nummer INTEGER UNIQUE, Km INTEGER CHECK (Km >= 0));"
    "CREATE TABLE Tankung (Id INTEGER PRIMARY KEY, Fid INTEGER REFERENCES Fahrzeug (Id), Menge REAL);"
    "CREATE TABLE Standort (Ort VARCHAR(20), Platz INTEGER, PRIMARY KEY (Ort, Platz));"
    "CREATE TRIGGER Fahrzeug_sperre BEFORE DELETE ON Fahrzeug WHEN old.Id = 1"
    " BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;"
    "INSERT INTO Fahrzeug (Id, Kennzeichen, Nummer, Km) VALUES (1, 'AB-C 1', 7, 100);"
    "INSERT INTO Standort VALUES ('Halle', 1);";

class EngineErrorTest : public dbtest::DbTest
{
protected:
    // Holds both sides of one failure, so a single call yields what the user sees and what was
    // logged.
    struct Failure
    {
        QString message; // what the user sees
        QString log;     // what went to standard error
    };

    // Capture starts before the work and is read after it, whether or not the work throws. Only
    // EDatabaseError is caught. The message starts as "(kein Fehler)", so a statement that
    // unexpectedly succeeds shows up as a readable mismatch in EXPECT_EQ rather than an empty
    // string.
    static Failure fail(const std::function<void()> &work)
    {
        ::testing::internal::CaptureStderr();
        Failure out{QStringLiteral("(kein Fehler)"), {}};
        try {
            work();
        } catch (const EDatabaseError &e) {
            out.message = e.message();
        }
        // GetCapturedStderr also ends the capture, so each fail() call gets only its own output.
        out.log = QString::fromLocal8Bit(::testing::internal::GetCapturedStderr());
        return out;
    }
};

TEST_F(EngineErrorTest, StatementErrorsAreGermanAndTheEngineTextGoesToStandardErrorWithTheStatement)
{
    Connection &c = open(QString::fromUtf8(ErrorSchema));
    c.ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    struct Case
    {
        const char *sql;
        const char *german;
        const char *english; // the engine's words, never shown
    };
    // The english column is a substring the log must contain, not the full engine text. Three
    // UNIQUE cases check that the German message says "value in Nummer" for a UNIQUE column but
    // "key (Id)" or "key (Ort, Platz)" for a primary key, single or composite.
    const Case cases[] = {
        {"select * from austausch", "Die Tabelle 'austausch' gibt es nicht", "no such table: austausch"},
        {"select Farbe from Fahrzeug", "Die Spalte 'Farbe' gibt es nicht", "no such column: Farbe"},
        {"insert into Fahrzeug (Farbe) values (1)", "Die Tabelle 'Fahrzeug' hat keine Spalte 'Farbe'", "has no column named"},
        {"selec * from Fahrzeug", "Syntaxfehler in der SQL-Anweisung bei 'selec'", "syntax error"},
        {"select * from Fahrzeug where", "Die SQL-Anweisung ist unvollständig", "incomplete input"},
        {"insert into Fahrzeug (Nummer) values (8)", "Das Feld 'Kennzeichen' der Tabelle 'Fahrzeug' muss einen Wert haben",
         "NOT NULL constraint failed"},
        {"insert into Fahrzeug (Kennzeichen, Nummer) values ('X', 7)",
         "Schlüsselverletzung: die Tabelle 'Fahrzeug' hat schon einen Datensatz mit diesem Wert in Nummer",
         "UNIQUE constraint failed"},
        {"insert into Fahrzeug (Id, Kennzeichen) values (1, 'X')",
         "Schlüsselverletzung: die Tabelle 'Fahrzeug' hat schon einen Datensatz mit diesem Schlüssel (Id)",
         "UNIQUE constraint failed"},
        {"insert into Standort values ('Halle', 1)",
         "Schlüsselverletzung: die Tabelle 'Standort' hat schon einen Datensatz mit diesem Schlüssel (Ort, Platz)",
         "UNIQUE constraint failed"},
        {"insert into Tankung (Fid, Menge) values (99, 40)",
         "Der Datensatz verweist auf einen Datensatz, den es nicht gibt, oder ein anderer Datensatz verweist noch auf ihn",
         "FOREIGN KEY constraint failed"},
        {"update Fahrzeug set Km = -1", "Der Wert verletzt die Prüfbedingung 'Km >= 0'", "CHECK constraint failed"},
        {"select Id from Fahrzeug, Tankung",
         "Der Spaltenname 'Id' ist mehrdeutig: mehrere Tabellen der Anweisung haben eine solche Spalte",
         "ambiguous column name"},
        {"select zeroblob(2000000000)", "Ein Wert ist zu groß für die Datenbank", "too big"},
        // the firm's own words from a trigger
        {"delete from Fahrzeug where Id = 1", "gesperrt", "gesperrt"},
    };
    // SCOPED_TRACE tags every failed expectation with the statement, because all cases share one
    // loop.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.sql);
        const Failure f = fail([&] { c.ExecSQL(QString::fromUtf8(k.sql)); });
        EXPECT_EQ(f.message, QString::fromUtf8(k.german));
        EXPECT_TRUE(f.log.contains(QString::fromUtf8(k.english))) << f.log.toStdString();
        EXPECT_TRUE(f.log.contains(QString::fromUtf8(k.sql))) << f.log.toStdString();
        // In the trigger case the engine text is also the user text, so the "no English leaks into
        // the message" check is skipped only when both strings are equal.
        if (qstrcmp(k.english, k.german) != 0) {
            EXPECT_FALSE(f.message.contains(QString::fromUtf8(k.english)));
        }
    }
    // Still exactly one row shows that none of the failing inserts, the update or the
    // trigger-blocked delete changed the table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Fahrzeug")).toInt(), 1);
}

TEST_F(EngineErrorTest, APostRefusedByTheTableIsGermanAndLogsTheWritingStatement)
{
    // The connection is reached through m_conn because the Table is wired to it directly.
    open(QString::fromUtf8(ErrorSchema));
    Table t;
    t.SetDatabase(m_conn.get());
    t.SetTableName(QStringLiteral("Fahrzeug"));
    t.Open();
    // Append plus Nummer 7 collides with the seeded row, so the refusal happens inside Post, on
    // the statement the Table builds itself.
    const Failure f = fail([&] {
        t.Append();
        t.FieldByName(QStringLiteral("Kennzeichen"))->SetAsString(QStringLiteral("X"));
        t.FieldByName(QStringLiteral("Nummer"))->SetAsInteger(7);
        t.Post();
    });
    EXPECT_EQ(f.message, QStringLiteral("Schlüsselverletzung: die Tabelle 'Fahrzeug' hat schon einen Datensatz mit diesem Wert in Nummer"));
    // The log keeps the engine's "table.column" form while the message names the table and column
    // in German.
    EXPECT_TRUE(f.log.contains(QStringLiteral("UNIQUE constraint failed: Fahrzeug.Nummer"))) << f.log.toStdString();
    // Case-insensitive because the exact letter case of the Table's generated INSERT is not fixed
    // by this test.
    EXPECT_TRUE(f.log.contains(QStringLiteral("INSERT INTO"), Qt::CaseInsensitive)) << f.log.toStdString();
}

TEST_F(EngineErrorTest, LockedAndReadOnlyDatabasesNameTheFile)
{
    Connection &c = open(QString::fromUtf8(ErrorSchema));
    // The expected messages contain the absolute path, so the relative m_path is resolved the same
    // way.
    const QString path = QFileInfo(m_path).absoluteFilePath();
    const QString update = QStringLiteral("update Fahrzeug set Km = 1");
    {
        // A second raw handle on the same file takes an exclusive lock, so c's write must fail
        // with busy instead of succeeding.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // 50 ms keeps the wait for the foreign lock short before the busy error is raised.
        c.SetBusyTimeout(50);
        const Failure busy = fail([&] { c.ExecSQL(update); });
        // The lock is released and the handle closed before the checks, so a failed ASSERT cannot
        // leave the file locked for the read-only part below.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_EQ(busy.message, QStringLiteral("Die Datenbank %1 ist von einem anderen Programm gesperrt").arg(path));
        EXPECT_TRUE(busy.log.contains(QStringLiteral("database is locked")) && busy.log.contains(update)) << busy.log.toStdString();
    }
    // query_only makes the same update fail as a read-only database without changing file
    // permissions.
    c.ExecSQL(QStringLiteral("PRAGMA query_only = 1"));
    const Failure readOnly = fail([&] { c.ExecSQL(update); });
    EXPECT_EQ(readOnly.message, QStringLiteral("Die Datenbank %1 ist schreibgeschützt").arg(path));
    EXPECT_TRUE(readOnly.log.contains(QStringLiteral("readonly database"))) << readOnly.log.toStdString();
}

} // namespace
