// Lays out the daily and the monthly consumption report over 10,000 consumption records of 50
// vehicles (one year, one consumable, so both reports read every record). Prints the best of three
// runs, to set beside bench_report's layout time for 10,000 rows.
#include "bench/support/bench.h"
#include "bench/velmora/folder.h"
#include "velmora/BVerbrauch.h"
#include "velmora/BVerbrauchmon.h"
#include "velmora/main.h"

#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// 50 vehicles and 10,000 records give 200 records per vehicle, which the day formula below spreads
// over one year.
constexpr int Vehicles = 50;
constexpr int Records = 10000;
constexpr int Runs = 3;

void makeDatabase(const QString &path)
{
    sqlite3 *db = bench::openScratch(path, QStringLiteral(VELMORA_SCHEMA));
    // One transaction spans every insert up to the COMMIT below; of the two consumable types, only
    // type 1 is used by the records.
    sqlite3_exec(db, "BEGIN; INSERT INTO Typ (Id, Verbrauch) VALUES (1, 'Diesel'), (2, 'Öl');", nullptr, nullptr,
                 nullptr);
    velmorabench::addVehicles(db, Vehicles);
    sqlite3_stmt *r = nullptr;
    // Consumable type 1 and the price are fixed in the statement; vehicle, day, quantity and hours
    // are bound for each record.
    sqlite3_prepare_v2(db, "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES (?, ?, 1, ?, ?, 1.25)",
                       -1, &r, nullptr);
    for (int i = 0; i < Records; ++i) {
        // Records come in blocks of 50, one per vehicle, and each block shares a day: block i / 50
        // runs from 0 to 199 and lands block * 365 / 200 days after 1 January 2006, so the last
        // block, 199, gets day 363, which is 30 December 2006.
        const QByteArray day = QDate(2006, 1, 1).addDays((i / Vehicles) * 365 / (Records / Vehicles))
                                   .toString("yyyy-MM-dd 00:00:00")
                                   .toUtf8();
        sqlite3_bind_int(r, 1, 1 + i % Vehicles);
        // SQLITE_TRANSIENT makes SQLite copy the text, because day is destroyed at the end of each
        // iteration.
        sqlite3_bind_text(r, 2, day.constData(), -1, SQLITE_TRANSIENT);
        // Quantities cycle through 40 to 99 and hours through 4 to 12, both keyed to the record
        // index.
        sqlite3_bind_double(r, 3, 40 + i % 60);
        sqlite3_bind_double(r, 4, 4 + i % 9);
        sqlite3_step(r);
        // Resetting lets the one prepared statement serve every record; all four parameters are
        // bound again on each pass.
        sqlite3_reset(r);
    }
    sqlite3_finalize(r);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void line(const char *what, QPair<double, int> result)
{
    // result.first is the best layout time in seconds and result.second the page count, as the
    // format string prints them.
    std::printf("%-8s %5d pages, layout %.3f s for %d records\n", what, result.second, result.first, Records);
}

void filter(platform::db::DataSet *table, const QString &text)
{
    table->SetFilter(text);
    table->SetFiltered(true);
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    platform::ui::Application app(argc, argv);
    QTemporaryDir dir;
    velmorabench::programFolder(dir, makeDatabase);
    velmora::CreateForms();

    // As the launcher sets them up: all consumables and all dates, active vehicles.
    auto *daily = new velmora::TBe_Verbrauch(nullptr);
    // An empty filter text keeps every detail record, so the daily report covers all consumables
    // and dates.
    filter(daily->DetailTable, QString());
    filter(daily->MasterTable, QStringLiteral("aktiv"));
    daily->Zeitraum->setCaption(QStringLiteral("(alle Daten)"));
    daily->Bericht->setReportTitle(QStringLiteral("Bericht: Fahrzeugverbrauch"));
    line("daily", bench::bestLayout(daily->Bericht, Runs));

    // One consumable and one year.
    auto *monthly = new velmora::TBe_Verbrauchmon(nullptr);
    filter(monthly->DetailTable, QStringLiteral("Vtyp = 1 and Datum >= '01.01.2006' and Datum <= '31.12.2006'"));
    filter(monthly->MasterTable, QStringLiteral("aktiv"));
    monthly->Zeitraum->setCaption(QStringLiteral("01.01.2006 - 31.12.2006"));
    monthly->Bericht->setReportTitle(QStringLiteral("Bericht: Fahrzeugverbrauch (Diesel)"));
    line("monthly", bench::bestLayout(monthly->Bericht, Runs));

    delete daily;
    delete monthly;
    velmora::FreeForms();
    return 0;
}
