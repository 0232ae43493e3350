// Every report of the suite laid out on its program's demo data: on each page no two texts
// overlap, nothing reaches past the printable width, and only the texts a report prints on one
// line in a column of their own may be cut (inside their own width).
#include "pagecheck.h"

#include "kontira/main.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Zeitraum.h"
#include "trassel/Zug.h"
#include "velmora/FilterREP.h"
#include "velmora/FilterREP2.h"
#include "velmora/FilterVB.h"
#include "velmora/main.h"

#include "common/Qtools.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/sys/arguments.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/tabs.h"
#include "support/seams.h"
#include "support/sqlfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::report;
using testsupport::click;
using testsupport::modals;

namespace {

// Chooses which program DemoProgram builds and tears down; the test keeps one running at a time
// and swaps only when a case needs another.
enum class Program { Kontira, Trassel, Velmora };

// A copy of one program's demo folder, started as the program starts.
class DemoProgram
{
public:
    // Kontira and Trassel get a folder with their sql texts and a settings file naming the copied
    // database; Velmora gets only the database copied under daten. Each branch then starts its
    // program by its own entry point and records in m_started whether it came up.
    explicit DemoProgram(Program p) : m_program(p)
    {
        switch (p) {
        case Program::Kontira:
            folderWithSettings(QStringLiteral("kontira"), QStringLiteral("kontira.db"),
                {"AbrechnungErstellen.txt", "berichtcontainer.txt", "berichtzeb.txt"});
            platform::sys::setArguments({m_dir->programFile()});
            platform::ui::guarded([&] { m_started = kontira::CreateForms(); });
            break;
        case Program::Trassel:
            folderWithSettings(QStringLiteral("trassel"), QStringLiteral("trassel.db"),
                {"tagesdaten.sql", "tagesstart.sql", "anzahlzuege.sql"});
            common::InitQtools();
            // Trassel is given the /editor argument after the program file, set before StartUp
            // runs.
            platform::sys::setArguments({m_dir->programFile(), QStringLiteral("/editor")});
            m_started = trassel::StartUp();
            break;
        case Program::Velmora:
            m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("velmora"));
            QDir().mkpath(m_dir->file(QStringLiteral("daten")));
            m_db = copy(QStringLiteral("velmora/daten/zeb.db"), QStringLiteral("daten/zeb.db"));
            velmora::CreateForms();
            // Velmora counts as started when FMain is non-null after CreateForms.
            m_started = velmora::FMain;
            break;
        }
    }
    // Each program is freed by the teardown matching the constructor's branch; the deferred
    // deletes are then run so forms queued with deleteLater are gone before another program
    // starts.
    ~DemoProgram()
    {
        switch (m_program) {
        case Program::Kontira:
            kontira::FreeForms();
            break;
        case Program::Trassel:
            trassel::ShutDown();
            break;
        case Program::Velmora:
            velmora::FreeForms();
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool started() const { return m_started; }
    // Takes the first ten characters of a single-value query as an ISO date, so a timestamp text
    // beginning yyyy-MM-dd gives that day; any other text gives an invalid QDate.
    QDate date(const QString &sql) const
    {
        return QDate::fromString(testsupport::scalarText(m_db, sql).toString().left(10), Qt::ISODate);
    }

private:
    // The program folder with the demo database, the sql texts and the settings file naming it.
    void folderWithSettings(const QString &program, const QString &db, std::initializer_list<const char *> sql)
    {
        // m_dir must exist first: copy, copySql and writeText all write inside it.
        m_dir = std::make_unique<testsupport::ProgramFolder>(program);
        m_db = copy(program + u'/' + db, db);
        for (const char *name : sql)
            copySql(program, QLatin1String(name));
        // The ini file's [db] section names the copied database by the full path copy returned.
        m_dir->writeText(program + QStringLiteral(".ini"), QStringLiteral("[db]\nmain=") + m_db + u'\n');
    }
    QString copy(const QString &from, const QString &to) const
    {
        const QString path = m_dir->file(to);
        // Copies from the run directory; a failed copy fails the test but the path is still
        // returned and used.
        EXPECT_TRUE(QFile::copy(QStringLiteral(SUITE_RUN_DIR "/") + from, path)) << from.toStdString();
        // The copy is set to owner read and write, so the program can write to its database.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void copySql(const QString &program, const QString &name) const
    {
        // The sql texts come from the source directory, not the run directory, and land under sql/
        // in the program folder.
        QFile f(QStringLiteral(SUITE_SOURCE_DIR "/") + program + QStringLiteral("/sql/") + name);
        // An ASSERT in a void helper only returns from copySql; the constructor goes on with the
        // next file.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_dir->write(QStringLiteral("sql/") + name, f.readAll());
    }

    Program m_program;
    std::unique_ptr<testsupport::ProgramFolder> m_dir;
    QString m_db;
    bool m_started = false;
};

// ---- how each report is asked for ----------------------------------------------------------

void kontiraReport(const DemoProgram &demo, int type, int details)
{
    // The report spans the dispo table from its earliest to its latest Datum.
    const QDate from = demo.date(QStringLiteral("select min(Datum) from dispo"));
    const QDate to = demo.date(QStringLiteral("select max(Datum) from dispo"));
    platform::ui::guarded([&] { kontira::Fmain->BerichtErstellen(true, type, from, to, details, 0); });
}

void trasselDailyReports(const DemoProgram &demo)
{
    // Clicking Zeitplan1 must leave fzug set, since the loop below drives its date and tabs.
    ASSERT_TRUE(click(trassel::FMain, "Zeitplan1"));
    ASSERT_TRUE(trassel::fzug);
    // The last full day, once for every group.
    const QDate day = demo.date(QStringLiteral("select max(Datum) from Tagesdaten where Istzeit is not null"));
    trassel::fzug->setDatum->setDate(day);
    // One daily report per tab: each tab is selected and setDatumChange called before the report
    // item is clicked.
    for (int tab = 0; tab < trassel::fzug->Control->count(); ++tab) {
        trassel::fzug->Control->setTabIndex(tab);
        trassel::fzug->setDatumChange();
        ASSERT_TRUE(click(trassel::FMain, "tagesbericht1"));
    }
}

void trasselCount(const DemoProgram &demo, bool details)
{
    const QDate from = demo.date(QStringLiteral("select min(Datum) from Tagesdaten"));
    const QDate to = demo.date(QStringLiteral("select max(Datum) from Tagesdaten"));
    // The fill is registered before the click that shows fzeitraum; it sets von, bis and the
    // details box, and Button1 is pressed.
    modals().expect(testsupport::ModalDouble::press("Button1",
                        [=](QDialog *d) {
                            auto *dialog = static_cast<trassel::Tfzeitraum *>(d);
                            dialog->von->setDate(from);
                            dialog->bis->setDate(to);
                            dialog->detail->setChecked(details);
                        }),
        "fzeitraum");
    ASSERT_TRUE(click(trassel::FMain, "AnzahlZge1"));
}

// Registers the fill for the named dialog, then clicks the menu item; the item name goes into the
// failure message.
void velmoraReport(const char *item, const char *dialog, const std::function<void(QDialog *)> &fill)
{
    modals().expect(testsupport::ModalDouble::press("Button1", fill), dialog);
    ASSERT_TRUE(click(velmora::FMain, item)) << item;
}

std::function<void(QDialog *)> consumption(int kind)
{
    // kind is the Btyp index; the cases use 0, 1 and 2, and only 2 sets up one vehicle's average,
    // taking the first vehicle and a range ending a year after today.
    return [kind](QDialog *d) {
        auto *f = static_cast<velmora::TFFilterVB *>(d);
        f->Btyp->setItemIndex(kind);
        f->BtypClick();
        if (kind == 2) {
            // The average of one vehicle over all its records.
            f->Fein->setChecked(true);
            f->FeinClick();
            f->Fahrbox->setItemIndex(0);
            f->FahrboxChange();
            f->dbvb->setChecked(true);
            f->von->setDate({2000, 1, 1});
            f->bis->setDate(QDate::currentDate().addYears(1));
        }
    };
}

// One report of the suite: its trace name, the program it needs, how it is asked for, and the item
// names allowed to be cut.
struct ReportCase
{
    const char *name;
    Program program;
    std::function<void(const DemoProgram &)> run;
    // Items printed on one line in a column of their own: cut at their width when longer.
    QSet<QString> mayCut;
};

// Cases of one program stand together so the loop starts each program only once; they run in this
// order.
const ReportCase Cases[] = {
    {"customer statement", Program::Kontira, [](const DemoProgram &d) { kontiraReport(d, 0, 0); }, {}},
    {"customer statement, extended", Program::Kontira, [](const DemoProgram &d) { kontiraReport(d, 0, 1); }, {}},
    {"contractor statement", Program::Kontira, [](const DemoProgram &d) { kontiraReport(d, 1, 0); }, {}},
    {"contractor statement, extended", Program::Kontira, [](const DemoProgram &d) { kontiraReport(d, 1, 1); }, {}},
    {"profit report", Program::Kontira, [](const DemoProgram &d) { kontiraReport(d, 2, 0); }, {"Kunde", "Unternehmer"}},
    {"daily report", Program::Trassel, trasselDailyReports, {"Terminal"}},
    {"monthly count", Program::Trassel, [](const DemoProgram &d) { trasselCount(d, false); }, {}},
    {"monthly count, details", Program::Trassel, [](const DemoProgram &d) { trasselCount(d, true); }, {}},
    {"daily consumption", Program::Velmora,
        [](const DemoProgram &) { velmoraReport("BerichtVerbrauch1", "FFilterVB", consumption(0)); }, {}},
    {"monthly consumption", Program::Velmora,
        [](const DemoProgram &) { velmoraReport("BerichtVerbrauch1", "FFilterVB", consumption(1)); }, {}},
    {"average consumption", Program::Velmora,
        [](const DemoProgram &) { velmoraReport("BerichtVerbrauch1", "FFilterVB", consumption(2)); }, {}},
    {"repair invoices", Program::Velmora,
        [](const DemoProgram &) {
            // The filter is reached through the global FFilterREP rather than the dialog passed
            // in; invoices and list click dball and Falle, the sums only dball.
            velmoraReport("BerichtReparaturen1", "FFilterREP", [](QDialog *) {
                click(velmora::FFilterREP->dball);
                click(velmora::FFilterREP->Falle);
            });
        },
        {}},
    {"repair list", Program::Velmora,
        [](const DemoProgram &) {
            velmoraReport("BerichtReparaturbersicht1", "FFilterREP", [](QDialog *) {
                click(velmora::FFilterREP->dball);
                click(velmora::FFilterREP->Falle);
            });
        },
        {}},
    {"repair sums", Program::Velmora,
        [](const DemoProgram &) {
            velmoraReport(
                "BerichtReparaturSummen1", "FFilterREP2", [](QDialog *) { click(velmora::FFilterREP2->dball); });
        },
        {}},
    {"parts by category", Program::Velmora,
        [](const DemoProgram &) { velmoraReport("EinzelteilenachKategorien2", "FFilterEteilkat", {}); }, {}},
};

} // namespace

TEST(ReportPages, EveryReportOfTheSuiteOnItsDemoData)
{
    // The PDF printer service and the callback preview host are installed for the whole test and
    // removed at its end, after the last program is freed.
    QTemporaryDir out;
    PdfPrinterService printers(out.filePath("print.pdf"), {"Drucker A"});
    setPrinterService(&printers);
    CallbackPreviewHost host;
    setPreviewHost(&host);
    struct Previewed
    {
        PageList pages;
        PageSetup setup;
    };
    QList<Previewed> previewed;
    // Each preview is recorded with a copy of its pages and its report's page setup; one case may
    // preview several times, as the daily report clicks once per tab.
    host.onPreview = [&](ReportPrinter &printer) {
        ASSERT_TRUE(printer.report());
        previewed.append({printer.Pages(), printer.report()->Page()});
    };

    std::unique_ptr<DemoProgram> demo;
    std::optional<Program> running;
    for (const ReportCase &c : Cases) {
        SCOPED_TRACE(c.name);
        // A program is restarted only when the case needs a different one; the old one is
        // destroyed before the new one is built, so its teardown runs first.
        if (running != c.program) {
            demo.reset();
            demo = std::make_unique<DemoProgram>(c.program);
            running = c.program;
            // An ASSERT here stops the whole test when a program fails to start.
            ASSERT_TRUE(demo->started());
        }
        // Cleared per case so only this case's previews are checked.
        previewed.clear();
        c.run(*demo);
        // The preview's one-time notice of a printer never chosen is no fault of the layout.
        QStringList messages = testsupport::messages().texts();
        messages.removeAll(QStringLiteral("Fehler beim Holen der Daten für 'PrinterIndex'"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        // Messages are cleared so the next case starts with none.
        testsupport::messages().clear();
        // A case that opens no preview fails.
        ASSERT_FALSE(previewed.isEmpty());
        for (const Previewed &p : previewed) {
            ASSERT_GT(p.pages.count(), 0);
            // Both bounds are mm from the paper's left edge: the left margin, and the paper width
            // minus the right margin. Example: 210 mm paper with a 10 mm right margin gives 200.
            const double right = p.pages.paperSize.width() - p.setup.rightMargin;
            const QStringList faults = reportpages::layoutFaults(p.pages, p.setup.leftMargin, right, c.mayCut);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
    }
    // The last program is freed before the preview host and printer service are cleared.
    demo.reset();
    setPreviewHost(nullptr);
    setPrinterService(nullptr);
}
