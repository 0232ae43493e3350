// Lays out the repair reports over a large fleet database: the invoice report over 10,000
// invoices with three parts each, the repair sums over 10,000 invoices of 100 vehicles, the parts
// by category over 30,000 parts. Prints the best of three runs and the time per 10,000 records
// read (invoices and parts), to set beside bench_report's layout time per 10,000 rows.
#include "bench/support/bench.h"
#include "bench/velmora/folder.h"
#include "velmora/BEteilkat.h"
#include "velmora/BReparatur.h"
#include "velmora/BReparatursumme.h"
#include "velmora/main.h"

#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Together these give 10,000 invoices with 30,000 parts, spread over 100 vehicles.
constexpr int Vehicles = 100;
constexpr int Invoices = 10000;
constexpr int PartsPerInvoice = 3;
constexpr int Runs = 3;

// Runs the schema file, then adds five categories, the vehicles, the invoices and their parts, all
// inside the transaction opened by the first statement and committed at the end.
void makeDatabase(const QString &path)
{
    sqlite3 *db = bench::openScratch(path, QStringLiteral(VELMORA_SCHEMA));
    sqlite3_exec(db,
                 "BEGIN;"
                 "INSERT INTO Tkategorie (Nr, Typname, Reihe) VALUES (1, 'Motor', 1), (2, 'Getriebe', 2),"
                 " (3, 'Bremse', 3), (4, 'Elektrik', 4), (5, 'Hydraulik', 5);",
                 nullptr, nullptr, nullptr);
    velmorabench::addVehicles(db, Vehicles);
    sqlite3_stmt *r = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Reparaturen (Id, Fid, Datum, Firma, Beschreibung, \"Rec-Nr\", Kurztitel, Betrag)"
                       " VALUES (?, ?, ?, 'Werkstatt Meyer', 'Inspektion mit Ölwechsel und Prüfung der Bremsen',"
                       " ?, 'Inspektion', 150)",
                       -1, &r, nullptr);
    sqlite3_stmt *p = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Austausch (Rid, Ersatzteil, Betriebsstunden, Notiz, Betrag, Typ)"
                       " VALUES (?, ?, 4200, 'getauscht', 50, ?)",
                       -1, &p, nullptr);
    // Ids start at 1 and serve as both invoice Id and part Rid. Fid = 1 + i % 100 gives each
    // vehicle 100 invoices, and i % 1100 spreads the dates over about three years from 2005-01-01.
    for (int i = 1; i <= Invoices; ++i) {
        const QByteArray day = QDate(2005, 1, 1).addDays(i % 1100).toString("yyyy-MM-dd 00:00:00").toUtf8();
        const QByteArray nr = QStringLiteral("R-%1").arg(i).toUtf8();
        sqlite3_bind_int(r, 1, i);
        sqlite3_bind_int(r, 2, 1 + i % Vehicles);
        sqlite3_bind_text(r, 3, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(r, 4, nr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(r);
        sqlite3_reset(r);
        for (int k = 0; k < PartsPerInvoice; ++k) {
            // Yields 40 part names and types 1 to 5 that match the categories; i = 7, k = 2 gives
            // "Teil 9" with Typ 5.
            const QByteArray part = QStringLiteral("Teil %1").arg((i + k) % 40).toUtf8();
            sqlite3_bind_int(p, 1, i);
            sqlite3_bind_text(p, 2, part.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(p, 3, 1 + (i + k) % 5);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
    }
    sqlite3_finalize(r);
    sqlite3_finalize(p);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Scales the layout time to 10,000 records: 0.6 s over 40,000 records prints 0.150 s.
void line(const char *what, QPair<double, int> result, int records)
{
    std::printf("%-22s %5d pages, layout %.3f s, %d records read, %.3f s per 10,000 records\n", what,
                result.second, result.first, records, result.first * 10000.0 / records);
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    platform::ui::Application app(argc, argv);
    QTemporaryDir dir;
    // The program folder and its database must exist before CreateForms.
    velmorabench::programFolder(dir, makeDatabase);
    velmora::CreateForms();

    auto *rechnungen = velmora::TBeReparatur::Create(velmora::FMain);
    rechnungen->bericht->setReportTitle(QStringLiteral("Bericht über Reparaturen"));
    // The records read are 10,000 invoices plus 30,000 parts, 40,000 in all.
    line("invoices with parts", bench::bestLayout(rechnungen->bericht, Runs), Invoices * (1 + PartsPerInvoice));

    auto *summen = velmora::Tbereparatursumme::Create(velmora::FMain);
    line("repair sums", bench::bestLayout(summen->bericht, Runs), Invoices + Vehicles);

    auto *kategorien = new velmora::TBeEteilkat(velmora::FMain);
    // Query2 is opened before the timed runs, so its opening is not counted in the measured layout
    // time.
    kategorien->Query2->Open();
    line("parts by category", bench::bestLayout(kategorien->Bericht, Runs), Invoices * PartsPerInvoice);

    velmora::FreeForms();
    return 0;
}
