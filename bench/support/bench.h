#pragma once
// What the benchmarks share: a scratch SQLite file made from a schema, statements that end the
// run on failure, the best of a few timed runs, and the offscreen platform by default.

#include "platform/sys/textfile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPair>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

// Runs the statements; a failure ends the benchmark with the engine's message.
inline void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", err ? err : "sqlite3_exec failed");
        std::exit(1);
    }
}

// Opens (creates) the file and, if a schema file is named, runs it. The caller closes the handle.
inline sqlite3 *openScratch(const QString &path, const QString &schemaFile = {})
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(1);
    }
    if (!schemaFile.isEmpty())
        exec(db, platform::sys::readTextFile(schemaFile).toUtf8().constData());
    return db;
}

// The best time in seconds of `runs` runs of work.
template<class Work>
double bestOf(int runs, Work &&work)
{
    double seconds = 1e9;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        work();
        seconds = std::min(seconds, t.nsecsElapsed() / 1e9);
    }
    return seconds;
}

// The best layout time of a report in seconds, and its page count.
template<class Report>
QPair<double, int> bestLayout(Report *report, int runs)
{
    const double seconds = bestOf(runs, [report] { report->Prepare(); });
    return {seconds, int(report->Pages().count())};
}

// Windows are never shown on screen unless a platform is asked for.
inline void offscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench
