// The database bar chart over a vehicle's consumption records: bars from the dataset as its filter
// and master decide, and the chart printed as a picture on a report page into a PDF.
#include "platform/chart/dbchart.h"

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/report/printer.h"
#include "platform/report/render.h"

#include "support/seams.h"

#include <QBarSeries>
#include <QBarSet>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>

namespace platform::chart {
// Lets gtest print a Bar as "label: value" when a comparison of bar lists fails.
void PrintTo(const DBChart::Bar &bar, std::ostream *os)
{
    *os << bar.label.toStdString() << ": " << bar.value;
}
} // namespace platform::chart

using platform::chart::DBChart;
using Bars = QList<DBChart::Bar>;

namespace {

// Vehicle 1 has four records, two of them on 05.03. and one with a NULL quantity; vehicle 2 has
// one record; vehicle 3 has none.
const char *Schema =
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40), Aktiv BOOLEAN);"
    "CREATE TABLE Verbrauch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fid INTEGER, Datum DATE, Vtyp INTEGER,"
    "  Menge REAL);"
    "CREATE INDEX Verbrauch_FIDidx ON Verbrauch (Fid, Datum);"
    "INSERT INTO Fahrzeug (Fahrzeug, Aktiv) VALUES ('HH-ZB 101', 1), ('HH-ZB 102', 1), ('HH-ZB 103', 0);"
    "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge) VALUES"
    "  (1, '2007-03-07 00:00:00', 1, 120.5), (1, '2007-03-05 00:00:00', 1, 80),"
    "  (1, '2007-03-05 00:00:00', 2, 12), (1, '2007-03-09 00:00:00', 2, NULL),"
    "  (2, '2007-03-06 00:00:00', 1, 200);";

class Chart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is built with plain sqlite3 before the Connection opens it; a schema that fails
        // to run stops SetUp.
        const QString path = m_dir.filePath("zeb.db");
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        ASSERT_EQ(sqlite3_exec(db, Schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        m_conn.SetDatabaseName(path);
        m_conn.Open();

        fahrzeug = new platform::db::Table(&m_owner);
        fahrzeug->SetDatabase(&m_conn);
        // The table names are given as they stand; the tests expect them to open the Fahrzeug and
        // Verbrauch tables.
        fahrzeug->SetTableName("Fahrzeug.db");
        fahrzeugSource = new platform::db::DataSource(&m_owner);
        fahrzeugSource->SetDataSet(fahrzeug);
        verbrauch = new platform::db::Table(&m_owner);
        verbrauch->SetDatabase(&m_conn);
        verbrauch->SetTableName("Verbrauch.db");
        verbrauch->SetIndexName("FIDidx");
        // Verbrauch follows the current Fahrzeug row. Its index starts with Fid, which is matched
        // against the master's Id, so only that vehicle's records are shown.
        verbrauch->SetMasterSource(fahrzeugSource);
        verbrauch->SetMasterFields("Id");
        verbrauchSource = new platform::db::DataSource(&m_owner);
        verbrauchSource->SetDataSet(verbrauch);

        chart = std::make_unique<DBChart>();
        chart->setObjectName("dbchart1");
        chart->setTitle("Verbrauch");
        chart->setSeriesTitle("Menge");
        chart->setSeriesColor(Qt::red);
        chart->setLabelField("Datum");
        chart->setValueField("Menge");
        chart->setOrderField("Datum");
        // The chart is bound before the tables open, so it builds its bars from the open as the
        // tables are opened.
        chart->setDataSource(verbrauchSource);
        chart->resize(640, 400);
        // The master opens first, so the detail opens on the first vehicle's records.
        fahrzeug->Open();
        verbrauch->Open();
    }
    void TearDown() override
    {
        // The chart goes first, before the datasets it reads. The data sources are deleted later
        // with m_owner, and deleting the tables first removes them from m_owner's children.
        chart.reset();
        delete fahrzeug;
        delete verbrauch;
    }

    QTemporaryDir m_dir;
    platform::db::Connection m_conn;
    QObject m_owner;
    platform::db::Table *fahrzeug = nullptr;
    platform::db::DataSource *fahrzeugSource = nullptr;
    platform::db::Table *verbrauch = nullptr;
    platform::db::DataSource *verbrauchSource = nullptr;
    std::unique_ptr<DBChart> chart;
};

// Runs pdftotext -layout with output to stdout ("-") and waits up to 30 s. If the tool can't run,
// an empty string comes back and the text checks fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(Chart, BarsFollowTheDatasetItsFilterAndItsMaster)
{
    // Sorted by date; two records of one day give two bars; an empty quantity a bar of 0.
    const Bars all{{"05.03.2007", 80}, {"05.03.2007", 12}, {"07.03.2007", 120.5}, {"09.03.2007", 0}};
    // Vehicle 1 sorted by Datum: 05.03. gives 80 and 12 as two bars, then 07.03. gives 120.5, and
    // 09.03. has NULL and becomes 0.
    EXPECT_EQ(chart->Bars(), all);
    ASSERT_EQ(chart->chart()->series().size(), 1);
    auto *series = qobject_cast<QBarSeries *>(chart->chart()->series()[0]);
    ASSERT_TRUE(series && series->count() == 1);
    QBarSet *set = series->barSets()[0];
    EXPECT_EQ(set->count(), 4);
    EXPECT_EQ(set->color(), QColor(Qt::red));
    EXPECT_EQ(set->label(), "Menge");

    // A consumable chosen: the filter leaves its records only.
    verbrauch->SetFilter("VTyp = 2");
    verbrauch->SetFiltered(true);
    EXPECT_EQ(chart->Bars(), (Bars{{"05.03.2007", 12}, {"09.03.2007", 0}}));
    EXPECT_EQ(set->count(), 2);

    // Another vehicle: its records, the same consumable.
    fahrzeug->Next();
    // Vehicle 2's only record has Vtyp 1, so with the filter still on, no bar remains.
    EXPECT_EQ(chart->Bars(), Bars{});
    verbrauch->SetFiltered(false);
    EXPECT_EQ(chart->Bars(), (Bars{{"06.03.2007", 200}}));
    // Moving within the records changes nothing; a vehicle without records gives an empty chart.
    verbrauch->Last();
    EXPECT_EQ(chart->Bars(), (Bars{{"06.03.2007", 200}}));
    fahrzeug->Next();
    EXPECT_TRUE(chart->Bars().isEmpty());
    EXPECT_EQ(chart->Title(), "Verbrauch");
    // With the detail table closed, the chart shows no bars.
    verbrauch->Close();
    EXPECT_TRUE(chart->Bars().isEmpty());
}

TEST_F(Chart, UnknownFieldShowsTheErrorAndAnEmptyChart)
{
    chart->setValueField("Liter");
    // An unknown value field makes RefreshData throw and leaves no bars.
    EXPECT_ANY_THROW(chart->RefreshData());
    EXPECT_TRUE(chart->Bars().isEmpty());
    // When the dataset changes, the error shows through the error display and the window goes on.
    fahrzeug->Next();
    EXPECT_EQ(testsupport::messages().count(), 1);
    testsupport::messages().clear();
    chart->setValueField("Menge");
    chart->RefreshData();
    EXPECT_EQ(chart->Bars(), (Bars{{"06.03.2007", 200}}));
}

TEST_F(Chart, LegendAndDrawing)
{
    chart->setLegendVisible(false);
    EXPECT_FALSE(chart->LegendVisible());
    chart->setLegendVisible(true);
    EXPECT_TRUE(chart->LegendVisible());

    // Drawn into an image: the red bars are there.
    QImage image(800, 500, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        chart->Draw(p, QRectF(0, 0, 800, 500));
    }
    int red = 0;
    // Every second pixel in both directions is checked; a pixel counts as red when its red channel
    // is above 200 and green and blue are below 60.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
        }
    EXPECT_GT(red, 500);
}

TEST_F(Chart, PrintedAsAPictureOnALandscapePageThroughThePrinterService)
{
    platform::report::PdfPrinterService printers(m_dir.filePath("grafik.pdf"), {"Drucker A"});
    platform::report::setPrinterService(&printers);
    // Printing goes through the installed printer service as one job of one page.
    chart->Print();
    ASSERT_EQ(printers.jobs().size(), 1);
    EXPECT_EQ(printers.jobs()[0].pagesPrinted, 1);
    const QString text = pdfText(printers.pdfPath());
    EXPECT_TRUE(text.contains("Verbrauch")) << text.toStdString();
    EXPECT_TRUE(text.contains("07.03.2007")) << text.toStdString();

    QProcess info;
    info.start("pdfinfo", {printers.pdfPath()});
    info.waitForFinished(30000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // 842 x 595 points is an A4 page in landscape.
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+842 x 595"))) << out.toStdString();

    // In a report of one's own: a picture item in the page list.
    platform::report::Report report;
    auto *band = new platform::report::Band(&report, platform::report::BandType::Title, "TitleBand1", 120);
    // Inside a report, the item is placed at the given rect shifted by 10 in x and y, as the
    // expected rect (10, 20, 180, 100) shows.
    chart->addToBand(band, "Grafik", QRectF(0, 10, 180, 100));
    report.Prepare();
    const auto &items = report.Pages().pages[0].items;
    auto it = std::find_if(items.begin(), items.end(), [](const auto &i) { return i.name == "Grafik"; });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->kind, platform::report::PageItem::Kind::Picture);
    EXPECT_EQ(it->rect, QRectF(10, 20, 180, 100));
    EXPECT_FALSE(it->picture.isNull());
}

TEST_F(Chart, AVehicleWithoutRecordsGivesAnEmptyChartWithOneAxisAndGermanValues)
{
    fahrzeug->Next();
    ASSERT_EQ(chart->Bars(), (Bars{{"06.03.2007", 200}}));
    // The second Next reaches vehicle 3, which has no records.
    fahrzeug->Next();
    ASSERT_TRUE(chart->Bars().isEmpty());

    // Long horizontal lines across the plot: one per value of the y axis, no second x axis.
    QImage image(640, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        chart->Draw(p, QRectF(0, 0, 640, 400));
    }
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        // Each pixel row is scanned over 440 columns, x = 120 to 559. A row counts as part of a
        // line when more than 400 of those pixels are darker than lightness 240, and each run of
        // such rows is counted once.
        for (int x = 120; x < 560; ++x)
            dark += image.pixelColor(x, y).lightness() < 240;
        const bool line = dark > 400;
        lines += line && !inLine;
        inLine = line;
    }
    EXPECT_EQ(lines, 5) << "0, 0,25, 0,5, 0,75 and 1";

    platform::report::PdfPrinterService printers(m_dir.filePath("leer.pdf"), {"Drucker A"});
    platform::report::setPrinterService(&printers);
    chart->Print();
    const QString text = pdfText(printers.pdfPath());
    // No date label from the vehicle shown before is left on the printed page.
    EXPECT_FALSE(text.contains("2007")) << "no date of the vehicle before: " << text.toStdString();
    // The axis values of the empty chart print with German decimal commas.
    EXPECT_TRUE(text.contains("0,25") && text.contains("0,75")) << text.toStdString();
    EXPECT_FALSE(text.contains("0.25")) << text.toStdString();
}
