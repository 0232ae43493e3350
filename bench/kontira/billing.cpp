// The billing run marking 10,000 listed jobs beside a prepared bare UPDATE over the same ids in
// one transaction; the customer statement over 10,000 jobs of 100 customers: opening its query
// beside a bare QSqlQuery of the same text, and layout with PDF for 20,000 against 10,000 jobs.
// Prints the best of a few runs.
#include "bench/kontira/folder.h"
#include "bench/support/bench.h"
#include "kontira/Abrechnung.h"
#include "kontira/BContainer.h"
#include "kontira/Bericht.h"
#include "kontira/Daten.h"

#include "common/Qtools.h"
#include "platform/db/dialect.h"
#include "platform/report/render.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kontira;

namespace {

// Each printed figure is the smallest of this many timed runs.
constexpr int Runs = 5;

// Answers the run's first question Yes and the second No.
class Answers : public platform::ui::MessageService
{
public:
    // The answer depends only on how the text begins: Yes for any message starting with "Wollen",
    // No for every other. Icon, buttons and title are ignored.
    platform::ui::MsgResult show(const QString &text, platform::ui::MsgIcon, platform::ui::MsgButtons,
                                  const QString &) override
    {
        return text.startsWith(QStringLiteral("Wollen")) ? platform::ui::MsgResult::Yes
                                                         : platform::ui::MsgResult::No;
    }
};

// 100 customers, 10 contractors, jobs of March 2004 (10,000) and April 2004 (20,000).
void makeDatabase(const QString &path)
{
    // Both inserts run between BEGIN and COMMIT, so they form one transaction.
    sqlite3 *db = bench::openScratch(path, QStringLiteral(KONTIRA_SOURCE_DIR "/data/schema.sql"));
    bench::exec(db, "BEGIN");
    // Rows 1 to 100 get Unternehmer false, and rows 101 to 110 get true. The rate is 30 + i % 20,
    // e.g. i = 7 gives 37.
    bench::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 110)"
             " INSERT INTO Adresse (Name, Stundensatz, Unternehmer) SELECT printf('Adresse %03d', i), 30 + i % 20,"
             " i > 100 FROM n");
    // Jobs 1 to 10,000 fall in March: (i - 1) % 31 days after 1 March, so i = 32 starts again at 1
    // March. The rest fall in April by (i - 1) % 30. Kunde runs from 1 to 100 and Unternehmer from
    // 101 to 110. Every seventh job gets a note, the others NULL.
    bench::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000)"
             " INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, Fuss, CtrTyp, CtrNr, Aufnahme, Aktion, Adresse,"
             " Rueckgabe, Gewicht, BesonderheitenKunde, Ueberzeit, NettoKunde, NettoUnternehmer, ueberzeitUN)"
             " SELECT CASE WHEN i <= 10000 THEN date('2004-03-01', ((i - 1) % 31) || ' days')"
             "             ELSE date('2004-04-01', ((i - 1) % 30) || ' days') END || ' 00:00:00',"
             " printf('%06d', i), 1 + i % 100, 101 + i % 10, 40, 'HC', printf('MSKU %07d', i), 'Burchardkai',"
             " 'Zustellung', 'Hamburg Containerterminal Altenwerder, Tor 3', 'CTA', 12.5,"
             " CASE WHEN i % 7 = 0 THEN 'Anlieferung nur vormittags nach Anmeldung' END, i % 4, 150 + i % 50,"
             " 110 + i % 40, i % 3 FROM n");
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

// The run is called Runs times, so any setup inside it repeats each time. The starting value of
// 1e9 seconds only serves as a ceiling for the minimum.
double best(const std::function<double()> &run)
{
    double b = 1e9;
    for (int i = 0; i < Runs; ++i)
        b = std::min(b, run());
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Writes the database and the ini naming it before the data module is created further down.
    const QString db = kontirabench::programFolder(dir, makeDatabase);
    QDir().mkpath(dir.filePath(QStringLiteral("sql")));
    // The three statement files are copied into sql/ under the program folder.
    for (const char *name : {"AbrechnungErstellen.txt", "berichtcontainer.txt", "berichtzeb.txt"})
        QFile::copy(QStringLiteral(KONTIRA_SOURCE_DIR "/sql/") + QLatin1String(name),
                    dir.filePath(QStringLiteral("sql/") + QLatin1String(name)));
    common::InitQtools(false);
    // The fixed clock of 15 March 2004 gives every date-dependent step the same moment in every
    // run.
    platform::sys::Clock::set(QDateTime(QDate(2004, 3, 15), QTime(10, 0)));
    Answers answers;
    // Registered before the billing window exists, so its questions get answered without a dialog.
    platform::ui::setMessageService(&answers);
    Data = new TData;

    // A named connection of its own keeps the bare queries apart from the program's connection.
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    bare.setDatabaseName(db);
    bare.open();

    // --- the billing run ---
    auto *window = new TFabrechnung;
    // The number of jobs the window lists on construction; it is only printed.
    const int listed = window->Q_Abrechnung->RecordCount();
    QList<int> ids;
    {
        QSqlQuery q(bare);
        // Datum is compared as text, so this picks the March jobs in PosNr order, the rows the
        // bare side marks.
        q.exec(QStringLiteral("SELECT ID FROM dispo WHERE Datum <= '2004-03-31 00:00:00' ORDER BY PosNr"));
        while (q.next())
            ids << q.value(0).toInt();
    }
    // Clears Abgerechnet on every job, so each run starts from unbilled jobs.
    auto reset = [&] {
        QSqlQuery(bare).exec(QStringLiteral("UPDATE dispo SET Abgerechnet = 0"));
    };
    // The reset and the refresh happen before the timer starts, so only Button1Click is counted.
    const double run = best([&] {
        reset();
        window->RefreshAbrechnung();
        QElapsedTimer t;
        t.start();
        window->Button1Click();
        return t.nsecsElapsed() / 1e9;
    });
    // Preparing the statement and the one transaction around all ids fall inside the timed part.
    const double bareRun = best([&] {
        reset();
        QElapsedTimer t;
        t.start();
        bare.transaction();
        QSqlQuery u(bare);
        u.prepare(QStringLiteral("UPDATE dispo SET Abgerechnet=1 WHERE ID=?"));
        for (int id : ids) {
            u.bindValue(0, id);
            u.exec();
        }
        bare.commit();
        return t.nsecsElapsed() / 1e9;
    });
    delete window;
    std::printf("billing run: %d jobs, run %.3f s, bare UPDATE %.3f s, ratio %.2f (target 1.5)\n", listed, run,
                bareRun, run / bareRun);

    // --- the customer statement ---
    auto statementText = [](const QDate &from, const QDate &to) {
        // Each list element becomes one SQL line: the file's statement, then the period line, then
        // the order.
        QStringList lines;
        lines << platform::sys::readTextFile(common::SqlDir + QStringLiteral("berichtcontainer.txt")).trimmed();
        lines << PeriodLine(from, to);
        lines << QStringLiteral("order by ADR_KU.Name,Posnr");
        return lines;
    };
    const QStringList march = statementText({2004, 3, 1}, {2004, 3, 31});
    // This one query serves both the open timing and the layouts below.
    platform::db::Query *q = Data->Q_BerichtCtr;
    const double open = best([&] {
        q->Close();
        q->SQL().Clear();
        for (const QString &line : march)
            q->SQL().Add(line);
        QElapsedTimer t;
        t.start();
        q->Open();
        return t.nsecsElapsed() / 1e9;
    });
    // The row count left by the last timed open.
    const int rows = q->RecordCount();
    const double bareOpen = best([&] {
        QElapsedTimer t;
        t.start();
        QSqlQuery b(bare);
        // The same lines, joined and passed through ToSqlite; every column of every row is read,
        // so both sides fetch all the data.
        b.exec(platform::db::ToSqlite(march.join(QLatin1Char('\n'))));
        const int columns = b.record().count();
        while (b.next())
            for (int c = 0; c < columns; ++c)
                (void)b.value(c);
        return t.nsecsElapsed() / 1e9;
    });
    std::printf("statement query: %d jobs, open %.3f s, bare %.3f s, ratio %.2f (target 2.0)\n", rows, open,
                bareOpen, open / bareOpen);

    // Layout holds the pages, the best Prepare time, and the best time of Prepare plus the PDF
    // export.
    struct Layout
    {
        int pages = 0;
        double layout = 0;
        double seconds = 0;
    };
    // Each run builds a fresh form and reopens the query for the period. BandErweitert is switched
    // off before Prepare.
    auto layout = [&](const QDate &from, const QDate &to) {
        Layout result;
        result.seconds = best([&] {
            TBeContainer form;
            q->Close();
            q->SQL().Clear();
            for (const QString &line : statementText(from, to))
                q->SQL().Add(line);
            q->Open();
            form.BandErweitert->setEnabled(false);
            QElapsedTimer t;
            t.start();
            form.Bericht->Prepare();
            // A value of 0 means no run yet; after that the smallest Prepare time is kept, apart
            // from the best total.
            result.layout = result.layout == 0 ? t.nsecsElapsed() / 1e9 : std::min(result.layout, t.nsecsElapsed() / 1e9);
            platform::report::exportPdf(form.Bericht->Pages(), dir.filePath(QStringLiteral("statement.pdf")));
            result.pages = form.Bericht->Pages().count();
            return t.nsecsElapsed() / 1e9;
        });
        return result;
    };
    // March holds 10,000 jobs and April 20,000, so ratios near 2 show time growing in line with
    // the jobs.
    const Layout l10 = layout({2004, 3, 1}, {2004, 3, 31});
    const Layout l20 = layout({2004, 4, 1}, {2004, 4, 30});
    std::printf("statement: 10,000 jobs %d pages, layout %.3f s, with PDF %.3f s; 20,000 jobs %d pages, layout %.3f s, "
                "with PDF %.3f s; ratio layout %.2f, layout and PDF %.2f (target 2.1)\n",
                l10.pages, l10.layout, l10.seconds, l20.pages, l20.layout, l20.seconds, l20.layout / l10.layout,
                l20.seconds / l10.seconds);
    // The query is closed before Data is deleted, and the message service is unset before answers
    // goes out of scope.
    q->Close();
    delete Data.data();
    platform::ui::setMessageService(nullptr);
    return 0;
}
