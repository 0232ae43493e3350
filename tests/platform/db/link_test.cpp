// Lookup and calculated fields, master/detail tables, queries that write back to one table.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

// Adresse holds two customers and one contractor (Unternehmer = 1, id 2). The third customer's
// name is longer than 40 characters so a 40-wide lookup must cut it. The dispo rows reference
// customers 1, 2 and 3.
const char *Haulage =
    "CREATE TABLE Adresse (id INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(255) COLLATE NOCASE,"
    "  Stundensatz CURRENCY, Unternehmer BOOLEAN NOT NULL DEFAULT 0, HCAufschlag CURRENCY);"
    "CREATE TABLE dispo (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DATETIME, PosNr VARCHAR(30) COLLATE NOCASE,"
    "  Kunde INTEGER, Unternehmer INTEGER, Fuss REAL, CtrTyp VARCHAR(10), CtrNr VARCHAR(30), Ueberzeit REAL,"
    "  NettoKunde CURRENCY, NettoUnternehmer CURRENCY, Abgerechnet BOOLEAN NOT NULL DEFAULT 0, AbrID INTEGER);"
    "INSERT INTO Adresse (Name, Stundensatz, Unternehmer) VALUES"
    "  ('Kunde A', 45, 0), ('Fuhrbetrieb B', 30, 1),"
    "  ('Kunde mit einem sehr langen Namen, der mehr als vierzig Zeichen hat', 10, 0);"
    "INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, Ueberzeit, NettoKunde, NettoUnternehmer) VALUES"
    "  ('2004-03-01 00:00:00', '9', 1, 2, 2.5, 100, 80),"
    "  ('2004-03-31 00:00:00', '10', 2, 2, NULL, 50, 40),"
    "  ('2004-04-01 00:00:00', '11', 3, 2, NULL, 60, 40);";

class LinkTest : public dbtest::DbTest
{
};

TEST_F(LinkTest, LookupFieldsShowTheSourceValueOrNothing)
{
    open(QString::fromUtf8(Haulage));
    Query kunden;
    kunden.SetDatabase(m_conn.get());
    // The where clause keeps only customers, so dispo rows whose Kunde is 2 find no match and
    // their lookups stay null.
    kunden.SQL().Add(QStringLiteral("SELECT Adresse.id, Adresse.Name, Adresse.Stundensatz"));
    kunden.SQL().Add(QStringLiteral("FROM Adresse"));
    kunden.SQL().Add(QStringLiteral("where Unternehmer=false"));
    kunden.SQL().Add(QStringLiteral("order by Adresse.Name"));
    Table dispo;
    dispo.SetDatabase(m_conn.get());
    dispo.SetTableName(QStringLiteral("dispo"));
    // PosNr is text, so the index orders "10", "11", "9", and the first row is PosNr 10.
    dispo.SetIndexFieldNames(QStringLiteral("PosNr"));
    // Declaring fields makes them persistent. PosNr is a string of size 30, and every other listed
    // field is float with size 0.
    for (const char *n : {"ID", "PosNr", "Kunde", "Ueberzeit", "NettoKunde"})
        dispo.AddField(QString::fromLatin1(n), QString::fromLatin1(n) == QLatin1String("PosNr") ? ftString : ftFloat,
                       QString::fromLatin1(n) == QLatin1String("PosNr") ? 30 : 0);
    // Kunde in dispo is matched against kunden.id and Name is shown. The width of 40 truncates
    // longer names.
    dispo.AddLookupField(QStringLiteral("KundeName"), ftString, 40, QStringLiteral("Kunde"), &kunden,
                         QStringLiteral("id"), QStringLiteral("Name"));
    dispo.AddLookupField(QStringLiteral("StdSatzKunde"), ftFloat, 0, QStringLiteral("Kunde"), &kunden,
                         QStringLiteral("id"), QStringLiteral("Stundensatz"));
    Field *total = dispo.AddCalcField(QStringLiteral("GesamtKunde"), ftFloat);
    total->SetDisplayFormat(QStringLiteral("#,##0.00 €"));
    int calcs = 0;
    // Worked example for PosNr 9: rate 45 × Ueberzeit 2.5 + NettoKunde 100 = 212.50. For PosNr 10
    // the rate and Ueberzeit are null, and the expected 50,00 shows both count as 0.
    dispo.OnCalcFields = [&](DataSet &ds) {
        ++calcs;
        ds.FieldByName(QStringLiteral("GesamtKunde"))
            ->SetAsFloat(ds.FieldByName(QStringLiteral("StdSatzKunde"))->AsFloat() * ds.FieldByName(QStringLiteral("Ueberzeit"))->AsFloat()
                         + ds.FieldByName(QStringLiteral("NettoKunde"))->AsFloat());
    };
    // The lookup source does not need its own Open; opening dispo opens it.
    dispo.Open();
    EXPECT_TRUE(kunden.Active()); // opened with the dataset that looks up in it
    // text order of PosNr: 10 before 11 before 9
    EXPECT_EQ(dispo.FieldByName(QStringLiteral("PosNr"))->AsString(), QStringLiteral("10"));
    EXPECT_TRUE(dispo.FieldByName(QStringLiteral("KundeName"))->IsNull()); // a contractor's id
    EXPECT_EQ(total->DisplayText(), QStringLiteral("50,00 €"));
    // Moving to PosNr 11 reaches Kunde 3, whose name comes back cut to 40 characters.
    dispo.Next();
    EXPECT_EQ(dispo.FieldByName(QStringLiteral("KundeName"))->AsString(),
              QStringLiteral("Kunde mit einem sehr langen Namen, der m")); // cut to 40
    dispo.Next();
    EXPECT_EQ(dispo.FieldByName(QStringLiteral("KundeName"))->AsString(), QStringLiteral("Kunde A"));
    EXPECT_EQ(total->DisplayText(), QStringLiteral("212,50 €"));

    // recomputed when a field changes
    dispo.Edit();
    // Clearing Ueberzeit in edit mode re-runs the calculation: 45 × 0 + 100 = 100.00.
    dispo.FieldByName(QStringLiteral("Ueberzeit"))->Clear();
    EXPECT_EQ(total->DisplayText(), QStringLiteral("100,00 €"));
    // assigning the lookup field finds the key
    dispo.FieldByName(QStringLiteral("KundeName"))->SetAsString(QStringLiteral("Kunde mit einem sehr langen Namen, der mehr als vierzig Zeichen hat"));
    EXPECT_EQ(dispo.FieldByName(QStringLiteral("Kunde"))->AsInteger(), 3);
    EXPECT_THROW(dispo.FieldByName(QStringLiteral("KundeName"))->SetAsString(QStringLiteral("Niemand")), EDatabaseError);
    // Cancel restores Ueberzeit 2.5, so the total returns to 212.50.
    dispo.Cancel();
    EXPECT_EQ(total->DisplayText(), QStringLiteral("212,50 €"));

    // a closed source leaves the lookup empty
    kunden.Close();
    EXPECT_TRUE(dispo.FieldByName(QStringLiteral("KundeName"))->IsNull());
    EXPECT_EQ(total->DisplayText(), QStringLiteral("100,00 €"));
    EXPECT_GT(calcs, 0);
}

// Records the fields a data link is told about.
class FieldRecorder : public DataLink
{
public:
    QStringList fields;

protected:
    void RecordChanged(Field *f) override { fields << (f ? f->FieldName() : QStringLiteral("*")); }
};

// The expected order is the field written first, then lookup fields keyed on it, then calculated
// fields.
TEST_F(LinkTest, ChangingAFieldTellsItsCalculatedAndLookupFieldsToo)
{
    open(QString::fromUtf8(Haulage));
    Query kunden;
    kunden.SetDatabase(m_conn.get());
    kunden.SQL().SetText(QStringLiteral("select id, Name, Stundensatz from Adresse"));
    Table dispo;
    dispo.SetDatabase(m_conn.get());
    dispo.SetTableName(QStringLiteral("dispo"));
    dispo.AddField(QStringLiteral("PosNr"), ftString, 30);
    dispo.AddField(QStringLiteral("Kunde"), ftInteger);
    dispo.AddField(QStringLiteral("Ueberzeit"), ftFloat);
    // The key is given as "kunde" while the field is "Kunde". Writing Kunde later still notifies
    // KundeName, so the names are matched without regard to case.
    dispo.AddLookupField(QStringLiteral("KundeName"), ftString, 40, QStringLiteral("kunde"), &kunden,
                         QStringLiteral("id"), QStringLiteral("Name"));
    dispo.AddCalcField(QStringLiteral("GesamtKunde"), ftFloat);
    dispo.OnCalcFields = [](DataSet &ds) {
        ds.FieldByName(QStringLiteral("GesamtKunde"))->SetAsFloat(ds.FieldByName(QStringLiteral("Ueberzeit"))->AsFloat());
    };
    DataSource src;
    src.SetDataSet(&dispo);
    FieldRecorder rec;
    rec.SetDataSource(&src);
    // A field link on PosNr stands in for an edit control that holds typed text not yet handed to
    // the field.
    FieldDataLink posNr;
    posNr.SetDataSource(&src);
    posNr.SetFieldName(QStringLiteral("PosNr"));
    dispo.Open();
    dispo.Edit();
    posNr.Modified(); // text typed into the position number and not handed in yet
    dispo.FieldByName(QStringLiteral("Ueberzeit"))->SetAsFloat(3);
    // Ueberzeit feeds no lookup, so only itself and the calculated field are reported.
    EXPECT_EQ(rec.fields, (QStringList{"Ueberzeit", "GesamtKunde"}));
    rec.fields.clear();
    dispo.FieldByName(QStringLiteral("Kunde"))->SetAsInteger(3);
    EXPECT_EQ(rec.fields, (QStringList{"Kunde", "KundeName", "GesamtKunde"}));
    // Notifications about other fields must not reset the pending text on PosNr.
    EXPECT_TRUE(posNr.IsModified()) << "the position number keeps its typed text";
    dispo.Cancel();
}

// The tables are later opened with ".db"/".DB" suffixes and short index names. The test expects
// these to resolve to the indexes defined here: Fahrzeug by name, Reparaturen by Fid, Austausch by
// Rid.
const char *Repairs =
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40), Aktiv BOOLEAN);"
    "CREATE INDEX Fahrzeug_iFahrzeug ON Fahrzeug (Fahrzeug);"
    "CREATE TABLE Reparaturen (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fid INTEGER, Datum DATE, Firma VARCHAR(50),"
    "  \"Rec-Nr\" VARCHAR(20), Betrag CURRENCY);"
    "CREATE INDEX Reparaturen__test ON Reparaturen (Fid);"
    "CREATE TABLE Austausch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Rid INTEGER, Ersatzteil VARCHAR(30), Betrag CURRENCY);"
    "CREATE INDEX Austausch_Rididx ON Austausch (Rid);"
    "INSERT INTO Fahrzeug (Fahrzeug, Aktiv) VALUES ('LKW 2', 1), ('Bagger', 0), ('Kran', 1);"
    "INSERT INTO Reparaturen (Fid, Datum, Firma, \"Rec-Nr\", Betrag) VALUES"
    "  (1, '2007-05-10 00:00:00', 'Meyer', 'R-17', 40), (1, '2006-05-10 00:00:00', 'Huber', 'R-3', 10),"
    "  (2, '2007-01-01 00:00:00', 'Meyer', 'R-20', 5);"
    "INSERT INTO Austausch (Rid, Ersatzteil, Betrag) VALUES (1, 'Filter', 10), (1, 'Reifen', 30), (3, 'Kette', 5);";

TEST_F(LinkTest, DetailFollowsTheMasterAndNewRowsTakeTheLinkValues)
{
    open(QString::fromUtf8(Repairs));
    Table fahrzeug, reparatur, teil;
    DataSource fahrzeug1, reparatur1;
    fahrzeug.SetDatabase(m_conn.get());
    fahrzeug.SetTableName(QStringLiteral("Fahrzeug.db"));
    fahrzeug.SetIndexName(QStringLiteral("iFahrzeug"));
    fahrzeug1.SetDataSet(&fahrzeug);
    reparatur.SetDatabase(m_conn.get());
    reparatur.SetTableName(QStringLiteral("Reparaturen.DB"));
    reparatur.SetIndexName(QStringLiteral("_test"));
    // The chain runs Fahrzeug to Reparaturen to Austausch. Each detail's index field (Fid, then
    // Rid) is matched against its master's Id.
    reparatur.SetMasterSource(&fahrzeug1);
    reparatur.SetMasterFields(QStringLiteral("Id"));
    reparatur1.SetDataSet(&reparatur);
    teil.SetDatabase(m_conn.get());
    teil.SetTableName(QStringLiteral("Austausch.DB"));
    teil.SetIndexName(QStringLiteral("Rididx"));
    teil.SetMasterSource(&reparatur1);
    teil.SetMasterFields(QStringLiteral("Id"));

    // Masters are opened before their details.
    fahrzeug.Open();
    reparatur.Open();
    teil.Open();
    fahrzeug.SetFilter(QStringLiteral("aktiv"));
    fahrzeug.SetFiltered(true);
    // In name order with the aktiv filter the first row is Kran (Id 3), which has no invoices, so
    // both details are empty.
    ASSERT_EQ(fahrzeug.FieldByName(QStringLiteral("Fahrzeug"))->AsString(), QStringLiteral("Kran"));
    EXPECT_TRUE(reparatur.IsEmpty());
    EXPECT_TRUE(teil.IsEmpty());

    // LKW 2 (Id 1) has invoices R-17 and R-3. R-17 (Id 1) has two parts, and R-3 has none.
    fahrzeug.Next(); // LKW 2
    EXPECT_EQ(reparatur.RecordCount(), 2);
    EXPECT_EQ(reparatur.FieldByName(QStringLiteral("Rec-Nr"))->AsString(), QStringLiteral("R-17"));
    EXPECT_EQ(teil.RecordCount(), 2);
    reparatur.Next();
    EXPECT_TRUE(teil.IsEmpty());

    // a new part takes the invoice's id
    reparatur.First();
    // A new detail row takes its link value from the current master, here invoice 1.
    teil.Append();
    EXPECT_EQ(teil.FieldByName(QStringLiteral("Rid"))->AsInteger(), 1);
    teil.FieldByName(QStringLiteral("Ersatzteil"))->SetAsString(QStringLiteral("Spiegel"));
    // moving the master posts the pending detail row first
    reparatur.Next();
    EXPECT_EQ(scalar(QStringLiteral("select Rid from Austausch where Ersatzteil='Spiegel'")).toInt(), 1);

    // a new invoice: its parts are empty until it has a key, then follow it
    reparatur.Append();
    EXPECT_EQ(reparatur.FieldByName(QStringLiteral("Fid"))->AsInteger(), 1);
    EXPECT_TRUE(teil.IsEmpty());
    reparatur.FieldByName(QStringLiteral("Firma"))->SetAsString(QStringLiteral("Neu"));
    reparatur.Post();
    const int newId = reparatur.FieldByName(QStringLiteral("Id"))->AsInteger();
    teil.Append();
    EXPECT_EQ(teil.FieldByName(QStringLiteral("Rid"))->AsInteger(), newId);
    teil.Cancel();

    // the master closes: the detail shows nothing
    fahrzeug.Close();
    EXPECT_TRUE(reparatur.IsEmpty());
    fahrzeug.Open();
    EXPECT_TRUE(reparatur.IsEmpty()); // on Kran again
    fahrzeug.Next();
    // The new invoice makes three for LKW 2.
    EXPECT_EQ(reparatur.RecordCount(), 3);
}

// A live query on one table is editable, and writes touch only the selected column.
TEST_F(LinkTest, LivePickListQueryWritesOnlyItsColumn)
{
    open(QStringLiteral("CREATE TABLE Typ (Id INTEGER PRIMARY KEY AUTOINCREMENT, Verbrauch VARCHAR(50),"
                        "  Hersteller VARCHAR(50), FTyp VARCHAR(50));"
                        "INSERT INTO Typ (Verbrauch, Hersteller) VALUES ('Diesel', NULL), (NULL, 'MAN'), ('Öl', 'Öl-Werk');"));
    // Empty strings are stored as null from here on.
    m_conn->SetEmptyStringsAsNull(true);
    Query sql;
    sql.SetDatabase(m_conn.get());
    sql.SetRequestLive(true);
    sql.SQL().Clear();
    sql.SQL().Add(QStringLiteral("select verbrauch from Typ"));
    sql.SQL().Add(QStringLiteral("where verbrauch <> \"\""));
    sql.Open();
    // The null Verbrauch row fails the <> comparison, leaving Diesel and Öl.
    EXPECT_EQ(sql.RecordCount(), 2);
    EXPECT_TRUE(sql.CanModify());
    sql.Append();
    sql.FieldByName(QStringLiteral("verbrauch"))->SetAsString(QStringLiteral("Benzin"));
    sql.Post();
    // "11" means both unselected columns stayed null in the inserted row.
    EXPECT_EQ(scalar(QStringLiteral("select (Hersteller is null) || (FTyp is null) from Typ where Verbrauch='Benzin'")).toString(),
              QStringLiteral("11"));
    sql.First();
    sql.Edit();
    sql.FieldByName(QStringLiteral("verbrauch"))->SetAsString(QStringLiteral("Diesel B7"));
    sql.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Verbrauch from Typ where Id=1")).toString(), QStringLiteral("Diesel B7"));
    sql.Last();
    sql.Delete();
    // The appended row made four rows, and deleting the last one brings the count back to three.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Typ")).toInt(), 3);
    // switching the list drops an untouched new row
    sql.Append();
    sql.SQL().Clear();
    sql.SQL().Add(QStringLiteral("select hersteller from Typ"));
    sql.SQL().Add(QStringLiteral("where hersteller <> \"\""));
    sql.Open();
    EXPECT_EQ(sql.RecordCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Typ")).toInt(), 3);
}

// Only Tagesdaten is named as the update table, so only its columns can be written. Rows are
// located by Tagesdaten's ID, which is not in the select list.
TEST_F(LinkTest, DailyQueryWritesTheDailyRowOnlyByItsHiddenKey)
{
    open(QStringLiteral(
        "CREATE TABLE Stamm_Gruppen (id INTEGER PRIMARY KEY AUTOINCREMENT, Gruppe VARCHAR(50));"
        "CREATE TABLE Stamm_Terminal (ID INTEGER PRIMARY KEY AUTOINCREMENT, Zug REAL, Terminal VARCHAR(255),"
        "  Gruppe INTEGER, Statistik BOOLEAN NOT NULL DEFAULT 0);"
        "CREATE TABLE Tagesdaten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20), Datum DATETIME,"
        "  Zugid INTEGER, Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255));"
        "INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('Nord');"
        "INSERT INTO Stamm_Terminal (Zug, Terminal, Gruppe, Statistik) VALUES (41017, 'Hamburg', 1, 1), (41020, 'Kiel', 1, 0);"
        "INSERT INTO Tagesdaten (Datum, Zugid, Sollzeit) VALUES"
        "  ('2007-05-14 00:00:00', 1, '1899-12-30 09:00:00'), ('2007-05-14 00:00:00', 2, '1899-12-30 08:00:00'),"
        "  ('2007-05-15 00:00:00', 1, '1899-12-30 09:00:00');"));
    Query tagesdaten;
    tagesdaten.SetDatabase(m_conn.get());
    tagesdaten.SetUpdateTable(QStringLiteral("Tagesdaten"));
    tagesdaten.SQL().Add(QStringLiteral("SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, "
                                        "Stamm_Terminal.Terminal, Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, "
                                        "Stamm_Gruppen.Gruppe"));
    tagesdaten.SQL().Add(QStringLiteral("FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON "
                                        "Tagesdaten.Zugid = Stamm_Terminal.ID) ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe"));
    tagesdaten.SQL().Add(QStringLiteral("where datum=#05/14/2007# and stamm_terminal.gruppe=1"));
    tagesdaten.SQL().Add(QStringLiteral("order by Sollzeit"));
    // The filter keeps two rows of group 1, and ordering by Sollzeit puts Kiel (08:00) before
    // Hamburg (09:00).
    tagesdaten.Open();
    ASSERT_EQ(tagesdaten.RecordCount(), 2);
    EXPECT_EQ(tagesdaten.FieldByName(QStringLiteral("Terminal"))->AsString(), QStringLiteral("Kiel"));
    EXPECT_FALSE(tagesdaten.FieldByName(QStringLiteral("Zug"))->CanModify());
    EXPECT_FALSE(tagesdaten.FieldByName(QStringLiteral("Gruppe"))->CanModify());
    EXPECT_TRUE(tagesdaten.FieldByName(QStringLiteral("Istzeit"))->CanModify());
    // The second row is Hamburg, Tagesdaten ID 1. Zug belongs to Stamm_Terminal and refuses
    // writes.
    tagesdaten.Next();
    tagesdaten.Edit();
    EXPECT_THROW(tagesdaten.FieldByName(QStringLiteral("Zug"))->SetAsInteger(1), EDatabaseError);
    tagesdaten.FieldByName(QStringLiteral("Istzeit"))->SetAsDateTime(QDateTime(QDate(1899, 12, 31), QTime(0, 10)));
    tagesdaten.FieldByName(QStringLiteral("Bemerkung"))->SetAsString(QStringLiteral("spät"));
    tagesdaten.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Istzeit || '|' || Bemerkung from Tagesdaten where ID = 1")).toString(),
              QStringLiteral("1899-12-31 00:10:00|spät"));
    // Exactly one row has Istzeit set, and Stamm_Terminal keeps its Zug, so the write touched only
    // the intended row and table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tagesdaten where Istzeit is not null")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select Zug from Stamm_Terminal where ID = 1")).toInt(), 41017);
    // refresh keeps the row
    tagesdaten.Refresh();
    EXPECT_EQ(tagesdaten.FieldByName(QStringLiteral("Bemerkung"))->AsString(), QStringLiteral("spät"));
    // a plain query stays read-only
    Query plain;
    plain.SetDatabase(m_conn.get());
    plain.SQL().SetText(tagesdaten.SQL().Text());
    plain.Open();
    EXPECT_FALSE(plain.CanModify());
    EXPECT_THROW(plain.Edit(), EDatabaseError);
}

// The aliases make "Kunde" and "Unternehmer" names from Adresse, even though dispo has columns
// with the same names. Writes must reach dispo.Abgerechnet only.
TEST_F(LinkTest, BillingListMarksJobsAndNeverWritesTheShownNames)
{
    open(QString::fromUtf8(Haulage));
    Query q;
    q.SetDatabase(m_conn.get());
    q.SetUpdateTable(QStringLiteral("dispo"));
    q.SQL().Add(QStringLiteral("SELECT dispo.Datum, dispo.PosNr, ADR_KU.Name AS Kunde, ADRUN.Name AS Unternehmer, "
                               "dispo.NettoKunde, dispo.NettoUnternehmer, dispo.Abgerechnet, dispo.AbrID"));
    q.SQL().Add(QStringLiteral("FROM (dispo INNER JOIN Adresse AS ADR_KU ON dispo.Kunde=ADR_KU.id) "
                               "INNER JOIN Adresse AS ADRUN ON dispo.Unternehmer=ADRUN.id"));
    q.SQL().Add(QStringLiteral("where Datum >= #03/01/2004# and Datum <= #03/31/2004#"));
    q.SQL().Add(QStringLiteral("order by Posnr"));
    q.Open();
    // The date range covers dispo IDs 1 and 2. ID 3 falls outside it.
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_FALSE(q.FieldByName(QStringLiteral("Kunde"))->CanModify());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Abgerechnet"))->CanModify());
    // Controls are disabled for the loop so linked views are not notified on every Edit/Post.
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        q.FieldByName(QStringLiteral("Abgerechnet"))->SetAsBoolean(true);
        q.Post();
    }
    q.First();
    q.EnableControls();
    // IDs 1 and 2 are marked and ID 3 is not. Every Kunde id is unchanged, so the aliased name
    // column was never written into dispo.Kunde.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(ID || ':' || Abgerechnet || ':' || Kunde) from dispo")).toString(),
              QStringLiteral("1:1:1,2:1:2,3:0:3"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Name) from Adresse")).toString(),
              QStringLiteral("Kunde A,Fuhrbetrieb B,Kunde mit einem sehr langen Namen, der mehr als vierzig Zeichen hat"));

    // the table under an alias of its own
    Query aliased;
    aliased.SetDatabase(m_conn.get());
    aliased.SetUpdateTable(QStringLiteral("dispo"));
    // The update table appears only under its alias d. PosNr sorts as text, so the first row is
    // "10", which is ID 2.
    aliased.SQL().SetText(QStringLiteral("select d.PosNr, a.Name from dispo d join Adresse a on a.id = d.Kunde order by d.PosNr"));
    aliased.Open();
    aliased.Edit();
    aliased.FieldByName(QStringLiteral("PosNr"))->SetAsString(QStringLiteral("10a"));
    aliased.Post();
    EXPECT_EQ(scalar(QStringLiteral("select PosNr from dispo where ID = 2")).toString(), QStringLiteral("10a"));
}

} // namespace
