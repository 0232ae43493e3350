// Two processes on one database file: a writer doing 1,000 short write transactions back to back
// and a reader refreshing a 1,000-row query 200 times (5 ms apart). Prints the reader's longest
// refresh and the failures on both sides, once with the rollback journal and once with the
// write-ahead log.
// Then two writers in the log mode: the same writer back to back and a saver posting one new row
// through a table 200 times (5 ms apart). Prints each writer's longest wait and failures, once
// with SQLite's own busy handler and once with the connection's.
// The program starts itself as each role: bench_db_wal writer|reader|saver <file> <wal> <start> sqlite|own
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/sys/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform::db;

namespace {

constexpr int Rows = 1000;
constexpr int Writes = 1000;
constexpr int Refreshes = 200;
constexpr int Saves = 200;
// Between two refreshes, so that the reader's run spans the writer's.
constexpr int Pause = 5;

// A fresh file; in log mode (wal) as the programs' connection leaves it.
void makeDatabase(const QString &path, bool wal)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Posten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(40), Anzahl INTEGER,"
                 " Datum DATETIME, Betrag CURRENCY);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                 " INSERT INTO Posten (Name, Anzahl, Datum, Betrag) SELECT printf('Posten %04d', i), 0,"
                 " date('2026-01-01', (i % 365) || ' days') || ' 00:00:00', i * 1.25 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (wal) {
        Connection c;
        c.SetWriteAheadLog(true);
        c.SetDatabaseName(path);
        c.Open();
    }
}

QString journalMode(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    const QString mode = sqlite3_step(s) == SQLITE_ROW
                             ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                             : QString();
    sqlite3_finalize(s);
    sqlite3_close(db);
    return mode;
}

void waitUntil(qint64 start)
{
    const qint64 rest = start - QDateTime::currentMSecsSinceEpoch();
    if (rest > 0)
        QThread::msleep(rest);
}

// Prints: failures, seconds taken, longest transaction in ms.
int writer(Connection &db, qint64 start)
{
    waitUntil(start);
    int failures = 0;
    double longest = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < Writes; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            inWriteTransaction(&db, [&] {
                db.ExecSQL(QStringLiteral("UPDATE Posten SET Anzahl = Anzahl + 1 WHERE ID = :id"),
                           {{QStringLiteral("id"), 1 + i % Rows}});
            });
        } catch (const platform::sys::EDatabaseError &) {
            ++failures;
        }
        longest = std::max(longest, t.nsecsElapsed() / 1e6);
    }
    std::printf("%d %.3f %.1f\n", failures, all.nsecsElapsed() / 1e9, longest);
    return 0;
}

// Prints: failures, seconds taken, longest refresh in ms, median refresh in ms.
int reader(Connection &db, qint64 start)
{
    Query q;
    q.SetDatabase(&db);
    q.SQL().SetText(QStringLiteral("SELECT ID, Name, Anzahl, Datum, Betrag FROM Posten ORDER BY ID"));
    q.Open();
    waitUntil(start);
    int failures = 0;
    std::vector<double> times;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < Refreshes; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            if (!q.Active())
                q.Open();
            q.Refresh();
        } catch (const platform::sys::EDatabaseError &) {
            ++failures;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
        QThread::msleep(Pause);
    }
    const double seconds = all.nsecsElapsed() / 1e9;
    std::sort(times.begin(), times.end());
    std::printf("%d %.3f %.1f %.1f %d\n", failures, seconds, times.back(), times[times.size() / 2], q.RecordCount());
    return 0;
}

// Prints: failures, seconds taken, longest save in ms, median save in ms.
int saver(Connection &db, qint64 start)
{
    Table t;
    t.SetDatabase(&db);
    t.SetTableName(QStringLiteral("Posten"));
    t.Open();
    waitUntil(start);
    int failures = 0;
    std::vector<double> times;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < Saves; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Neu %1").arg(i));
        t.FieldByName(QStringLiteral("Anzahl"))->SetAsInteger(i);
        QElapsedTimer s;
        s.start();
        try {
            t.Post();
        } catch (const platform::sys::EDatabaseError &) {
            ++failures;
            t.Cancel();
        }
        times.push_back(s.nsecsElapsed() / 1e6);
        QThread::msleep(Pause);
    }
    const double seconds = all.nsecsElapsed() / 1e9;
    std::sort(times.begin(), times.end());
    std::printf("%d %.3f %.1f %.1f\n", failures, seconds, times.back(), times[times.size() / 2]);
    return 0;
}

int child(const QString &role, const QString &path, bool wal, qint64 start, bool sqliteHandler)
{
    Connection db;
    db.SetWriteAheadLog(wal);
    db.SetDatabaseName(path);
    db.Open();
    if (sqliteHandler) {
        // SQLite's own busy handler and commit hook in place of the connection's.
        sqlite3_busy_timeout(db.Handle(), db.BusyTimeout());
        sqlite3_wal_autocheckpoint(db.Handle(), 1000);
    }
    if (role == QLatin1String("saver"))
        return saver(db, start);
    return role == QLatin1String("writer") ? writer(db, start) : reader(db, start);
}

// Runs the writer beside a second role; the figures each printed, false when a child failed.
bool runBoth(const QString &path, bool wal, const char *second, bool sqliteHandler, QStringList &writer,
             QStringList &other, int otherFigures)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
    QProcess processes[2];
    const char *roles[2] = {"writer", second};
    for (int i = 0; i < 2; ++i)
        processes[i].start(QCoreApplication::applicationFilePath(),
                           {QLatin1String(roles[i]), path, wal ? QStringLiteral("1") : QStringLiteral("0"),
                            QString::number(start), sqliteHandler ? QStringLiteral("sqlite") : QStringLiteral("own")});
    QStringList out;
    for (QProcess &p : processes) {
        p.waitForFinished(-1);
        std::fputs(p.readAllStandardError().constData(), stderr);
        out << QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    writer = out.value(0).split(QLatin1Char(' '));
    other = out.value(1).split(QLatin1Char(' '));
    if (writer.size() >= 3 && other.size() >= otherFigures)
        return true;
    std::fprintf(stderr, "a child failed: '%s' '%s'\n", qPrintable(out.value(0)), qPrintable(out.value(1)));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6)
        return child(args[1], args[2], args[3] == QLatin1String("1"), args[4].toLongLong(),
                     args[5] == QLatin1String("sqlite"));

    QTemporaryDir dir;
    std::printf("SQLite %s; writer: %d transactions of one UPDATE; reader: %d refreshes of %d rows\n",
                qPrintable(Connection::SqliteVersion()), Writes, Refreshes, Rows);
    for (bool wal : {false, true}) {
        const QString path = dir.filePath(wal ? QStringLiteral("wal.db") : QStringLiteral("delete.db"));
        makeDatabase(path, wal);
        QStringList w, r;
        if (!runBoth(path, wal, "reader", false, w, r, 5))
            return 1;
        std::printf("%-6s (%s): reader longest %s ms, median %s ms, %s failures, %s s; "
                    "writer %s failures, longest %s ms, %s s  (target: longest under 50 ms, no failure)\n",
                    wal ? "after" : "before", qPrintable(journalMode(path)), qPrintable(r[2]), qPrintable(r[3]),
                    qPrintable(r[0]), qPrintable(r[1]), qPrintable(w[0]), qPrintable(w[2]), qPrintable(w[1]));
    }

    std::printf("two writers in log mode: one doing %d transactions back to back, one posting a new row %d times, "
                "%d ms apart\n", Writes, Saves, Pause);
    for (bool sqliteHandler : {true, false}) {
        const QString path = dir.filePath(sqliteHandler ? QStringLiteral("sqlite.db") : QStringLiteral("own.db"));
        makeDatabase(path, true);
        QStringList w, s;
        if (!runBoth(path, true, "saver", sqliteHandler, w, s, 4))
            return 1;
        std::printf("%-6s (%s busy handler): saver longest %s ms, median %s ms, %s failures, %s s; "
                    "back to back longest %s ms, %s failures, %s s  (target: longest save under 250 ms, no failure)\n",
                    sqliteHandler ? "before" : "after", sqliteHandler ? "SQLite's" : "own", qPrintable(s[2]),
                    qPrintable(s[3]), qPrintable(s[0]), qPrintable(s[1]), qPrintable(w[2]), qPrintable(w[0]),
                    qPrintable(w[1]));
    }
    return 0;
}
