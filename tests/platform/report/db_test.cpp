// Reports over the suite's own datasets: a master table with a linked detail table in SQLite.
#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform::report;

namespace {

// Three vehicles, of which Stapler is inactive, and three consumption rows: two for vehicle 1 and
// one for vehicle 3, two of them with a NULL price. Bagger has none.
const char *const Fleet = R"(
CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40), Aktiv BOOLEAN);
CREATE TABLE Verbrauch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fid INTEGER, Datum DATE, Menge REAL,
                        Preis CURRENCY);
INSERT INTO Fahrzeug (Fahrzeug, Aktiv) VALUES ('LKW 1', 1), ('Bagger', 1), ('Stapler', 0);
INSERT INTO Verbrauch (Fid, Datum, Menge, Preis) VALUES
  (1, '2006-03-05 00:00:00', 60, 1.0), (3, '2006-03-06 00:00:00', 5, NULL),
  (1, '2006-03-20 00:00:00', 30, NULL);
)";

// Builds a fresh SQLite file per test and opens a vehicle master table and a consumption detail
// table linked to it, so the detail shows only the current vehicle's rows. Members are destroyed
// in reverse order: the tables go before the connection, and the temporary directory, with the
// file, goes last.
struct FleetDb
{
    QTemporaryDir dir;
    platform::db::Connection conn;
    platform::db::Table master;
    platform::db::DataSource masterDS;
    platform::db::Table detail;

    FleetDb()
    {
        const QString path = dir.filePath("fleet.db");
        sqlite3 *db = nullptr;
        // The schema is written through the plain SQLite API, and the handle is closed before the
        // connection opens the same file.
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, Fleet, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        conn.SetDatabaseName(path);
        conn.Open();
        master.setObjectName("MasterTable");
        master.SetDatabase(&conn);
        // The names carry a file suffix (.db, .DB) and still address the Fahrzeug and Verbrauch
        // tables.
        master.SetTableName("Fahrzeug.db");
        masterDS.SetDataSet(&master);
        detail.setObjectName("DetailTable");
        detail.SetDatabase(&conn);
        detail.SetTableName("Verbrauch.DB");
        // The detail is ordered by Fid and follows the master through masterDS, matching Fid to
        // the master's Id.
        detail.SetIndexFieldNames("Fid");
        detail.SetMasterSource(&masterDS);
        detail.SetMasterFields("Id");
        master.Open();
        detail.Open();
    }
};

// A report over the vehicles: its detail band prints each vehicle's name.
Band *vehicleBand(Report &bericht, FleetDb &db)
{
    // Sets the report's dataset to the vehicles and adds an 8 mm detail band whose one DB text
    // shows each vehicle's name; the caller adds its other bands.
    bericht.setDataSet(&db.master);
    auto *band = new Band(&bericht, BandType::Detail, "DetailBand1", 8);
    new DBText(band, "Fahrzeug", &db.master, "Fahrzeug");
    return band;
}

} // namespace

TEST(ReportOverDatabase, SubDetailFollowsItsMasterTable)
{
    FleetDb db;
    Report bericht;
    auto *band = vehicleBand(bericht, db);
    // The sub-detail prints once for each consumption row of the current vehicle, right after that
    // vehicle's detail band.
    auto *sub = new Band(&bericht, BandType::SubDetail, "QRSubDetail1", 5);
    sub->setDataSet(&db.detail);
    new DBText(sub, "Datum", &db.detail, "Datum");
    auto *menge = new DBText(sub, "Menge", &db.detail, "Menge");
    menge->setMask("## L");
    new DBText(sub, "Preis", &db.detail, "Preis");
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 5);
    // detailtable names the detail table's object name, matched without case; the sum collects
    // Menge over every detail row printed: 60 + 30 + 5 = 95.
    auto *sum = new Expr(summary, "Gesamtmenge", "sum(detailtable.MENGE)");
    sum->setMask("## L");
    new Expr(summary, "Anzahl", "sum(1)");

    bericht.Prepare();
    const PageList &pages = bericht.Pages();
    ASSERT_EQ(pages.count(), 1);
    // LKW 1 has two rows and Bagger none, so Bagger's detail band is followed directly by
    // Stapler's, which has one.
    EXPECT_EQ(pages.pages[0].bandNames(),
              (QStringList{"DetailBand1", "QRSubDetail1", "QRSubDetail1", "DetailBand1", "DetailBand1",
                           "QRSubDetail1", "SummaryBand1"}));
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), (QStringList{"LKW 1", "Bagger", "Stapler"}));
    EXPECT_EQ(pages.textsOfItem("Datum"), (QStringList{"05.03.2006", "20.03.2006", "06.03.2006"}));
    EXPECT_EQ(pages.textsOfItem("Menge"), (QStringList{"60 L", "30 L", "5 L"}));
    EXPECT_EQ(pages.textsOfItem("Preis"), (QStringList{"1,00 €", "", ""}));
    EXPECT_EQ(pages.textsOfItem("Gesamtmenge"), QStringList{"95 L"});
    EXPECT_EQ(pages.textsOfItem("Anzahl"), QStringList{"3"}); // records of the report's own dataset

    // A filter set between runs narrows the next run.
    db.master.SetFilter("aktiv");
    // Filtering the master to active vehicles drops Stapler, so its 5 L is no longer summed: 60 +
    // 30 = 90.
    db.master.SetFiltered(true);
    bericht.Prepare();
    EXPECT_EQ(bericht.Pages().textsOfItem("Fahrzeug"), (QStringList{"LKW 1", "Bagger"}));
    EXPECT_EQ(bericht.Pages().textsOfItem("Gesamtmenge"), QStringList{"90 L"});
}

// A detail table linked to the report's dataset only through the database layer (no
// sub-detail band): code before each band walks it and must see the current master's rows.
TEST(ReportOverDatabase, LinkedDetailFollowsWhenCodeWalksIt)
{
    FleetDb db;
    Report bericht;
    auto *band = vehicleBand(bericht, db);
    auto *menge = new Label(band, "lmenge", "Betrag");
    // Runs before each detail band. The detail table already follows the current vehicle, so the
    // loop sums 60 + 30 for LKW 1, nothing for Bagger and 5 for Stapler.
    band->BeforePrint = [&](Band *, bool &) {
        double sum = 0;
        for (db.detail.First(); !db.detail.Eof(); db.detail.Next())
            sum += db.detail.FieldByName("Menge")->AsFloat();
        menge->setCaption(QString::number(sum));
    };

    bericht.Prepare();
    EXPECT_EQ(bericht.Pages().textsOfItem("lmenge"), (QStringList{"90", "0", "5"}));
}

// Group footers over a table read their group's last record, the last group's too.
TEST(ReportOverDatabase, GroupFootersReadTheLastRecordOfTheirGroup)
{
    // A third table on the same connection, read on its own and ordered by Fid, serves as the
    // report's dataset.
    FleetDb db;
    platform::db::Table records;
    records.setObjectName("Verbrauch");
    records.SetDatabase(&db.conn);
    records.SetTableName("Verbrauch");
    records.SetIndexFieldNames("Fid");
    records.Open();
    Report bericht;
    bericht.setDataSet(&records);
    auto *group = new Band(&bericht, BandType::GroupHeader, "QRGroup1", 5);
    group->setExpression("Fid");
    new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    auto *footer = new Band(&bericht, BandType::GroupFooter, "footer", 5);
    group->setFooterBand(footer);
    new DBText(footer, "Datum", &records, "Datum");
    // Text and numbers concatenate into text. Resetting after print restarts the sum after each
    // footer, so the second group shows 5, not 95.
    auto *sum = new Expr(footer, "Menge", "'Fahrzeug ' + Fid + ': ' + sum(Menge)");
    sum->setResetAfterPrint(true);

    bericht.Prepare();
    // The footer for Fid 1 shows the date of its last row, 20.03; the one for Fid 3 shows its only
    // row.
    EXPECT_EQ(bericht.Pages().textsOfItem("Datum"), (QStringList{"20.03.2006", "06.03.2006"}));
    EXPECT_EQ(bericht.Pages().textsOfItem("Menge"), (QStringList{"Fahrzeug 1: 90", "Fahrzeug 3: 5"}));
    // The run leaves the table past its last record.
    EXPECT_TRUE(records.Eof());
}

// The report's own before-print event may filter its dataset: only the rows that pass print and
// count; the filter stays after the run.
TEST(ReportOverDatabase, ReportBeforePrintFiltersItsDataset)
{
    FleetDb db;
    // Detaching the master and reopening reads the detail on its own, not through the master link.
    db.detail.SetMasterSource(nullptr);
    db.detail.Close();
    db.detail.Open();
    Report bericht;
    bericht.setDataSet(&db.detail);
    auto *band = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    new DBText(band, "Datum", &db.detail, "Datum");
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 5);
    new Expr(summary, "sumPreis", "sum(Preis) + sum(Menge)");
    // Set in the report's own BeforePrint, the filter lets only Fid 1's two rows print and count:
    // prices 1 + NULL and amounts 60 + 30 give 91.
    bericht.BeforePrint = [&](Report *, bool &) {
        db.detail.SetFilter("Fid = 1");
        db.detail.SetFiltered(true);
    };
    bericht.Prepare();
    EXPECT_EQ(bericht.Pages().textsOfItem("Datum"), (QStringList{"05.03.2006", "20.03.2006"}));
    EXPECT_EQ(bericht.Pages().textsOfItem("sumPreis"), QStringList{"91"}); // an empty price adds nothing
    EXPECT_TRUE(db.detail.Filtered());
}
