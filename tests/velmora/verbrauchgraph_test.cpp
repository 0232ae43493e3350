// The consumption chart: the bars of the chosen vehicle for all consumables or one, the vehicle
// list, re-reading records typed in the consumption window, and the landscape print.
#include "fixture.h"

#include "velmora/Verbrauch1.h"
#include "velmora/Verbrauchgraph.h"
#include "velmora/main.h"

#include "platform/chart/dbchart.h"
#include "platform/report/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"

#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velmoratest;
using platform::chart::DBChart;
using testsupport::click;
using testsupport::messages;
using velmora::FVerbrauchgraph;

namespace platform::chart {
// Google Test finds this overload by argument-dependent lookup in the bar's namespace and prints
// each bar as label=value in failure messages.
void PrintTo(const DBChart::Bar &bar, std::ostream *os)
{
    *os << bar.label.toStdString() << "=" << bar.value;
}
} // namespace platform::chart

namespace {

using Bars = QList<DBChart::Bar>;

// The helpers act on the chart window through the global FVerbrauchgraph, so they only work after
// openChart has succeeded in the same test.
class Verbrauchgraph : public VelmoraTest
{
protected:
    // Radlader (1): Diesel, oil and a consumable whose name holds a quote, two records on
    // 05.03.2006, typed out of date order. Bagger 210 (4): Diesel and the quoted one.
    // Bagger 320 (2, inactive): one oil record.
    void SetUp() override
    {
        // The records are inserted before start(), so they are in the database whatever the
        // program reads while starting.
        VelmoraTest::SetUp();
        // The doubled quote is SQL's escape for one quote, so type 7's stored name is
        // Hydraulik'öl; the consumption rows are inserted out of date order so the chart's
        // ordering can be checked.
        exec("INSERT INTO Typ (Id, Verbrauch) VALUES (7, 'Hydraulik''öl');"
             "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std) VALUES"
             " (1, '2006-03-05 00:00:00', 1, 60, 10),"
             " (1, '2006-02-01 00:00:00', 1, 10, 2),"
             " (1, '2006-03-05 00:00:00', 4, 2, 0),"
             " (1, '2006-03-01 00:00:00', 7, 5, 0),"
             " (4, '2006-05-02 00:00:00', 7, 3, 0),"
             " (4, '2006-05-01 00:00:00', 1, 40, 8),"
             " (2, '2006-04-01 00:00:00', 4, 1, 0)");
        start();
    }

    // A failed ASSERT in a void helper returns only from the helper, so callers go on with a null
    // window after a failure here.
    void openChart()
    {
        ASSERT_TRUE(click(velmora::FMain, "GrafikVerbrauch1"));
        ASSERT_TRUE(FVerbrauchgraph);
    }
    // Picks a consumable as the user does.
    static void choose(const QString &name)
    {
        velmora::TFVerbrauchgraph *w = FVerbrauchgraph;
        // findText gives -1 for a name not in the box, which the assertion reports together with
        // the name.
        const int i = w->Box->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        w->Box->setItemIndex(i);
        // OnChange is emitted after the index is set, so the chart redraws as it would after a
        // pick in the box.
        emit w->Box->OnChange();
    }
    // Clicks a vehicle's row in the list.
    static void clickVehicle(const QString &name)
    {
        platform::ui::DBGrid *grid = FVerbrauchgraph->DBGrid1;
        QAbstractItemModel *model = grid->model();
        // Searches column 0 by its shown text and clicks the first matching cell's centre in the
        // viewport, so the row change goes through the grid's own mouse handling.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (model->data(index).toString() == name) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                return;
            }
        }
        FAIL() << "no row " << name.toStdString();
    }
    static Bars bars() { return FVerbrauchgraph->dbchart1->Bars(); }
};

} // namespace

TEST_F(Verbrauchgraph, BarsOfTheVehicleForAllConsumablesOrOneKeptAcrossVehicles)
{
    openChart();
    velmora::TFVerbrauchgraph *w = FVerbrauchgraph;
    EXPECT_EQ(w->windowTitle(), "Grafische Auswertung Treibstoffe");
    EXPECT_FALSE(w->mdiWindow()->isMaximized());
    EXPECT_EQ(w->dbchart1->Title(), "Verbrauch");
    EXPECT_EQ(w->dbchart1->SeriesTitle(), "Menge");
    EXPECT_EQ(w->dbchart1->SeriesColor(), QColor(Qt::red));
    // The named entries follow alphabetical order, not id order: Diesel 1, Hydraulik'öl 7, Öl 4
    // (matching the ids below, which have no entry for the all-consumables item).
    EXPECT_EQ(w->Box->Items(), (QStringList{"(alle Betriebsstoffe)", "Diesel", "Hydraulik'öl", "Öl"}));
    EXPECT_EQ(w->BoxIds, (QList<int>{1, 7, 4}));
    EXPECT_EQ(w->Box->ItemIndex(), 0);
    // The first vehicle shown is Fid 1, whose four records SetUp wrote.
    EXPECT_EQ(w->Fahrzeug->FieldByName("Fahrzeug")->AsString(), "Radlader L 120");

    // By date; the two records of 05.03.2006 are two bars.
    EXPECT_EQ(bars(), (Bars{{"01.02.2006", 10}, {"01.03.2006", 5}, {"05.03.2006", 60}, {"05.03.2006", 2}}));

    // The quote in the name takes no part in the filter.
    choose("Hydraulik'öl");
    // Only Radlader's type 7 row remains: 01.03.2006 with 5.
    EXPECT_EQ(bars(), (Bars{{"01.03.2006", 5}}));
    clickVehicle("Bagger 210");
    EXPECT_EQ(w->Fahrzeug->FieldByName("Id")->AsInteger(), 4);
    // The consumable choice survives the vehicle change: Bagger 210's type 7 row is 02.05.2006
    // with 3.
    EXPECT_EQ(bars(), (Bars{{"02.05.2006", 3}}));
    choose("Öl");
    // Bagger 210 has no Öl record: the chart is empty but keeps its title.
    EXPECT_TRUE(bars().isEmpty());
    EXPECT_EQ(w->dbchart1->Title(), "Verbrauch");
    choose("(alle Betriebsstoffe)");
    // Both of Bagger 210's records, in date order although they were inserted in reverse.
    EXPECT_EQ(bars(), (Bars{{"01.05.2006", 40}, {"02.05.2006", 3}}));
    choose("Diesel");
    clickVehicle("Radlader L 120");
    // Diesel was picked before changing back, so only Radlader's Diesel rows 10 and 60 show.
    EXPECT_EQ(bars(), (Bars{{"01.02.2006", 10}, {"05.03.2006", 60}}));
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}

TEST_F(Verbrauchgraph, ActiveVehiclesBoxAndAFreshStartAfterClosing)
{
    openChart();
    velmora::TFVerbrauchgraph *w = FVerbrauchgraph;
    EXPECT_TRUE(w->aktivbox->Checked());
    // With the box checked, two vehicles are listed; unchecked, all four are, including the
    // inactive Bagger 320 (Fid 2).
    EXPECT_EQ(w->Fahrzeug->RecordCount(), 2);
    choose("Öl");
    w->aktivbox->setChecked(false);
    EXPECT_EQ(w->Fahrzeug->RecordCount(), 4);
    // The current vehicle stays, and so do its bars.
    EXPECT_EQ(w->Fahrzeug->FieldByName("Id")->AsInteger(), 1);
    // Radlader's only Öl record is 05.03.2006 with 2.
    EXPECT_EQ(bars(), (Bars{{"05.03.2006", 2}}));
    clickVehicle("Bagger 320");
    // Bagger 320 can only be clicked while inactive vehicles are listed; its Öl record is
    // 01.04.2006 with 1.
    EXPECT_EQ(bars(), (Bars{{"01.04.2006", 1}}));
    w->aktivbox->setChecked(true);
    EXPECT_EQ(w->Fahrzeug->RecordCount(), 2);

    // Opened again: the window in front, then after closing a new one as it first was.
    ASSERT_TRUE(click(velmora::FMain, "ToolButton5"));
    // The second open brings the existing window forward instead of making a new one.
    EXPECT_EQ(FVerbrauchgraph, w);
    w->Close();
    // Deletion on close may be deferred, so deferred deletions are processed before the global is
    // checked for null.
    flushDeletes();
    EXPECT_FALSE(FVerbrauchgraph);
    openChart();
    EXPECT_EQ(FVerbrauchgraph->Box->ItemIndex(), 0);
    EXPECT_TRUE(FVerbrauchgraph->aktivbox->Checked());
    // The new window is back on all consumables of Radlader: four bars.
    EXPECT_EQ(bars().size(), 4);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}

TEST_F(Verbrauchgraph, RecordTypedInTheConsumptionWindowShowsAfterRedrawing)
{
    openChart();
    choose("Diesel");
    ASSERT_TRUE(click(velmora::FMain, "Verbrauch1"));
    ASSERT_TRUE(velmora::FVerbrauch);
    velmora::TFVerbrauch *records = velmora::FVerbrauch;
    // The consumption window opens on vehicle 1, the one the chart shows, so the new record
    // belongs to Radlader.
    ASSERT_EQ(records->Fahrzeug->FieldByName("Id")->AsInteger(), 1);
    records->Verbrauch->Insert();
    records->VerbrauchDatum->SetAsString("20.02.2006");
    records->VerbrauchVtyp->SetAsInteger(1);
    records->VerbrauchMenge->SetAsFloat(25);
    records->Verbrauch->Post();

    // ToolButton1 re-reads the records: the Diesel bar 20.02.2006 with 25 falls between 01.02 and
    // 05.03.
    ASSERT_TRUE(click(FVerbrauchgraph, "ToolButton1"));
    EXPECT_EQ(bars(), (Bars{{"01.02.2006", 10}, {"20.02.2006", 25}, {"05.03.2006", 60}}));
    // A click on a vehicle reads anew too.
    exec("INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge) VALUES (1, '2006-01-01 00:00:00', 1, 7)");
    clickVehicle("Radlader L 120");
    // Three Diesel bars plus the new one; being the earliest, 01.01.2006 with 7 comes first.
    EXPECT_EQ(bars().size(), 4);
    EXPECT_EQ(bars().front(), (DBChart::Bar{"01.01.2006", 7}));
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}

TEST_F(Verbrauchgraph, PrintsOneLandscapePageOnTheDefaultPrinterWithoutSetUp)
{
    QTemporaryDir out;
    // The service writes print jobs into a PDF in the temporary directory and offers two printer
    // names; it is installed before the chart opens.
    platform::report::PdfPrinterService printers(out.filePath("grafik.pdf"), {"Drucker A", "Drucker B"});
    platform::report::setPrinterService(&printers);
    openChart();
    // No printer set-up: a dialog would fail the test.
    ASSERT_TRUE(click(FVerbrauchgraph, "ToolButton2"));
    ASSERT_EQ(printers.jobs().size(), 1);
    // An empty printer name means the job went to the default printer, without either offered name
    // being picked.
    EXPECT_EQ(printers.jobs()[0].printerName, "");
    EXPECT_EQ(printers.jobs()[0].pagesPrinted, 1);

    QProcess info;
    // pdfinfo and pdftotext must be on the PATH; each gets 30 seconds.
    info.start("pdfinfo", {printers.pdfPath()});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out1 = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out1.contains(QRegularExpression("Pages:\\s+1\\n"))) << out1.toStdString();
    // 842 x 595 points is A4 in landscape.
    EXPECT_TRUE(out1.contains(QRegularExpression("Page size:\\s+842 x 595"))) << out1.toStdString();
    QProcess text;
    text.start("pdftotext", {printers.pdfPath(), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Verbrauch")) << printed.toStdString();
    // The date comes from Radlader's bars with all consumables chosen.
    EXPECT_TRUE(printed.contains("05.03.2006")) << printed.toStdString();
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}

TEST_F(Verbrauchgraph, MissingTableReportedAndTheWindowOpensEmpty)
{
    // Without the table the chart's read fails at opening.
    exec("DROP TABLE Verbrauch");
    openChart();
    // Exactly one message reports the failure, and the window still shows.
    EXPECT_EQ(messages().count(), 1);
    EXPECT_TRUE(FVerbrauchgraph->isVisible());
    EXPECT_TRUE(bars().isEmpty());
    EXPECT_EQ(FVerbrauchgraph->dbchart1->Title(), "Verbrauch");
    // Redrawing an empty chart stays quiet.
    messages().clear();
    ASSERT_TRUE(click(FVerbrauchgraph, "ToolButton1"));
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}
