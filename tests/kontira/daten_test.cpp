/*
 * Tests the data module on the fixture's database: start-up with no database, a missing one or an
 * unusable one, how a configured path is matched to a file beside the program, the splash progress
 * steps, and the rules on the job dataset (required customer and contractor, totals with overtime,
 * order and name lookups). Some tests call openData, which builds only the data module, and others
 * call start, which runs the whole program block. Both set m_started, so the fixture's stop and
 * TearDown free either one with FreeForms. The messages shown to the user are recorded, and the
 * tests count and compare them.
 */
#include "fixture.h"
#include "support/emptydb.h"
#include "support/readonlylogdb.h"

#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/main.h"

#include "common/Info.h"
#include "platform/ui/application.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/ui/statusbar.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

using namespace kontiratest;
using kontira::Data;
using platform::db::dsInsert;
using testsupport::messages;

namespace {

// Adds a lighter start to the fixture, one that opens no windows.
class DatenTest : public KontiraTest
{
protected:
    // The data module alone, without windows.
    void openData()
    {
        // Set first so that stop, and TearDown through it, frees the data module with FreeForms
        // just as it does after start.
        m_started = true;
        // Assigns the global kontira::Data directly. The constructor opens the database named in
        // the settings and reports splash progress, as SplashProgressRunsFromOneToSix shows.
        Data = new kontira::TData;
    }
};

// The warning Post shows when a job has no customer. It is compared for equality, so the text must
// match character for character.
const QString NoCustomer = QStringLiteral("Sie müssen einen Kunden eintragen! (Speichern vorher nicht möglich)");
const QString NoContractor = QStringLiteral("Sie müssen einen Unternehmer eintragen! (Speichern vorher nicht möglich)");

} // namespace

TEST_F(DatenTest, NoDatabaseConfiguredEndsBeforeTheMainWindow)
{
    // Three setups with no usable database: no settings file, a [db] section without main, and
    // main set to "*". Each one is expected to end with DBPfad "*".
    const char *const settings[] = {nullptr, "[db]\npass=geheim\n", "[db]\nmain=*\n"};
    for (const char *text : settings) {
        SCOPED_TRACE(text ? text : "(no settings file)");
        // A null entry removes the fixture's kontira.ini instead of rewriting it.
        if (text)
            writeIni(QString::fromUtf8(text));
        else
            QFile::remove(m_dir->file("kontira.ini"));
        // Starts as true, so the check below passes only if CreateForms ran and returned false.
        bool started = true;
        platform::ui::guarded([&] { started = kontira::CreateForms(); });
        EXPECT_FALSE(started);
        EXPECT_FALSE(kontira::Fmain);
        ASSERT_TRUE(Data);
        EXPECT_TRUE(Data->Terminated());
        EXPECT_EQ(Data->DBPfad, "*");
        EXPECT_FALSE(Data->DispoDB->Connected());
        // FreeForms must also leave common::Finfo null, as the next check expects.
        kontira::FreeForms();
        EXPECT_FALSE(common::Finfo);
    }
    // None of the three setups may show a message.
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(DatenTest, SmartOpenTakesTheFileOfTheSameNameBesideTheProgram)
{
    // A copy of the fixture database, under the program's own name, in the program folder.
    ASSERT_TRUE(QFile::copy(m_db, m_dir->file("kontira.db")));
    // exec works on m_db, so only the copy still holds the two fixture jobs that the count below
    // expects.
    exec("DELETE FROM dispo"); // the configured file is not the one opened
    // A POSIX path and a Windows path, and neither exists here. Only their file name decides which
    // file beside the program is opened.
    for (const QString &configured : {QStringLiteral("/nirgends/daten/kontira.db"), QStringLiteral("C:\\Daten\\kontira.db")}) {
        SCOPED_TRACE(configured.toStdString());
        writeIni("[db]\nmain=" + configured + "\nVersion=4.0\n");
        start();
        // DBPfad keeps the configured text as written, while OpenedPath gives the file that was
        // actually opened.
        EXPECT_EQ(Data->DBPfad, configured);
        EXPECT_EQ(Data->DispoDB->OpenedPath(), m_dir->file("kontira.db"));
        EXPECT_EQ(Data->Dispo->RecordCount(), 2);
        ASSERT_TRUE(testsupport::click(kontira::Fmain, "DBInformation1"));
        // Panel 1 shows the configured path, not the opened one, followed by the engine name and
        // its version.
        EXPECT_EQ(kontira::Fmain->Status->panelText(1),
                  configured + " SQLite " + platform::db::Connection::SqliteVersion());
        stop();
    }
    EXPECT_EQ(messages().count(), 0);
}

// A database that cannot be opened is announced once at start-up, though the job window made then
// opens its lists on it too; the windows open on closed datasets.
TEST_F(DatenTest, UnusableDatabaseIsAnnouncedOnceAtStart)
{
    // Starts the program on path and requires exactly one message, containing announced. The main
    // window and the job window must still exist, with Dispo closed.
    const auto startOn = [&](const char *what, const QString &path, const QString &announced) {
        SCOPED_TRACE(what);
        messages().clear();
        writeIni("[db]\nmain=" + path + "\n");
        start();
        // Exactly one message, even though the job window opens its lists on the same database
        // during start-up.
        ASSERT_EQ(messages().count(), 1) << messages().texts().join(" | ").toStdString();
        EXPECT_TRUE(messages().last().text.contains(announced)) << messages().last().text.toStdString();
        EXPECT_TRUE(kontira::Fmain);
        EXPECT_TRUE(kontira::FContainer);
        EXPECT_FALSE(Data->Dispo->Active());
        stop();
    };
    {
        // Builds a read-only copy in the folder "daten". When ready() is false this setup cannot
        // be made here, and the case is skipped.
        testsupport::ReadOnlyLogDatabase readOnly(m_db, m_dir->file("daten"));
        if (readOnly.ready())
            startOn("read-only in log mode", readOnly.path(), QStringLiteral("kann hier nur gelesen werden"));
    }
    const QString empty = m_dir->file("leer.db");
    // A file of zero bytes, which the program must reject as not being a database.
    ASSERT_TRUE(testsupport::makeEmptyFile(empty));
    startOn("zero bytes", empty, QStringLiteral("Die Datei %1 ist keine Datenbank").arg(empty));
    // The failed open must leave the zero-byte file as it was. Any non-empty result from
    // changedEmptyFile fails here.
    EXPECT_EQ(testsupport::changedEmptyFile(empty), QString());
}

TEST_F(DatenTest, MissingDatabaseIsReportedAndTheWindowsOpenOnClosedData)
{
    // The file lies in a folder that does not exist.
    const QString missing = m_dir->file("daten/fehlt.db");
    writeIni("[db]\nmain=" + missing + "\n");
    start();
    ASSERT_GE(messages().count(), 1);
    // The first message must name the full configured path.
    EXPECT_TRUE(messages().texts().first().contains(missing)) << messages().texts().first().toStdString();
    EXPECT_TRUE(kontira::Fmain);
    EXPECT_TRUE(kontira::FContainer);
    EXPECT_FALSE(Data->Dispo->Active());
    messages().clear();
    ASSERT_TRUE(testsupport::click(kontira::Fmain, "DBInformation1"));
    // With no database open, the panel holds the path and a single space, with no engine version.
    EXPECT_EQ(kontira::Fmain->Status->panelText(1), missing + " ");
    EXPECT_EQ(messages().count(), 0);
    // The failed open must not create the file it was given.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Nor beside the program, where smart open looked.
    EXPECT_FALSE(QFileInfo::exists(m_dir->file("fehlt.db")));
}

TEST_F(DatenTest, SplashProgressRunsFromOneToSix)
{
    struct Case
    {
        bool database;
        QList<int> steps;
    };
    // With a database, steps 1 to 6 are reported in order. With a missing one only step 1 is
    // reported and the rest are skipped.
    for (const Case &c : {Case{true, {1, 2, 3, 4, 5, 6}}, Case{false, {1}}}) {
        if (!c.database)
            writeIni("[db]\nmain=" + m_dir->file("fehlt.db") + "\n");
        // The splash box is created before the data module so that its progress bar exists to be
        // recorded.
        common::Finfo = new common::TFinfo(QStringLiteral("Kontira"));
        QList<int> steps;
        // valueChanged fires only when the value changes, so a step repeated twice in a row would
        // appear once.
        QObject::connect(common::Finfo->Progress, &QProgressBar::valueChanged, [&](int v) { steps << v; });
        openData();
        EXPECT_EQ(common::Finfo->Progress->maximum(), 6);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Data->KundenPreise->Active(), c.database);
        EXPECT_EQ(Data->Q_Kunden->Active(), c.database);   // opened by the jobs' lookups
        EXPECT_EQ(Data->Q_Ziele->Active(), c.database);    // opened by the prices' lookup
        EXPECT_FALSE(Data->U_Ctrtyp->Active());            // the job window opens the option lists
        // Frees the data module so that the next case builds a new one. openData set m_started.
        stop();
    }
    messages().clear();
    // Without a splash the steps are skipped.
    writeIni("[db]\nmain=" + m_db + "\n");
    // stop ran FreeForms, which leaves common::Finfo null, so this open reports no steps.
    openData();
    EXPECT_TRUE(Data->Dispo->Active());
}

TEST_F(DatenTest, AJobIsSavedOnlyWithCustomerAndContractor)
{
    openData();
    struct Case
    {
        QVariant kunde;
        QVariant unternehmer;
        QString message; // empty: saved
    };
    // A null value and 0 both count as missing. The customer is checked first, so with both
    // missing only the customer warning appears. {1, 2} is the only case that saves.
    const Case cases[] = {
        {QVariant(), QVariant(), NoCustomer}, {0, 0, NoCustomer},     {QVariant(), 2, NoCustomer},
        {1, QVariant(), NoContractor},        {1, 0, NoContractor},   {1, 2, QString()},
    };
    auto *dispo = Data->Dispo;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kunde.toString() + "/" + c.unternehmer.toString()).toStdString());
        messages().clear();
        dispo->Append();
        // A marker PosNr, so the row can be counted in the table afterwards.
        dispo->FieldByName("PosNr")->SetAsString("neu");
        dispo->FieldByName("Kunde")->SetValue(c.kunde);
        dispo->FieldByName("Unternehmer")->SetValue(c.unternehmer);
        if (c.message.isEmpty()) {
            dispo->Post();
            EXPECT_EQ(count("SELECT count(*) FROM dispo WHERE PosNr = 'neu'"), 1);
            EXPECT_EQ(messages().count(), 0);
        } else {
            // Post shows a warning and aborts with EAbort. The record stays in insert mode with
            // its input kept.
            EXPECT_THROW(dispo->Post(), platform::sys::EAbort);
            EXPECT_EQ(messages().texts(), QStringList{c.message});
            EXPECT_EQ(messages().last().icon, platform::ui::MsgIcon::Warning);
            EXPECT_EQ(dispo->State(), dsInsert);
            EXPECT_EQ(dispo->FieldByName("PosNr")->AsString(), "neu");
            // Cancel drops the insert, and the count of 0 shows that nothing reached the table.
            dispo->Cancel();
            EXPECT_EQ(count("SELECT count(*) FROM dispo WHERE PosNr = 'neu'"), 0);
        }
    }
}

TEST_F(DatenTest, TotalsAddOvertimeAtTheHourlyRate)
{
    openData();
    auto *dispo = Data->Dispo;
    // Job "10": customer 1 at rate 45, contractor 2 at rate 30.
    ASSERT_TRUE(dispo->Locate("PosNr", "10"));
    struct Case
    {
        QVariant ueberzeit;
        double netto;
        const char *gesamt;
    };
    // GesamtKunde is NettoKunde plus Ueberzeit times the customer's rate 45. So 100 + 2.5 × 45 =
    // 212,50, and 3300 + 10 × 45 = 3.750,00. Null overtime adds nothing. The display uses German
    // currency format.
    const Case cases[] = {{2.5, 100, "212,50 €"}, {QVariant(), 100, "100,00 €"}, {QVariant(), 3750, "3.750,00 €"},
                          {10, 3300, "3.750,00 €"}};
    for (const Case &c : cases) {
        dispo->Edit();
        dispo->FieldByName("Ueberzeit")->SetValue(c.ueberzeit);
        dispo->FieldByName("NettoKunde")->SetAsFloat(c.netto);
        EXPECT_EQ(dispo->FieldByName("GesamtKunde")->DisplayText(), QString::fromUtf8(c.gesamt));
        // Cancel after each case, so every case starts from the stored record.
        dispo->Cancel();
    }
    // The contractor's side: rate 30, 1.5 hours, net 80.
    dispo->Edit();
    // 80 + 1.5 × 30 = 125 on the contractor's side.
    dispo->FieldByName("ueberzeitUN")->SetAsFloat(1.5);
    EXPECT_EQ(dispo->FieldByName("GesamtUnternehmer")->DisplayText(), "125,00 €");
    EXPECT_EQ(dispo->FieldByName("StdSatzKunde")->DisplayText(), "45,00 €");
    // A customer id naming a contractor's address: no name, no rate.
    dispo->FieldByName("Kunde")->SetAsInteger(2);
    EXPECT_EQ(dispo->FieldByName("KundeName")->AsString(), "");
    // The stored overtime is null, so the total stays at the net 100 whatever rate the lookup
    // gives.
    EXPECT_EQ(dispo->FieldByName("GesamtKunde")->DisplayText(), "100,00 €");
    dispo->Cancel();
}

TEST_F(DatenTest, JobsInTextOrderWithNamesCutToFortyCharacters)
{
    // A 60-character name replaces the fixture's name for address 3.
    exec("UPDATE Adresse SET Name = 'Baltic Papierwerke und Verpackungsmaschinen Vertriebs GmbH K' WHERE id = 3");
    const QString longName = scalar("SELECT Name FROM Adresse WHERE id = 3").toString();
    ASSERT_EQ(longName.size(), 60);
    openData();
    auto *dispo = Data->Dispo;
    // Jobs are ordered by PosNr as text, so "10" comes before "9".
    dispo->First();
    EXPECT_EQ(dispo->FieldByName("PosNr")->AsString(), "10");
    EXPECT_EQ(dispo->FieldByName("KundeName")->AsString(), "Hansa Logistik");
    dispo->Next();
    EXPECT_EQ(dispo->FieldByName("PosNr")->AsString(), "9");
    // KundeName holds only the first 40 characters of the name.
    EXPECT_EQ(dispo->FieldByName("KundeName")->AsString(), longName.left(40));
    EXPECT_EQ(dispo->FieldByName("UnternehmerName")->AsString(), "Özdemir Containerdienst");
}

TEST_F(DatenTest, NamesSortIgnoringCaseWithUmlautsAtTheirBaseLetter)
{
    // Three more customers and two more contractors: one name in lower case and one starting with
    // an umlaut.
    exec("INSERT INTO Adresse (Name, Unternehmer) VALUES ('Zander Kaffee', 0), ('meier & söhne', 0),"
         " ('Ärztebedarf Nord', 0), ('Pahl Transporte', 1), ('Ohm Logistik', 1)");
    openData();
    auto names = [](platform::db::DataSet *ds) {
        QStringList list;
        for (ds->First(); !ds->Eof(); ds->Next())
            list << ds->FieldByName("Name")->AsString().section(' ', 0, 0);
        return list;
    };
    // "Ärztebedarf" sorts under A, before "Baltic", and the lower-case "meier" falls between
    // "Hansa" and "Zander". Only customers appear.
    EXPECT_EQ(names(Data->Q_Kunden), QStringList({"Ärztebedarf", "Baltic", "Hansa", "meier", "Zander"}));
    // "Özdemir" sorts as if it began with O: after "Ohm", because 'z' comes after 'h', and before
    // "Pahl".
    EXPECT_EQ(names(Data->Q_Unternehmer), QStringList({"Becker", "Ohm", "Özdemir", "Pahl"}));
    // Adresse lists customers and contractors together in the same order.
    EXPECT_EQ(names(Data->Adresse),
              QStringList({"Ärztebedarf", "Baltic", "Becker", "Hansa", "meier", "Ohm", "Özdemir", "Pahl", "Zander"}));
}
