// Kontira's start over a haulage database of 200,000 jobs ("--jobs N" for another count), each
// start in a process of its own (best of three): the time from the process's start to the job
// window painted, and to its overview grid painted once the user turns to that page; the peak
// memory of the process. A start over the same database with no jobs shows what the program and
// its libraries take alone. Beside it, statements ordered by an indexed date and an indexed number
// column opened through a query, against the same statements in SQLite's plain order, with the
// plan SQLite makes.
#include "bench/kontira/folder.h"
#include "bench/kontira/jobs.h"
#include "bench/support/bench.h"
#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/main.h"

#include "platform/db/connection.h"
#include "platform/db/order.h"
#include "platform/db/query.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/tabs.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

int Jobs = 200000;
constexpr int Runs = 3;

// Notes the moment a paint of a watched widget has ended.
class StartApp : public platform::ui::Application
{
public:
    using platform::ui::Application::Application;
    QWidget *watched = nullptr;
    qint64 paintedAt = -1;
    QElapsedTimer clock;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool result = platform::ui::Application::notify(receiver, event);
        if (event->type() == QEvent::Paint && watched && paintedAt < 0 && receiver->isWidgetType()
            && (receiver == watched || watched->isAncestorOf(static_cast<QWidget *>(receiver))))
            paintedAt = clock.nsecsElapsed();
        return result;
    }

    // Runs the event loop until the watched widget has been painted.
    double waitForPaint(QWidget *widget)
    {
        watched = widget;
        paintedAt = -1;
        QElapsedTimer limit;
        limit.start();
        while (paintedAt < 0 && limit.elapsed() < 60000)
            processEvents(QEventLoop::AllEvents, 10);
        return paintedAt / 1e9;
    }
};

// One start: prints "seconds-to-window seconds-to-grid peak-kb records first-PosNr last-PosNr".
int startChild(int argc, char **argv, const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    StartApp app(argc, argv);
    app.clock = clock;
    platform::sys::setProgramFile(folder + QStringLiteral("/kontira"));
    if (!kontira::CreateForms())
        return 1;
    const double window = app.waitForPaint(kontira::FContainer);
    auto *grid = kontira::FContainer->findChild<QAbstractScrollArea *>(QStringLiteral("DBGrid1"));
    // As if the user turned to the overview page at once.
    const double turnedAt = app.clock.nsecsElapsed() / 1e9;
    kontira::FContainer->PageControl1->setCurrentIndex(1);
    const double toGrid = window + app.waitForPaint(grid->viewport()) - turnedAt;
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    platform::db::DataSet *jobs = kontira::Data->Dispo;
    const int records = jobs->RecordCount();
    QString first, last;
    if (records > 0) {
        jobs->First();
        first = jobs->FieldByName(QStringLiteral("PosNr"))->AsString();
        jobs->Last();
        last = jobs->FieldByName(QStringLiteral("PosNr"))->AsString();
    }
    std::printf("%.4f %.4f %ld %d %s %s\n", window, toGrid, ru.ru_maxrss, records, qPrintable(first.isEmpty() ? "-" : first),
                qPrintable(last.isEmpty() ? "-" : last));
    std::fflush(stdout);
    kontira::FreeForms();
    return 0;
}

struct Start
{
    double window = 1e9, grid = 1e9;
    long peakKb = 0;
    QString records, first, last;
};

Start bestStart(const QString &self, const QString &folder)
{
    Start best;
    for (int run = 0; run < Runs; ++run) {
        QProcess p;
        p.start(self, {QStringLiteral("--start"), folder});
        p.waitForFinished(300000);
        const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
        if (p.exitCode() != 0 || f.size() < 6) {
            std::fprintf(stderr, "start failed: %s\n", p.readAllStandardError().constData());
            std::exit(1);
        }
        best.window = std::min(best.window, f[0].toDouble());
        best.grid = std::min(best.grid, f[1].toDouble());
        best.peakKb = best.peakKb ? std::min(best.peakKb, f[2].toLong()) : f[2].toLong();
        best.records = f[3];
        best.first = f[4];
        best.last = f[5].trimmed();
    }
    return best;
}

// The plan SQLite makes for a statement, its lines joined.
QString plan(platform::db::Connection &c, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    QString out;
    if (sqlite3_prepare_v2(c.Handle(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(c.Handle()));
    while (sqlite3_step(s) == SQLITE_ROW)
        out += (out.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
    return out;
}

// Opens the statement through a query and reads every field of every row.
void readAll(platform::db::Connection &c, const QString &sql)
{
    platform::db::Query q;
    q.SetDatabase(&c);
    q.SQL().Add(sql);
    q.Open();
    quint64 sum = 0;
    for (q.First(); !q.Eof(); q.Next())
        for (platform::db::Field *f : q.Fields())
            sum += f->AsString().size();
    if (sum == 0)
        std::printf("(no rows)\n");
}

void orderFigures(const QString &db)
{
    platform::db::Connection c;
    c.SetDatabaseName(db);
    c.Open();
    const struct
    {
        const char *what;
        QString sql;
    } cases[] = {
        {"date", QStringLiteral("SELECT ID, Datum, PosNr FROM dispo ORDER BY Datum")},
        {"number", QStringLiteral("SELECT ID, Kunde, PosNr FROM dispo ORDER BY Kunde")},
    };
    for (const auto &k : cases) {
        const QString plain = QString(k.sql).replace(QStringLiteral(" ORDER BY Datum"), QStringLiteral(" ORDER BY Datum COLLATE BINARY"))
                                  .replace(QStringLiteral(" ORDER BY Kunde"), QStringLiteral(" ORDER BY Kunde COLLATE BINARY"));
        double layer = 1e9, bare = 1e9;
        for (int run = 0; run < 7; ++run) {
            layer = std::min(layer, bench::bestOf(1, [&] { readAll(c, k.sql); }));
            bare = std::min(bare, bench::bestOf(1, [&] { readAll(c, plain); }));
        }
        const QString run = platform::db::OrderStatement(c.Handle(), k.sql);
        std::printf("Order by an indexed %s column, %d rows: %.3f s, plain order %.3f s, ratio %.2f (target 1.1)\n"
                    "  runs: %s\n  plan: %s\n",
                    k.what, Jobs, layer, bare, layer / bare, qPrintable(run), qPrintable(plan(c, run)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    if (argc > 2 && qstrcmp(argv[1], "--start") == 0)
        return startChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--jobs") == 0)
        Jobs = std::max(1, QByteArray(argv[2]).toInt());
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir empty, full;
    kontirabench::programFolder(empty, [](const QString &path) { kontirabench::makeJobsDatabase(path, 0); });
    const QString db = kontirabench::programFolder(full, [](const QString &path) {
        kontirabench::makeJobsDatabase(path, Jobs);
        sqlite3 *h = bench::openScratch(path);
        bench::exec(h, "CREATE INDEX dispo_Kunde ON dispo (Kunde)");
        sqlite3_close(h);
    });

    const Start none = bestStart(self, empty.path());
    const Start big = bestStart(self, full.path());
    std::printf("Kontira start, no jobs: job window painted %.3f s, overview grid %.3f s, peak memory %.1f MB\n",
                none.window, none.grid, none.peakKb / 1024.0);
    std::printf("Kontira start, %s jobs: job window painted %.3f s, overview grid %.3f s, peak memory %.1f MB (targets: "
                "200,000 jobs 0.2 s, 1,000,000 jobs 0.6 s and 100 MB); first PosNr %s, last %s\n",
                qPrintable(big.records), big.window, big.grid, big.peakKb / 1024.0, qPrintable(big.first), qPrintable(big.last));
    orderFigures(db);
    return 0;
}
