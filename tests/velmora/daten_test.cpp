/*
 * Tests the data module and the calculations it offers on the fixture's database: the MwstFaktor
 * switch, the calculated fields of consumption and repair queries, the vehicle table with its type
 * lookup, the cutting of text to field length, and how start-up reports a database that is
 * unusable or missing. Most tests call start() first. Tests that need extra rows add them with
 * exec() before start(), so the started program reads them.
 */
#include "fixture.h"
#include "support/emptydb.h"
#include "support/readonlylogdb.h"

#include "velmora/Daten.h"
#include "velmora/main.h"

#include "platform/db/query.h"

#include <QDir>
#include <QFile>

using namespace velmoratest;
using testsupport::messages;
using velmora::Data;
using velmora::FMain;

TEST_F(VelmoraTest, MwstFaktorChangesAtTheFirstMomentOf2007)
{
    start();
    struct Case
    {
        QDateTime at;
        double factor;
    };
    // The switch lies between the last millisecond of 2006-12-31 and midnight of 2007-01-01. An
    // invalid QDateTime falls on the 1.16 side, as does the brutto of a repair without a date
    // further down.
    const Case cases[] = {
        {QDateTime(QDate(2006, 12, 31), QTime(0, 0)), 1.16},
        {QDateTime(QDate(2006, 12, 31), QTime(23, 59)), 1.16},
        {QDateTime(QDate(2006, 12, 31), QTime(23, 59, 59, 999)), 1.16},
        {QDateTime(QDate(2007, 1, 1), QTime(0, 0)), 1.19},
        {QDateTime(QDate(2007, 1, 1), QTime(0, 0, 1)), 1.19},
        {QDateTime(QDate(2030, 5, 1), QTime(12, 0)), 1.19},
        {QDateTime(), 1.16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_DOUBLE_EQ(FMain->MwstFaktor(c.at), c.factor);
    }
}

TEST_F(VelmoraTest, CalculatedFieldsOfConsumptionAndInvoices)
{
    // Rows 2 to 4 each leave out hours or price in a different way, so that each null path of the
    // calculated fields is taken.
    exec(QStringLiteral(
        "INSERT INTO Verbrauch (Id, Fid, Datum, Vtyp, Menge, Std, Preis) VALUES"
        " (1, 1, '2007-01-02 00:00:00', 1, 50, 4, 1.1), (2, 1, NULL, 1, 50, 0, 0),"
        " (3, 1, NULL, 1, 50, NULL, NULL), (4, 1, NULL, 1, NULL, 8, 1.1), (5, 1, NULL, 1, 10, 3, 1.2346);"
        "INSERT INTO Reparaturen (Id, Fid, Datum, Betrag) VALUES"
        " (1, 1, '2006-06-15 00:00:00', 100), (2, 1, '2007-06-15 00:00:00', 100), (3, 1, NULL, 100),"
        " (4, 1, '2007-06-15 00:00:00', NULL), (5, 1, '2007-01-01 00:00:00', 33.33);"));
    start();

    platform::db::Query verbrauch;
    verbrauch.SetDatabaseName(QStringLiteral("zeb"));
    verbrauch.SQL().Add(QStringLiteral("select Id, Menge, Std, Preis from Verbrauch order by Id"));
    using namespace platform::db;
    verbrauch.AddField("Id", ftAutoInc);
    verbrauch.AddField("Menge", ftFloat);
    verbrauch.AddField("Std", ftFloat);
    verbrauch.AddField("Preis", ftCurrency);
    // The calculated fields and OnCalcFields are set up before Open(), which computes them for
    // each fetched record.
    velmora::AddVerbrauchstdField(verbrauch);
    velmora::AddGesamtpreisField(verbrauch);
    verbrauch.OnCalcFields = [](platform::db::DataSet &ds) {
        velmora::CalcVerbrauchstd(ds);
        velmora::CalcGesamtpreis(ds);
    };
    verbrauch.Open();
    // Display texts; "" is an empty field.
    const QStringList stunden = {"12,50", "", "", "0,00", "3,33"};
    const QStringList gesamt = {"55,00 €", "", "", "0,00 €", "12,35 €"};
    for (int i = 0; i < 5; ++i, verbrauch.Next()) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(verbrauch.FieldByName("verbrauchstd")->DisplayText(), stunden[i]);
        EXPECT_EQ(verbrauch.FieldByName("Gesamtpreis")->DisplayText(), gesamt[i]);
        // An empty display text has to mean a null field, not a zero that happens to format as
        // nothing.
        EXPECT_EQ(verbrauch.FieldByName("Gesamtpreis")->IsNull(), gesamt[i].isEmpty());
    }

    platform::db::Query rechnung;
    rechnung.SetDatabaseName(QStringLiteral("zeb"));
    rechnung.SQL().Add(QStringLiteral("select Id, Datum, Betrag from Reparaturen order by Id"));
    rechnung.AddField("Id", ftAutoInc);
    rechnung.AddField("Datum", ftDate);
    rechnung.AddField("Betrag", ftCurrency);
    velmora::AddBruttoField(rechnung);
    rechnung.OnCalcFields = [](platform::db::DataSet &ds) { velmora::CalcBrutto(ds); };
    rechnung.Open();
    // The values are 100 × 1.16 in 2006 and 100 × 1.19 in 2007. The null date takes 1.16 again and
    // a null Betrag gives 0. On the first day of 2007, 33.33 × 1.19 = 39.6627. Brutto is expected
    // non-null even for the null amount.
    const double brutto[] = {116.0, 119.0, 116.0, 0.0, 39.6627};
    for (double expected : brutto) {
        SCOPED_TRACE(rechnung.RecNo());
        EXPECT_FALSE(rechnung.FieldByName("brutto")->IsNull());
        EXPECT_DOUBLE_EQ(rechnung.FieldByName("brutto")->AsCurrency().toDouble(), expected);
        rechnung.Next();
    }
}

TEST_F(VelmoraTest, DataModuleOpensTheVehiclesWithTheirTypeNames)
{
    start();
    EXPECT_EQ(messages().count(), 0);
    ASSERT_TRUE(Data->Fahrzeug->Active());
    EXPECT_TRUE(Data->TypSQL->Active());
    // The database file is expected inside the daten folder of the test's directory.
    EXPECT_EQ(Data->Datenbank->DatabaseName(), m_dir->file("daten/zeb.db"));
    // All vehicles in the order of Id.
    EXPECT_EQ(Data->Fahrzeug->RecordCount(), 4);
    EXPECT_EQ(Data->FahrzeugFahrzeug->AsString(), "Radlader L 120");
    EXPECT_EQ(Data->Fahrzeugtypname->AsString(), "Radlader");
    // Two steps from the first record, in Id order, reach the third vehicle, which has neither a
    // type nor an Aktiv value.
    Data->Fahrzeug->Next();
    Data->Fahrzeug->Next();
    // No type: the lookup is empty.
    EXPECT_EQ(Data->Fahrzeugtypname->AsString(), "");
    EXPECT_TRUE(Data->FahrzeugAktiv->IsNull());
    EXPECT_EQ(Data->Fahrzeugtypname->DisplayLabel(), "Fahrzeugtyp");
}

TEST_F(VelmoraTest, TextIsCutToItsFieldAndEmptyTextStoredAsNull)
{
    start();
    Data->Fahrzeug->First();
    Data->Fahrzeug->Edit();
    // 40 and 45 characters exceed the columns, which keep 30 and 40. The empty string is to reach
    // the table as NULL rather than as ''.
    Data->FahrzeugHersteller->SetAsString(QString(40, u'M'));
    Data->FahrzeugFahrzeug->SetAsString(QString(45, u'F'));
    Data->FahrzeugBeschreibung->SetAsString(QString());
    Data->Fahrzeug->Post();
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Id = 1"), QString(30, u'M'));
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), QString(40, u'F'));
    EXPECT_EQ(count("select count(*) from Fahrzeug where Id = 1 and Beschreibung is null"), 1);
}

// A database that cannot be opened is announced once at start-up, however many datasets the
// start opens on it; the main window opens, and a window opened later reports it again.
TEST_F(VelmoraTest, UnusableDatabaseIsAnnouncedOnceAtStart)
{
    // Each run starts the program on the broken database and then tears it down with FreeForms, a
    // reset m_started and flushDeletes, so the next run starts from nothing.
    const auto startOn = [&](const char *what, const QString &announced) {
        SCOPED_TRACE(what);
        messages().clear();
        start();
        ASSERT_EQ(messages().count(), 1) << messages().texts().join(" | ").toStdString();
        EXPECT_TRUE(messages().last().text.contains(announced)) << messages().last().text.toStdString();
        EXPECT_TRUE(FMain->isVisible());
        EXPECT_FALSE(Data->Fahrzeug->Active());
        messages().clear();
        // Opening the vehicle window after start-up reports the error a second time and still adds
        // the window as an MDI child.
        EXPECT_TRUE(testsupport::click(FMain, "Fahrzeuge1"));
        EXPECT_EQ(messages().count(), 1);
        EXPECT_EQ(FMain->MDIChildCount(), 1);
        velmora::FreeForms();
        m_started = false;
        flushDeletes();
    };
    {
        // The read-only case runs only where ReadOnlyLogDatabase reports ready(). The object lives
        // only for that case's block.
        testsupport::ReadOnlyLogDatabase readOnly(m_db, m_dir->file("daten"));
        if (readOnly.ready())
            startOn("read-only in log mode", QStringLiteral("kann hier nur gelesen werden"));
    }
    ASSERT_TRUE(testsupport::makeEmptyFile(m_db));
    // The message for the zero-byte file carries the file's own path.
    startOn("zero bytes", QStringLiteral("Die Datei %1 ist keine Datenbank").arg(m_db));
    EXPECT_EQ(testsupport::changedEmptyFile(m_db), QString());
}

TEST_F(VelmoraTest, StartWithoutDatabaseShowsTheErrorAndOpensTheMainWindow)
{
    // The first pass removes only zeb.db. The second also removes the daten folder, so the file is
    // already gone and its whole directory is missing.
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "no zeb.db" : "no daten folder");
        QFile::remove(m_db);
        if (!folder)
            QDir(m_dir->file("daten")).removeRecursively();
        messages().clear();
        start();
        // Once, though the data module and three forms made at start-up each open a table;
        // start-up goes on.
        ASSERT_EQ(messages().count(), 1) << messages().texts().join('|').toStdString();
        for (const auto &m : messages().messages()) {
            EXPECT_EQ(m.icon, testsupport::MsgIcon::Error);
            EXPECT_TRUE(m.text.contains(m_dir->file("daten/zeb.db"))) << m.text.toStdString();
        }
        EXPECT_TRUE(FMain->isVisible());
        EXPECT_FALSE(Data->Fahrzeug->Active());
        // Neither start-up nor the windows opened later may create the database file or the
        // folder.
        EXPECT_FALSE(QFile::exists(m_db));
        EXPECT_EQ(QFile::exists(m_dir->file("daten")), folder);
        // Later windows show their open error and stay usable.
        for (const char *item : {"Fahrzeuge1", "HerstellerVerbrauchsstoffe1"}) {
            messages().clear();
            EXPECT_TRUE(testsupport::click(FMain, item));
            EXPECT_EQ(messages().count(), 1) << item;
        }
        // Both windows stay open as MDI children despite their errors.
        EXPECT_EQ(FMain->MDIChildCount(), 2);
        EXPECT_FALSE(QFile::exists(m_db));
        velmora::FreeForms();
        m_started = false;
        // FreeForms is expected to reset both globals to null.
        EXPECT_FALSE(FMain);
        EXPECT_FALSE(Data);
    }
}
