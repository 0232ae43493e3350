// Walks 100,000 daily rows joined to their trains and inserts 10,000 rows through a table
// dataset, each beside the same work on bare QSqlQuery; sorts 100,000 names in German order
// beside the same query under NOCASE. Prints the best of a few runs.
#include "bench/support/bench.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/datetime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace platform::db;

namespace {

// Row counts of the three tests; Runs is how often each timed piece repeats before the best is
// taken.
constexpr int WalkRows = 100000;
constexpr int InsertRows = 10000;
constexpr int SortRows = 100000;
constexpr int Runs = 5;

// Neu_Layer and Neu_Bare have the same columns, so the two insert tests write the same rows into
// the same shape.
const char *Schema =
    "CREATE TABLE Stamm_Gruppen (id INTEGER PRIMARY KEY AUTOINCREMENT, Gruppe VARCHAR(50) COLLATE NOCASE);"
    "CREATE TABLE Stamm_Terminal (ID INTEGER PRIMARY KEY AUTOINCREMENT, Zug REAL, Terminal VARCHAR(255) COLLATE NOCASE,"
    "  Zeit DATETIME, Gruppe INTEGER, statistik BOOLEAN NOT NULL DEFAULT 0, aktiv BOOLEAN NOT NULL DEFAULT 0);"
    "CREATE TABLE Tagesdaten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20) COLLATE NOCASE, Datum DATETIME,"
    "  Zugid INTEGER, Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255) COLLATE NOCASE);"
    "CREATE TABLE Neu_Layer (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20), Datum DATETIME, Zugid INTEGER,"
    "  Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255));"
    "CREATE TABLE Namen (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(40) COLLATE NOCASE, Ort VARCHAR(40));"
    "CREATE TABLE Neu_Bare (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20), Datum DATETIME, Zugid INTEGER,"
    "  Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255));";

// Nine columns from the daily rows, their train and the train's group, in insertion order; the
// bare walk reads the same nine by index.
const char *Walk =
    "SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, Stamm_Terminal.Terminal, "
    "Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, Stamm_Gruppen.Gruppe\n"
    "FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON Tagesdaten.Zugid = Stamm_Terminal.ID) "
    "ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe\n"
    "order by Tagesdaten.ID";

// Fills the file through the SQLite C API, outside any timing, inside one BEGIN and COMMIT so that
// the inserts are not each a transaction of their own.
void makeDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, Schema, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('Nord'), ('Süd'), ('Ost'), ('West')", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES (?,?,?,?,1,1)", -1, &s, nullptr);
    // 400 trains numbered 41000 to 41399 with a time of day on 1899-12-30; train 30 gets 06:30,
    // hour 30 % 24 and minute 210 % 60, and group 1 + 30 % 4 = 3, one of the ids 1 to 4 the four
    // groups get.
    for (int i = 0; i < 400; ++i) {
        sqlite3_bind_double(s, 1, 41000 + i);
        const QByteArray terminal = QStringLiteral("Terminal %1").arg(i).toUtf8();
        sqlite3_bind_text(s, 2, terminal.constData(), -1, SQLITE_TRANSIENT);
        const QByteArray zeit = QStringLiteral("1899-12-30 %1:%2:00").arg(i % 24, 2, 10, QLatin1Char('0')).arg((i * 7) % 60, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(s, 3, zeit.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 4, 1 + i % 4);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    // Each daily row copies its train's Zeit as Sollzeit; Istzeit is NULL when ?3 is set and
    // otherwise Sollzeit plus ?4 minutes.
    sqlite3_prepare_v2(db, "INSERT INTO Tagesdaten (Lage, Datum, Zugid, Sollzeit, Istzeit, Bemerkung) "
                           "SELECT ?1, ?2, ID, Zeit, CASE WHEN ?3 THEN NULL ELSE datetime(Zeit, '+' || ?4 || ' minutes') END, ?5 "
                           "FROM Stamm_Terminal WHERE ID = ?6", -1, &s, nullptr);
    const QDate first(2006, 1, 1);
    for (int i = 0; i < WalkRows; ++i) {
        // Every third row has a Lage and the others NULL, so the walk meets both.
        const QByteArray lage = (i % 3 == 0) ? QByteArray("Gleis 4") : QByteArray();
        if (lage.isEmpty())
            sqlite3_bind_null(s, 1);
        else
            sqlite3_bind_text(s, 1, lage.constData(), -1, SQLITE_TRANSIENT);
        // 400 rows per day from 2006-01-01: row 401 falls on 2006-01-02, and the 100,000 rows
        // cover 250 days.
        const QByteArray datum = first.addDays(i / 400).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(s, 2, datum.constData(), -1, SQLITE_TRANSIENT);
        // Every fifth row gets no Istzeit; the others arrive 0 to 12 minutes late.
        sqlite3_bind_int(s, 3, i % 5 == 0);
        sqlite3_bind_int(s, 4, i % 13);
        // The other rows get an empty string, not NULL.
        const QByteArray bem = (i % 4 == 0) ? QByteArray("Verspätung wegen Bauarbeiten") : QByteArray("");
        sqlite3_bind_text(s, 5, bem.constData(), -1, SQLITE_TRANSIENT);
        // Zugid cycles through 1 to 400, so every daily row finds its train and group and the
        // inner joins keep all 100,000.
        sqlite3_bind_int(s, 6, 1 + i % 400);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    // Names as an address list has them: capitals, small letters, umlauts, ß.
    sqlite3_prepare_v2(db, "INSERT INTO Namen (Name, Ort) VALUES (?, ?)", -1, &s, nullptr);
    const QStringList stems{QStringLiteral("Ärzte"), QStringLiteral("Zander"), QStringLiteral("meier"),
                            QStringLiteral("Müller"), QStringLiteral("Mueller"), QStringLiteral("Öl"),
                            QStringLiteral("benzin"), QStringLiteral("Diesel"), QStringLiteral("Straße"),
                            QStringLiteral("Übersee"), QStringLiteral("Krause"), QStringLiteral("schmidt")};
    for (int i = 0; i < SortRows; ++i) {
        // Stem plus a scattered number: row 1 is "Zander 7919" and row 2 "meier 15838", so the
        // insertion order is not the sorted order.
        const QByteArray name = (stems[i % stems.size()] + QStringLiteral(" %1").arg((i * 7919) % SortRows)).toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
        const QByteArray ort = QStringLiteral("Ort %1").arg(i % 97).toUtf8();
        sqlite3_bind_text(s, 2, ort.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Best of the runs, in milliseconds.
double best(const std::function<void()> &work)
{
    return bench::bestOf(Runs, work) * 1000;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder and the database in it are removed when main returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    makeDatabase(path);

    // Two connections on one file: the layer's Connection and a plain Qt SQLite connection named
    // bare, timed against each other.
    Connection conn;
    conn.SetDatabaseName(path);
    conn.Open();
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    bare.setDatabaseName(path);
    bare.open();

    // --- walk ---
    qint64 sink = 0;
    const double layerWalk = best([&] {
        // The query is built and opened inside each run, so preparing and opening are timed too;
        // the field list is taken once before the row loop.
        Query q;
        q.SetDatabase(&conn);
        q.SQL().SetText(QString::fromUtf8(Walk));
        q.Open();
        const QList<Field *> fields = q.Fields();
        for (q.First(); !q.Eof(); q.Next())
            for (Field *f : fields)
                sink += f->Value().isNull() ? 0 : 1;
    });
    // The statement goes through ToSqlite once, outside the timing, so the bare walk times only
    // executing and reading the converted text.
    const QString bareSql = ToSqlite(QString::fromUtf8(Walk));
    auto bareWalk = [&](bool forwardOnly) {
        return best([&] {
            QSqlQuery q(bare);
            // A scrollable QSqlQuery is the default and forward-only lets the driver skip that, so
            // both are timed and the layer is compared with each.
            q.setForwardOnly(forwardOnly);
            q.exec(bareSql);
            // n matches the nine columns of Walk.
            const int n = 9;
            while (q.next())
                for (int i = 0; i < n; ++i)
                    sink += q.value(i).isNull() ? 0 : 1;
        });
    };
    const double bareWalkDefault = bareWalk(false);
    const double bareWalkForward = bareWalk(true);

    // --- inserts ---
    std::vector<QDateTime> datum, soll, ist;
    // The values are built before timing, so both insert tests pay only for writing; Istzeit's
    // minute is (i + 5) % 60 in the same hour, i = 61 giving 13:01 and 13:06, and Datum has 400
    // rows per day from 2007-01-01.
    for (int i = 0; i < InsertRows; ++i) {
        datum.push_back(QDateTime(QDate(2007, 1, 1).addDays(i / 400), QTime(0, 0)));
        soll.push_back(platform::sys::timeOfDay(QTime(i % 24, i % 60)));
        ist.push_back(platform::sys::timeOfDay(QTime(i % 24, (i + 5) % 60)));
    }
    const QString lage = QStringLiteral("Gleis 4");
    const QString bem = QStringLiteral("Verspätung wegen Bauarbeiten");
    const double layerInsert = best([&] {
        // Each run empties the table first, so every run inserts 10,000 rows into the same empty
        // table.
        conn.ExecSQL(QStringLiteral("delete from Neu_Layer"));
        Table t;
        t.SetDatabase(&conn);
        t.SetTableName(QStringLiteral("Neu_Layer"));
        t.Open();
        // The six fields are looked up once, outside the row loop.
        Field *fLage = t.FieldByName(QStringLiteral("Lage")), *fDatum = t.FieldByName(QStringLiteral("Datum")),
              *fZug = t.FieldByName(QStringLiteral("Zugid")), *fSoll = t.FieldByName(QStringLiteral("Sollzeit")),
              *fIst = t.FieldByName(QStringLiteral("Istzeit")), *fBem = t.FieldByName(QStringLiteral("Bemerkung"));
        // One transaction around all 10,000 posts, matching bare.transaction on the other side.
        conn.StartTransaction();
        for (int i = 0; i < InsertRows; ++i) {
            t.Append();
            fLage->SetAsString(lage);
            fDatum->SetAsDateTime(datum[size_t(i)]);
            fZug->SetAsInteger(1 + i % 400);
            fSoll->SetAsDateTime(soll[size_t(i)]);
            fIst->SetAsDateTime(ist[size_t(i)]);
            fBem->SetAsString(bem);
            t.Post();
        }
        conn.Commit();
    });
    const double bareInsert = best([&] {
        QSqlQuery del(bare);
        del.exec(QStringLiteral("delete from Neu_Bare"));
        bare.transaction();
        QSqlQuery q(bare);
        q.prepare(QStringLiteral("INSERT INTO Neu_Bare (Lage, Datum, Zugid, Sollzeit, Istzeit, Bemerkung) VALUES (?,?,?,?,?,?)"));
        for (int i = 0; i < InsertRows; ++i) {
            q.bindValue(0, lage);
            // The same values the layer side sets through SetAsDateTime, here bound as the text
            // toStorageText makes of them.
            q.bindValue(1, platform::sys::toStorageText(datum[size_t(i)]));
            q.bindValue(2, 1 + i % 400);
            q.bindValue(3, platform::sys::toStorageText(soll[size_t(i)]));
            q.bindValue(4, platform::sys::toStorageText(ist[size_t(i)]));
            q.bindValue(5, bem);
            q.exec();
        }
        bare.commit();
    });

    // --- German order against NOCASE ---
    auto layerSort = [&](const QString &order) {
        // The same walk over all rows and fields as the join walk; only the ORDER BY clause
        // changes between the two runs.
        return best([&] {
            Query q;
            q.SetDatabase(&conn);
            q.SQL().SetText(QStringLiteral("SELECT ID, Name, Ort FROM Namen ORDER BY ") + order);
            q.Open();
            const QList<Field *> fields = q.Fields();
            for (q.First(); !q.Eof(); q.Next())
                for (Field *f : fields)
                    sink += f->Value().isNull() ? 0 : 1;
        });
    };
    // A plain ORDER BY Name is what the printout calls the German order; the second run asks for
    // NOCASE explicitly.
    const double sortGerman = layerSort(QStringLiteral("Name"));
    const double sortNocase = layerSort(QStringLiteral("Name COLLATE NOCASE"));
    // the statement alone, stepped on the layer's handle
    auto engineSort = [&](const QString &sql) {
        // Steps the statement on the layer's own sqlite3 handle without any Field, so the sort
        // itself is timed apart from the layer's row handling; column 1 is Name.
        const QByteArray utf8 = sql.toUtf8();
        return best([&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(conn.Handle(), utf8.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                sink += sqlite3_column_bytes(st, 1);
            sqlite3_finalize(st);
        });
    };
    // The German statement goes through GermanOrderBy before the raw prepare; the NOCASE one is
    // used as written.
    const double engineGerman = engineSort(GermanOrderBy(QStringLiteral("SELECT ID, Name, Ort FROM Namen ORDER BY Name")));
    const double engineNocase = engineSort(QStringLiteral("SELECT ID, Name, Ort FROM Namen ORDER BY Name COLLATE NOCASE"));

    std::printf("SQLite %s, best of %d runs\n", qPrintable(Connection::SqliteVersion()), Runs);
    // Ratios are layer over bare and German over NOCASE; the targets are printed for reading and
    // not checked.
    std::printf("walk %d rows x 9 fields:  layer %8.1f ms   bare %8.1f ms (forward-only %8.1f ms)   ratio %.2f (%.2f)   target <= 2\n",
                WalkRows, layerWalk, bareWalkDefault, bareWalkForward, layerWalk / bareWalkDefault, layerWalk / bareWalkForward);
    std::printf("insert %d rows, 1 transaction:  layer %8.1f ms   bare %8.1f ms   ratio %.2f   target <= 1.5\n", InsertRows,
                layerInsert, bareInsert, layerInsert / bareInsert);
    std::printf("sort %d names:  German %8.1f ms   NOCASE %8.1f ms   ratio %.2f   target <= 1.5\n", SortRows,
                sortGerman, sortNocase, sortGerman / sortNocase);
    std::printf("  statement alone:  German %8.1f ms   NOCASE %8.1f ms   ratio %.2f\n", engineGerman, engineNocase,
                engineGerman / engineNocase);
    // Every timed loop adds to sink and the exit code depends on it, so the reads cannot be
    // dropped as unused: 1 only if sink equals 42, 0 otherwise.
    return sink == 42 ? 1 : 0;
}
