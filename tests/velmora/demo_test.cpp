/*
 * Runs the program on a copy of the built demo folder. In-process it checks the vehicles, an
 * update script, the three consumption reports through a preview host, and the chart. It also
 * launches the built executable as a separate process to see that it keeps running.
 */
#include "fixture.h"

#include "velmora/Daten.h"
#include "velmora/Fahrzeug.h"
#include "velmora/FilterVB.h"
#include "velmora/Verbrauchgraph.h"
#include "velmora/main.h"

#include "platform/chart/dbchart.h"
#include "platform/report/preview.h"
#include "platform/ui/controls.h"

#include "platform/sys/textfile.h"
#include "platform/ui/dbgrid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace velmoratest;
using testsupport::click;
using testsupport::messages;
using testsupport::modals;

namespace {

// Copies the built demo folder (without the executable unless asked) into the test's folder.
void copyDemo(const QString &to, bool withProgram)
{
    const QString from = QStringLiteral(VELMORA_RUN_DIR "/");
    QStringList files = {"daten/zeb.db", "update.txt"};
    if (withProgram)
        files << "velmora";
    QDir().mkpath(to + "daten");
    for (const QString &f : files) {
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first. A
        // failing ASSERT ends only this helper, and the calling test goes on.
        QFile::remove(to + f);
        ASSERT_TRUE(QFile::copy(from + f, to + f)) << (from + f).toStdString();
    }
}

} // namespace

TEST_F(VelmoraTest, DemoFolderStartsWithItsVehicles)
{
    copyDemo(m_dir->path(), false);
    // The run directory is expected to hold no velmora.ini.
    EXPECT_FALSE(QFile::exists(QStringLiteral(VELMORA_RUN_DIR "/velmora.ini")));
    start();
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
    EXPECT_TRUE(velmora::FMain->isVisible());
    click(velmora::FMain, "Fahrzeuge1");
    ASSERT_TRUE(velmora::FFahrzeug);
    // The demo database holds six vehicles, against the four of the fixture's database.
    EXPECT_EQ(velmora::FFahrzeug->DBGrid1->model()->rowCount(), 6);
    EXPECT_EQ(velmora::Data->FahrzeugFahrzeug->AsString(), "Radlader L 120");
    // update.txt holds one statement that the engine takes.
    velmora::Data->Datenbank->ExecSQL(platform::sys::readTextFile(m_dir->file("update.txt")));
}

TEST_F(VelmoraTest, DemoFolderPreviewsTheConsumptionReportsAndOpensTheChart)
{
    copyDemo(m_dir->path(), false);
    platform::report::CallbackPreviewHost host;
    platform::report::setPreviewHost(&host);
    int pages = 0;
    // The callback records the page count of the last previewed report. pages is reset before each
    // run, so a report that never reaches the host leaves 0.
    host.onPreview = [&](platform::report::ReportPrinter &printer) { pages = printer.Pages().pages.size(); };
    start();
    // Daily, monthly and average, each from the menu with the dialog's first choices.
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        pages = 0;
        // The filter dialog is answered by ticking dball, choosing report type 0, 1 or 2 in Btyp
        // and pressing Button1.
        modals().expect(testsupport::ModalDouble::press("Button1",
                                                        [type](QDialog *d) {
                                                            auto *dialog = static_cast<velmora::TFFilterVB *>(d);
                                                            dialog->dball->setChecked(true);
                                                            dialog->Btyp->setItemIndex(type);
                                                        }),
                        "FFilterVB");
        ASSERT_TRUE(click(velmora::FMain, "BerichtVerbrauch1"));
        // runs counts the previews since the host was set, so after type n it equals n + 1.
        EXPECT_EQ(host.runs, type + 1);
        EXPECT_GE(pages, 1);
    }
    click(velmora::FMain, "GrafikVerbrauch1");
    ASSERT_TRUE(velmora::FVerbrauchgraph);
    EXPECT_FALSE(velmora::FVerbrauchgraph->dbchart1->Bars().isEmpty());
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
    // The host is a local variable, so the global pointer is cleared before the host goes out of
    // scope.
    platform::report::setPreviewHost(nullptr);
}

TEST_F(VelmoraTest, BuiltProgramStaysUpInACopyOfTheDemoFolder)
{
    copyDemo(m_dir->path(), true);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_dir->path());
    program.start(m_dir->file("velmora"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // If the program is still running after 1.5 seconds, it did not exit at start. Otherwise its
    // standard error is shown.
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    // waitForFinished after kill waits for the process to end before QProcess is destroyed.
    program.kill();
    program.waitForFinished(10000);
}
