// Sets one price on 10,000 consumption records of one vehicle through the consumption window's
// bulk price ("&Ausführung!"), beside 10,000 records of another vehicle that stay as they are.
// Prints the best of a few runs.
#include "bench/support/bench.h"
#include "bench/velmora/folder.h"
#include "velmora/Verbrauch1.h"
#include "velmora/main.h"

#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Records = 10000;
constexpr int Runs = 5;

// Gives two vehicles 10,000 consumption records each, all priced 1.1.
void makeDatabase(const QString &path)
{
    sqlite3 *db = bench::openScratch(path, QStringLiteral(VELMORA_SCHEMA));
    sqlite3_exec(db,
                 "BEGIN;"
                 "INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (1, 'Bagger', 1), (2, 'Kran', 1);"
                 "INSERT INTO Typ (Id, Verbrauch) VALUES (1, 'Diesel'), (2, 'Öl');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES (?, ?, 1, 40, 4, 1.1)",
                       -1, &s, nullptr);
    for (int vehicle : {1, 2}) {
        for (int i = 0; i < Records; ++i) {
            // i % 365 keeps every date inside 2006, a non-leap year, so the window's 2006-01-01 to
            // 2006-12-31 range covers every record.
            const QByteArray day = QDate(2006, 1, 1).addDays(i % 365).toString("yyyy-MM-dd 00:00:00").toUtf8();
            sqlite3_bind_int(s, 1, vehicle);
            sqlite3_bind_text(s, 2, day.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    platform::ui::Application app(argc, argv);
    QTemporaryDir dir;
    velmorabench::programFolder(dir, makeDatabase);

    velmora::CreateForms();
    // Opens the consumption window through the main form; FVerbrauch is read only after this call.
    velmora::FMain->Verbrauch1Click();
    velmora::TFVerbrauch *window = velmora::FVerbrauch;
    window->von->setDate(QDate(2006, 1, 1));
    window->bis->setDate(QDate(2006, 12, 31));
    window->vbox->setItemIndex(0);

    // A value of −1 marks that no run has finished yet, so the first run's time is always taken.
    qint64 best = -1;
    for (int run = 0; run < Runs; ++run) {
        // Each run sets a different price so that every run changes the stored values. The text
        // uses a decimal comma: run 0 sets "1,20" and the last run sets "1,24", which is the value
        // the final check compares against.
        window->Preis->setText(QStringLiteral("1,%1").arg(20 + run));
        QElapsedTimer timer;
        timer.start();
        window->Button1Click();
        const qint64 ms = timer.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    velmora::FreeForms();

    // Every record of the first vehicle has the last price, none of the second.
    sqlite3 *db = nullptr;
    sqlite3_open((dir.path() + QStringLiteral("/daten/zeb.db")).toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    // Summing a comparison counts the rows that match it; the expected result is 10,000 changed
    // records and 10,000 kept records.
    sqlite3_prepare_v2(db, "SELECT sum(Fid = 1 AND Preis = 1.24), sum(Fid = 2 AND Preis = 1.1) FROM Verbrauch", -1, &s,
                       nullptr);
    sqlite3_step(s);
    const int changed = sqlite3_column_int(s, 0);
    const int kept = sqlite3_column_int(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
    std::printf("bulk price over %d records (best of %d): %lld ms; changed %d, other vehicle kept %d\n", Records, Runs,
                static_cast<long long>(best), changed, kept);
    return 0;
}
