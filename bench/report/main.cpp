// Report benchmark: a statement over N jobs (a SQLite table read through the suite's dataset),
// grouped by customer with four group sums and three report sums, laid out and written to PDF.
// Prints the pages per second for 10,000 rows and the cost of 20,000 rows against 10,000.
// Best of three runs each. Set BENCH_NO_PDF to time the layout alone.
#include "bench/support/bench.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/textmetrics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace platform::report;

namespace {

// Builds a fresh SQLite file holding a Jobs table of `rows` rows, inserted through one prepared
// statement inside one transaction.
void makeJobs(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The trailing BEGIN opens a transaction that stays open until the COMMIT after the loop, so
    // all inserts go into a single transaction rather than one each.
    sqlite3_exec(db,
                 "CREATE TABLE Jobs (PosNr INTEGER PRIMARY KEY AUTOINCREMENT, Kunde VARCHAR(50), "
                 "Datum DATE, CtrNr VARCHAR(20), NettoKunde CURRENCY, Ueberzeit REAL, Kustunde CURRENCY, "
                 "Besonderheiten TEXT); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Jobs (Kunde, Datum, CtrNr, NettoKunde, Ueberzeit, Kustunde, "
                           "Besonderheiten) VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < rows; ++i) {
        // The expression i * 100 / rows places rows with the same customer next to each other, 100
        // customers in all, and zero-padding makes text order match number order. With rows =
        // 10,000 and i = 250 it gives 2, so "Kunde 002"; each customer then owns 100 rows at
        // 10,000 and 200 rows at 20,000.
        const QByteArray kunde = QStringLiteral("Kunde %1").arg(i * 100 / rows, 3, 10, QChar(u'0')).toUtf8();
        // The day runs from 1 to 28, so every March date is valid; i = 30 gives "2007-03-03".
        const QByteArray datum = QStringLiteral("2007-03-%1 00:00:00").arg(1 + i % 28, 2, 10, QChar(u'0')).toUtf8();
        // The container number is unique per row, from MSKU1000000 upward.
        const QByteArray ctr = QStringLiteral("MSKU%1").arg(1000000 + i).toUtf8();
        // Rows 0, 7, 14, … carry a remark and all other rows store NULL, so the remark field sees
        // both filled and empty values.
        const QByteArray note = i % 7 == 0 ? QByteArray("Container beschädigt, Fotos beim Disponenten hinterlegt")
                                           : QByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the QByteArrays are
        // destroyed at the end of each iteration.
        sqlite3_bind_text(ins, 1, kunde.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, datum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, ctr.constData(), -1, SQLITE_TRANSIENT);
        // NettoKunde runs from 150 to 199, Ueberzeit is 0, 0.5, 1 or 1.5, and Kustunde is always
        // 45.5. For i = 3 this gives 153 + 1.5 × 45.5 = 221.25 in lGesamt.
        sqlite3_bind_double(ins, 4, 150 + i % 50);
        sqlite3_bind_double(ins, 5, (i % 4) * 0.5);
        sqlite3_bind_double(ins, 6, 45.5);
        if (note.isEmpty())
            sqlite3_bind_null(ins, 7);
        else
            sqlite3_bind_text(ins, 7, note.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        // Resetting after each step lets the same statement be bound again for the next row.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Result
{
    int pages;
    double layoutSec;
    double pdfSec;
};

// Builds the database and the report for `rows` rows, lays the report out three times, and returns
// the page count along with the fastest layout time and the fastest PDF time, each taken on its
// own.
Result run(const QString &dir, int rows)
{
    // The row count is part of the file name, so the 10,000-row and 20,000-row runs use separate
    // files in the same directory.
    const QString path = dir + QStringLiteral("/jobs%1.db").arg(rows);
    makeJobs(path, rows);
    platform::db::Connection conn;
    conn.SetDatabaseName(path);
    conn.Open();
    platform::db::Table jobs;
    jobs.setObjectName("Q_BerichtCtr");
    jobs.SetDatabase(&conn);
    jobs.SetTableName("Jobs");
    jobs.Open();

    Report bericht;
    bericht.setDataSet(&jobs);
    bericht.setReportTitle("Abrechnung-Kunden");
    bericht.Page().orientation = Orientation::Landscape;
    bericht.Page().leftMargin = 20;
    // The group header breaks on the Kunde expression; the footer band that holds the group sums
    // is attached to it further down.
    auto *group = new Band(&bericht, BandType::GroupHeader, "Gruppenkopf", 14);
    group->setExpression("Kunde");
    new DBText(group, "lGruppe", &jobs, "Kunde", {0, 6, 0, 6});
    auto *detail = new Band(&bericht, BandType::Detail, "BandDetails", 5);
    new DBText(detail, "Datum", &jobs, "Datum", {0, 0, 0, 5});
    new DBText(detail, "PosNr", &jobs, "PosNr", {22, 0, 0, 5});
    auto *ctr = new DBText(detail, "CtrNr", &jobs, "CtrNr", {40, 0, 25, 5});
    ctr->setStretching();
    auto *netto = new DBText(detail, "lNetto", &jobs, "NettoKunde", {150, 0, 25, 5});
    netto->setAlignment(Qt::AlignRight);
    netto->setMask("#,##0.00 €");
    auto *uez = new DBText(detail, "lUezeit", &jobs, "Ueberzeit", {180, 0, 20, 5});
    uez->setAlignment(Qt::AlignRight);
    uez->setMask("0.0 h");
    // Computes per row net amount plus overtime times hourly rate, the same expression that the
    // group footer and the summary band sum.
    auto *gesamt = new Expr(detail, "lGesamt", "Nettokunde+(ueberzeit*KuStunde)", {205, 0, 30, 5});
    gesamt->setAlignment(Qt::AlignRight);
    gesamt->setMask("#,##0.00 €");
    // The child band holds only the remark, which is NULL for six of every seven rows.
    auto *extra = new Band(&bericht, BandType::Child, "BandErweitert", 5);
    extra->setParentBand(detail);
    auto *remark = new DBText(extra, "DBbesonderheiten", &jobs, "Besonderheiten", {40, 0, 120, 5});
    remark->setStretching();
    auto *footer = new Band(&bericht, BandType::GroupFooter, "PageFooterBand1", 7);
    group->setFooterBand(footer);
    // The three footer sums are placed at x = 150, 180 and 210, and each expression text also
    // serves as its component name.
    int x = 150;
    for (const char *e : {"sum(nettokunde)", "sum(Ueberzeit)", "sum(Nettokunde+(ueberzeit*KuStunde))"}) {
        auto *s = new Expr(footer, QString::fromLatin1(e), QString::fromLatin1(e), {double(x), 1, 30, 5});
        s->setAlignment(Qt::AlignRight);
        s->setMask("#,##0.00");
        s->setResetAfterPrint(true);
        x += 30;
    }
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 8);
    // A report-wide total of the per-row amount, placed in the summary band.
    auto *total = new Expr(summary, "total", "sum(Nettokunde+(ueberzeit*KuStunde))", {205, 1, 30, 6});
    total->setMask("#,##0.00 €");
    auto *pageFooter = new Band(&bericht, BandType::PageFooter, "PageFooter", 6);
    auto *page = new SysData(pageFooter, "page", SysDataKind::PageNumber, {240, 0, 20, 5});
    page->setText("- ");

    // Starting at 1e9 seconds ensures the first round's times always win in std::min.
    Result best{0, 1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        bericht.Prepare();
        const double layout = t.nsecsElapsed() / 1e9;
        t.restart();
        // qEnvironmentVariableIsEmpty is true when the variable is unset or empty, so setting
        // BENCH_NO_PDF to any non-empty value skips the export and leaves the PDF time near zero.
        if (qEnvironmentVariableIsEmpty("BENCH_NO_PDF"))
            exportPdf(bericht.Pages(), dir + QStringLiteral("/jobs%1.pdf").arg(rows));
        const double pdf = t.nsecsElapsed() / 1e9;
        // The page count comes from the last round.
        best.pages = bericht.Pages().count();
        best.layoutSec = std::min(best.layoutSec, layout);
        best.pdfSec = std::min(best.pdfSec, pdf);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is constructed, since the application reads
    // it at construction.
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const Result r10 = run(dir.path(), 10000);
    const Result r20 = run(dir.path(), 20000);
    // A total can combine a layout time and a PDF time from different rounds.
    const double t10 = r10.layoutSec + r10.pdfSec;
    const double t20 = r20.layoutSec + r20.pdfSec;
    std::printf("10,000 rows: %d pages, layout %.3f s, PDF %.3f s, %.0f pages/s\n", r10.pages, r10.layoutSec,
                r10.pdfSec, r10.pages / t10);
    std::printf("20,000 rows: %d pages, layout %.3f s, PDF %.3f s, %.0f pages/s\n", r20.pages, r20.layoutSec,
                r20.pdfSec, r20.pages / t20);
    // A ratio of 2.0 means linear cost; for example, layout times of 1.0 s and 2.1 s print 2.10.
    std::printf("time 20,000 / 10,000 rows: layout %.2f, layout and PDF %.2f (linear: 2.0)\n",
                r20.layoutSec / r10.layoutSec, t20 / t10);
    return 0;
}
