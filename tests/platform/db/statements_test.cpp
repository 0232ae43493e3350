// The programs' own statements, run through the layer against small tables shaped like theirs.
#include "fixture.h"

#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <QFile>

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

// Shares one Query among every step of a test: each call to q() or column() closes and rewrites
// the same m_q. A reference taken from an earlier q() call is therefore the same object, and the
// next call closes it.
class StatementsTest : public dbtest::DbTest
{
protected:
    // Prepares m_q for a new statement. It closes whatever the query held, points it at the test
    // connection and replaces its SQL with the given lines, in order. It neither opens nor
    // executes, so callers pick Open() for a result set or ExecSQL() for a change, and may set
    // parameters in between.
    Query &q(const QStringList &lines)
    {
        // Closing first drops any result set the previous caller left open before its SQL text is
        // replaced.
        m_q.Close();
        m_q.SetDatabase(m_conn.get());
        m_q.SQL().Clear();
        for (const QString &l : lines)
            m_q.SQL().Add(l);
        return m_q;
    }
    // Runs a one-off SELECT and returns one field's display text for every row, in result order;
    // an empty result gives an empty list. The field is looked up by the name as given, which lets
    // the tests check lookups across case, e.g. gruppe selected but Gruppe read.
    QStringList column(const QStringList &lines, const char *field)
    {
        Query &query = q(lines);
        query.Open();
        QStringList out;
        // First, then Next until Eof, visits each row once; closing afterwards leaves the shared
        // m_q closed for the next statement.
        for (query.First(); !query.Eof(); query.Next())
            out << query.FieldByName(QString::fromLatin1(field))->DisplayText();
        query.Close();
        return out;
    }
    // The single Query behind q() and column(); it lives as long as the test, so references
    // returned by q() stay valid.
    Query m_q;
};

// Tables and rows shaped like the fleet program's. Typ fills one column per row, so each lookup
// column has its own list, and NULLs and one empty string must be filtered out. Reparaturen has a
// column whose name needs quoting, and one Austausch row has no category, so it drops out of joins
// on Tkategorie.
const char *Fleet =
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40), Beschreibung TEXT,"
    "  Hersteller VARCHAR(30), Typ INTEGER, Kaufdatum DATE, Aktiv BOOLEAN);"
    "CREATE TABLE Typ (Id INTEGER PRIMARY KEY AUTOINCREMENT, Verbrauch VARCHAR(50), Hersteller VARCHAR(50), FTyp VARCHAR(50));"
    "CREATE TABLE Reparaturen (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fid INTEGER, Datum DATE, Firma VARCHAR(50),"
    "  Beschreibung TEXT, \"Rec-Nr\" VARCHAR(20), Kurztitel VARCHAR(30), Betrag CURRENCY);"
    "CREATE TABLE Austausch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Rid INTEGER, Ersatzteil VARCHAR(30),"
    "  Betriebsstunden INTEGER, Notiz TEXT, Betrag CURRENCY, Typ INTEGER);"
    "CREATE TABLE Tkategorie (Typname VARCHAR(20), Nr INTEGER PRIMARY KEY AUTOINCREMENT, Reihe INTEGER);"
    "INSERT INTO Fahrzeug (Fahrzeug, Typ, Aktiv) VALUES ('LKW 1', 3, 1), ('Bagger', 3, NULL);"
    "INSERT INTO Typ (Verbrauch, Hersteller, FTyp) VALUES ('Diesel', NULL, NULL), (NULL, 'MAN', NULL),"
    "  (NULL, NULL, 'Kipper'), ('Öl', 'Öl-Werk', NULL), ('', NULL, NULL);"
    "INSERT INTO Reparaturen (Fid, Datum, Firma, \"Rec-Nr\", Betrag) VALUES"
    "  (1, '2007-05-10 00:00:00', 'Meyer', 'R-17', 40), (2, '2006-01-10 00:00:00', 'Huber', 'R-3', 10);"
    "INSERT INTO Tkategorie (Typname, Reihe) VALUES ('Motor', 1), ('Bremse', 2);"
    "INSERT INTO Austausch (Rid, Ersatzteil, Betrag, Typ) VALUES (1, 'Filter', 10, 1), (1, 'Reifen', 30, 2),"
    "  (2, 'Kette', 5, 2), (2, 'ohne Kategorie', 1, NULL);";

TEST_F(StatementsTest, FleetStatements)
{
    open(QString::fromUtf8(Fleet));
    // NULL and '' both fail <> '', so of Typ's five rows only Kipper has a type.
    EXPECT_EQ(column({"select id,Ftyp from typ where Ftyp <> '' order by Ftyp"}, "Ftyp"), QStringList{"Kipper"});
    EXPECT_EQ(column({"select Hersteller from typ where hersteller <> '' order by hersteller"}, "Hersteller"),
              (QStringList{"MAN", "Öl-Werk"}));
    // The row holding '' is dropped along with the NULLs, leaving Diesel and Öl.
    EXPECT_EQ(column({"select id,verbrauch from typ where verbrauch <> '' order by verbrauch"}, "verbrauch"),
              (QStringList{"Diesel", "Öl"}));
    // The same filters, written with a double-quoted empty string and split over two lines, must
    // give the same lists as the single-quoted form above.
    EXPECT_EQ(column({"select verbrauch from Typ", "where verbrauch <> \"\""}, "verbrauch"), (QStringList{"Diesel", "Öl"}));
    EXPECT_EQ(column({"select hersteller from Typ", "where hersteller <> \"\""}, "hersteller"), (QStringList{"MAN", "Öl-Werk"}));
    EXPECT_EQ(column({"select Ftyp from Typ", "where ftyp <> \"\""}, "Ftyp"), QStringList{"Kipper"});

    // The parameter :Reparatur is set by name before Open; repair 1 has parts costing 10 and 30,
    // so the sum is 40, read back as a currency value.
    Query &summe = q({"SELECT sum(betrag) as summe", "FROM austausch ", "where Austausch.rid = :Reparatur"});
    summe.ParamByName(QStringLiteral("Reparatur"))->SetAsInteger(1);
    summe.Open();
    EXPECT_EQ(summe.FieldByName(QStringLiteral("summe"))->AsCurrency(), platform::sys::Currency(40.0));
    summe.Close();
    // Closing before the new value and opening again runs the statement once more, now for rid 0.
    summe.ParamByName(QStringLiteral("Reparatur"))->SetAsInteger(0);
    summe.Open();
    EXPECT_TRUE(summe.FieldByName(QStringLiteral("summe"))->IsNull()); // no parts: an empty sum
    // The NULL sum still reads as 0.0 when taken as a float.
    EXPECT_EQ(summe.FieldByName(QStringLiteral("summe"))->AsFloat(), 0.0);

    // An implicit four-table join. The Austausch row whose Typ is NULL matches no Tkategorie.nr,
    // so 3 of its 4 rows remain. Typname is renamed Kategorie and the result sorts on that alias,
    // then on datum.
    Query &parts = q({"select austausch.Ersatzteil,Austausch.Betriebsstunden,Austausch.Betrag,Typname as Kategorie,",
                      "          reparaturen.id,reparaturen.datum,fahrzeug.fahrzeug,fahrzeug.aktiv",
                      "from tkategorie,austausch,reparaturen,fahrzeug",
                      "where austausch.typ = nr and reparaturen.id = austausch.rid and reparaturen.fid = fahrzeug.id",
                      "order by Kategorie,datum"});
    parts.Open();
    EXPECT_EQ(parts.RecordCount(), 3);
    // Bremse sorts before Motor, so the first row is a brake part.
    EXPECT_EQ(parts.FieldByName(QStringLiteral("Kategorie"))->AsString(), QStringLiteral("Bremse"));
    // The column declared DATE comes back as a date field, which the filter below compares against
    // day.month.year strings.
    EXPECT_EQ(parts.FieldByName(QStringLiteral("datum"))->DataType(), ftDate);
    // A filter on the open result: only repair 1 lies in 2007 and belongs to LKW 1. It has two
    // categorized parts, Filter and Reifen, so RecordCount drops from 3 to 2.
    parts.SetFilter(QStringLiteral("Datum >= '01.01.2007' and Datum <= '31.12.2007' and Fahrzeug = 'LKW 1'"));
    parts.SetFiltered(true);
    EXPECT_EQ(parts.RecordCount(), 2);
    // A bare boolean field as the whole filter keeps rows where it is true. LKW 1 has Aktiv 1 and
    // Bagger NULL, so again only repair 1's two parts remain.
    parts.SetFilter(QStringLiteral("aktiv"));
    EXPECT_EQ(parts.RecordCount(), 2);

    // a column whose name needs quoting is written back
    Table rep;
    rep.SetDatabase(m_conn.get());
    // The name carries a .DB suffix yet addresses the Reparaturen table, as the check below
    // confirms.
    rep.SetTableName(QStringLiteral("Reparaturen.DB"));
    // Open places the table on its first row, Id 1, which Edit then changes.
    rep.Open();
    rep.Edit();
    // The field is found by the lower-case name rec-nr although the column is "Rec-Nr".
    rep.FieldByName(QStringLiteral("rec-nr"))->SetAsString(QStringLiteral("R-18"));
    rep.Post();
    // The value is read back by a separate statement, so it shows what Post stored in the
    // database.
    EXPECT_EQ(scalar(QStringLiteral("select \"Rec-Nr\" from Reparaturen where Id = 1")).toString(), QStringLiteral("R-18"));
}

// Schema for the train program. Weekday flags default to 0, Do is quoted because DO is an SQLite
// keyword, and Zeit holds a time of day on the date 1899-12-30. The fahrplan dates decide which
// trains the activation updates below switch on or off.
const char *Trains =
    "CREATE TABLE Stamm_Gruppen (id INTEGER PRIMARY KEY AUTOINCREMENT, Gruppe VARCHAR(50) COLLATE NOCASE, \"Priorität\" INTEGER);"
    "CREATE TABLE Stamm_Terminal (ID INTEGER PRIMARY KEY AUTOINCREMENT, Zug REAL, Terminal VARCHAR(255) COLLATE NOCASE,"
    "  LS DATETIME, Zeit DATETIME, Gruppe INTEGER, Mo BOOLEAN NOT NULL DEFAULT 0, Di BOOLEAN NOT NULL DEFAULT 0,"
    "  Mi BOOLEAN NOT NULL DEFAULT 0, \"Do\" BOOLEAN NOT NULL DEFAULT 0, Fr BOOLEAN NOT NULL DEFAULT 0,"
    "  Sa BOOLEAN NOT NULL DEFAULT 0, So BOOLEAN NOT NULL DEFAULT 0, statistik BOOLEAN NOT NULL DEFAULT 0,"
    "  aktiv BOOLEAN NOT NULL DEFAULT 0, fahrplan_start DATETIME, fahrplan_ende DATETIME);"
    "CREATE TABLE Tagesdaten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20) COLLATE NOCASE, Datum DATETIME,"
    "  Zugid INTEGER, Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255) COLLATE NOCASE);"
    "INSERT INTO Stamm_Gruppen (Gruppe, \"Priorität\") VALUES ('Nord', 1), ('Süd', 2);"
    "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, Mo, \"Do\", statistik, aktiv, fahrplan_start, fahrplan_ende) VALUES"
    "  (41017, 'Hamburg', '1899-12-30 05:20:00', 1, 1, 1, 1, 0, '2007-03-01 00:00:00', '2007-03-31 00:00:00'),"
    "  (41020, 'Bremen', '1899-12-30 08:50:00', 2, 1, 0, 1, 1, '2007-04-01 00:00:00', NULL),"
    "  (41023, 'Kiel', '1899-12-30 04:30:00', 1, 0, 1, 0, 1, NULL, NULL),"
    "  (41026, 'Lübeck', '1899-12-30 14:00:00', 1, 0, 0, 1, 1, '2007-01-01 00:00:00', '2007-02-28 00:00:00');";

TEST_F(StatementsTest, TrainStatementsAndTheirSqlFiles)
{
    open(QString::fromUtf8(Trains));
    // the active flags of a start on 01.03.2007
    const QString T = QStringLiteral("#03/01/2007#");
    // Dates are written as #MM/DD/YYYY# literals. Only Hamburg runs from 01.03 to 31.03 and so
    // spans 01.03.2007; rows with a NULL start or end fail the comparison, so exactly one row
    // changes.
    Query &u = q({QStringLiteral("update stamm_terminal set aktiv=true where fahrplan_start<=%1 and fahrplan_ende >=%1").arg(T)});
    u.ExecSQL();
    EXPECT_EQ(u.RowsAffected(), 1);
    // The second pass turns off plans starting after or ending before the day: Bremen starts 01.04
    // and Lübeck ends 28.02. Kiel has no dates and keeps its 1, and Hamburg keeps the 1 just set,
    // giving 1,0,1,0 in row order.
    q({QStringLiteral("update stamm_terminal set aktiv=false where fahrplan_start>%1 or fahrplan_ende <%1").arg(T)}).ExecSQL();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(aktiv) from Stamm_Terminal")).toString(), QStringLiteral("1,0,1,0"));

    // The column is selected as gruppe but read as Gruppe, and select * must yield the same field
    // name.
    EXPECT_EQ(column({"select gruppe from stamm_gruppen"}, "Gruppe"), (QStringList{"Nord", "Süd"}));
    EXPECT_EQ(column({"select * from stamm_gruppen"}, "Gruppe"), (QStringList{"Nord", "Süd"}));

    // the SQL files, loaded line by line, with the program's lines appended
    auto writeFile = [&](const char *name, const char *text) {
        // Writes the text as a file in the test's directory and returns its full path; the file is
        // closed when f leaves scope at the end of the lambda, before any query loads it.
        QFile f(file(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // Lines end with CRLF here and with LF in the two files below. LoadFromFile must split both
    // alike, so that the appended WHERE, AND and ORDER BY lines continue the statement.
    const QString tagesstart = writeFile("tagesstart.sql",
        "INSERT INTO Tagesdaten ( Zugid, Sollzeit )\r\nSELECT Stamm_Terminal.ID, Stamm_Terminal.Zeit\r\nFROM Stamm_Terminal\r\n");
    const QString tagesdaten = writeFile("tagesdaten.sql",
        "SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, Stamm_Terminal.Terminal, "
        "Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, Stamm_Gruppen.Gruppe\n"
        "FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON Tagesdaten.Zugid = Stamm_Terminal.ID) "
        "ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe\n");
    const QString anzahl = writeFile("anzahlzuege.sql",
        "SELECT Stamm_Terminal.Terminal, Stamm_Terminal.Zug, Tagesdaten.datum\nFROM Tagesdaten,stamm_terminal\n"
        "where stamm_terminal.id = tagesdaten.zugid\n");
    const QString L = QStringLiteral("#05/17/2007#"); // a Thursday

    // day start: nothing there yet
    Query &check = q({QStringLiteral("select datum from tagesdaten where datum = ") + L});
    // Tagesdaten is still empty at this point, so no row has the day's date.
    check.Open();
    EXPECT_EQ(check.RecordCount(), 0);
    // An empty line list still resets the shared query; the SQL then comes from the file, with one
    // more line appended.
    Query &start = q({});
    start.SQL().LoadFromFile(tagesstart);
    // The weekday column Do is named unquoted here. Hamburg and Kiel run on Thursdays, so two rows
    // are copied into Tagesdaten, each with its Zeit as Sollzeit.
    start.SQL().Add(QStringLiteral("where %1=true").arg(QStringLiteral("Do")));
    start.ExecSQL();
    EXPECT_EQ(start.RowsAffected(), 2);
    // The copied rows have no Datum yet; this stamps every row still NULL with the day, here both
    // new ones.
    Query &date = q({QStringLiteral("UPDATE Tagesdaten SET Tagesdaten.Datum = %1").arg(L), "WHERE Tagesdaten.Datum Is Null"});
    date.ExecSQL();
    EXPECT_EQ(date.RowsAffected(), 2);
    // a special train
    Table sonderzug;
    sonderzug.SetDatabase(m_conn.get());
    sonderzug.SetTableName(QStringLiteral("Stamm_Terminal"));
    sonderzug.Open();
    // Append then Post inserts a new train; aktiv and the weekday flags take their default 0, and
    // Zeit stays NULL.
    sonderzug.Append();
    sonderzug.FieldByName(QStringLiteral("Zug"))->SetAsInteger(4711);
    sonderzug.FieldByName(QStringLiteral("Gruppe"))->SetAsInteger(1);
    sonderzug.FieldByName(QStringLiteral("statistik"))->SetAsBoolean(true);
    sonderzug.Post();
    // After Post the ID field holds the key the database assigned: 5, following the schema's four
    // rows.
    const int n = sonderzug.FieldByName(QStringLiteral("ID"))->AsInteger();
    EXPECT_EQ(n, 5);
    sonderzug.Close();
    Query &special = q({});
    special.SQL().LoadFromFile(tagesstart);
    // The same day-start file, restricted to the new train by its id, adds one Tagesdaten row with
    // a NULL Sollzeit; the next update stamps it with the day.
    special.SQL().Add(QStringLiteral("where id=%1").arg(n));
    special.ExecSQL();
    q({QStringLiteral("UPDATE Tagesdaten SET Tagesdaten.Datum = %1").arg(L), "WHERE Tagesdaten.Datum Is Null"}).ExecSQL();

    // the day's rows of group 1
    Query &day = q({});
    // Naming the update table sends edits on this join to Tagesdaten; it is cleared again after
    // use because the same query object serves the statements below.
    day.SetUpdateTable(QStringLiteral("Tagesdaten"));
    day.SQL().LoadFromFile(tagesdaten);
    // arg is applied twice: %1 takes the date and %2 the group number 1.
    day.SQL().Add(QStringLiteral("where datum=%1 and stamm_terminal.gruppe=%2").arg(L).arg(1));
    day.SQL().Add(QStringLiteral("order by Sollzeit"));
    day.Open();
    QStringList trains;
    for (day.First(); !day.Eof(); day.Next())
        trains << day.FieldByName(QStringLiteral("Zug"))->DisplayText() + u'@' + day.FieldByName(QStringLiteral("Sollzeit"))->DisplayText();
    // Group 1 holds Hamburg, Kiel and the special train. The special train has no Sollzeit, so its
    // time prints empty and sorts first. Date-times display as day.month.year with seconds.
    EXPECT_EQ(trains, (QStringList{"4711@", "41023@30.12.1899 04:30:00", "41017@30.12.1899 05:20:00"}));
    // Last in Sollzeit order is Hamburg, whose Stamm_Terminal ID is 1. Istzeit is given in display
    // form and stored in the database's text form, with seconds added.
    day.Last();
    day.Edit();
    day.FieldByName(QStringLiteral("Istzeit"))->SetAsString(QStringLiteral("30.12.1899 05:27"));
    day.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Istzeit from Tagesdaten where Zugid = 1")).toString(),
              QStringLiteral("1899-12-30 05:27:00"));
    day.Close();
    day.SetUpdateTable(QString());

    // weekly evaluation
    Query &week = q({});
    week.SQL().LoadFromFile(tagesdaten);
    // The two dates fill %1 and %2 in one call, then the group fills the lowest marker left, %3.
    week.SQL().Add(QStringLiteral("where datum>=%1 and datum <=%2 and stamm_terminal.gruppe=%3")
                       .arg(QStringLiteral("#05/14/2007#"), QStringLiteral("#05/20/2007#"))
                       .arg(1));
    week.SQL().Add(QStringLiteral("order by datum"));
    week.Open();
    // All three rows of group 1 lie on 17.05, inside the week 14.05 to 20.05.
    EXPECT_EQ(week.RecordCount(), 3);
    week.Close();

    // monthly count: only active trains
    Query &count = q({});
    count.SQL().LoadFromFile(anzahl);
    // The file's last line is a WHERE clause, so the appended line continues it with AND; aktiv
    // stands alone as a boolean test.
    count.SQL().Add(QStringLiteral("and aktiv and tagesdaten.Datum >= %1 and tagesdaten.datum <= %2")
                        .arg(QStringLiteral("#05/01/2007#"), QStringLiteral("#05/31/2007#")));
    count.SQL().Add(QStringLiteral("ORDER BY Stamm_Terminal.Zug,stamm_terminal.terminal"));
    count.Open();
    EXPECT_EQ(count.RecordCount(), 2); // Hamburg and Kiel; the special train has no active flag
    EXPECT_EQ(count.FieldByName(QStringLiteral("Terminal"))->AsString(), QStringLiteral("Hamburg"));
    count.Close();
    // Without the aktiv condition the special train is listed too. The trailing semicolon is
    // accepted, and Zug, a REAL column, displays without decimals.
    EXPECT_EQ(column({"SELECT Stamm_Terminal.Terminal, Stamm_Terminal.Zug, Tagesdaten.datum", "FROM Tagesdaten,stamm_terminal",
                      "where stamm_terminal.id = tagesdaten.zugid", "ORDER BY Stamm_Terminal.Zug;"},
                     "Zug"),
              (QStringList{"4711", "41017", "41023"}));

    // day delete
    Query &del = q({QStringLiteral("delete * from tagesdaten where datum=") + L});
    del.ExecSQL();
    // The "delete * from" form is accepted and removes all three rows of the day.
    EXPECT_EQ(del.RowsAffected(), 3);
    // Deleting the day's rows leaves the five trains in Stamm_Terminal untouched.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Stamm_Terminal")).toInt(), 5);

    // a missing file is the class library's file error; the query stays closed
    Query &missing = q({});
    EXPECT_THROW(missing.SQL().LoadFromFile(file(QStringLiteral("nix.sql"))), platform::sys::EFOpenError);
}

// Schema for the haulage program. Adresse holds customers and contractors, told apart by the
// Unternehmer flag; Name and Ort compare without case; U_Fuss has no primary key. PosNr is text,
// so '10' sorts before '9'.
const char *Haulage =
    "CREATE TABLE Adresse (id INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(255) COLLATE NOCASE,"
    "  Strasse VARCHAR(50), PLZ VARCHAR(8), Ort VARCHAR(50), Matchcode VARCHAR(10), Telefon VARCHAR(50),"
    "  Stundensatz CURRENCY, Bemerkung TEXT, Unternehmer BOOLEAN NOT NULL DEFAULT 0, HCAufschlag CURRENCY);"
    "CREATE TABLE dispo (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DATETIME, PosNr VARCHAR(30) COLLATE NOCASE,"
    "  Kunde INTEGER, Unternehmer INTEGER, Fuss REAL, CtrTyp VARCHAR(10), CtrNr VARCHAR(30), Aufnahme VARCHAR(30),"
    "  Aktion VARCHAR(40), Adresse TEXT, Rueckgabe VARCHAR(30), Gewicht REAL, Produkt VARCHAR(50), Bestimmungsort TEXT,"
    "  BesonderheitenKunde TEXT, BesonderheitenUN TEXT, Ueberzeit REAL, NettoKunde CURRENCY, Rg VARCHAR(30),"
    "  NettoUnternehmer CURRENCY, Abgerechnet BOOLEAN NOT NULL DEFAULT 0, AbrID INTEGER, ueberzeitUN REAL);"
    "CREATE TABLE Kundenpreise (id INTEGER PRIMARY KEY AUTOINCREMENT, Kundenid INTEGER, zielid INTEGER, netto CURRENCY);"
    "CREATE TABLE Ziele (id INTEGER PRIMARY KEY AUTOINCREMENT, Ort VARCHAR(30) COLLATE NOCASE);"
    "CREATE TABLE U_Fuss (Fuss INTEGER);"
    "INSERT INTO Adresse (Name, Stundensatz, Unternehmer, HCAufschlag) VALUES ('b-Kunde', 45, 0, 40), ('Fahrer', 30, 1, 10),"
    "  ('A-Kunde', 50, 0, NULL);"
    "INSERT INTO Ziele (Ort) VALUES ('Hafen'), ('bahnhof');"
    "INSERT INTO Kundenpreise (Kundenid, zielid, netto) VALUES (1, 1, 250), (3, 1, 100);"
    "INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, Fuss, NettoKunde, NettoUnternehmer) VALUES"
    "  ('2004-03-01 00:00:00', '9', 1, 2, 20, 100, 80), ('2004-03-31 00:00:00', '10', 3, 2, 40, 50, 40);"
    "INSERT INTO U_Fuss (Fuss) VALUES (40), (20);";

TEST_F(StatementsTest, HaulageStatements)
{
    open(QString::fromUtf8(Haulage));
    // Unternehmer=false, the boolean written as a word, selects the two customers.
    EXPECT_EQ(column({"SELECT Adresse.id, Adresse.Name, Adresse.Strasse, Adresse.PLZ, Adresse.Ort, Adresse.Matchcode,"
                      "Adresse.Stundensatz,Adresse.HCaufschlag",
                      "FROM Adresse", "where Unternehmer=false", "order by Adresse.Name"},
                     "Name"),
              (QStringList{"A-Kunde", "b-Kunde"})); // names sort without regard to case
    // The only contractor, Fahrer, has an HCAufschlag of 10, which the CURRENCY column displays as
    // 10,00 €; the field is named in lower case.
    EXPECT_EQ(column({"SELECT Adresse.id, Adresse.Name, Adresse.Strasse, Adresse.PLZ, Adresse.Ort, Adresse.Matchcode,"
                      "Adresse.Stundensatz,Adresse.hcaufschlag",
                      "FROM Adresse", "where Unternehmer=true", "order by Adresse.Name"},
                     "hcaufschlag"),
              QStringList{"10,00 €"});
    // Ort is NOCASE, so bahnhof sorts before Hafen.
    EXPECT_EQ(column({"select id,ort from Ziele", "order by Ort"}, "Ort"), (QStringList{"bahnhof", "Hafen"}));
    // Customer 1 pays 250 to destination 1; customer 0 does not exist, so the same query with 0
    // yields no rows and an empty list.
    EXPECT_EQ(column({QStringLiteral("select netto from kundenpreise where zielid=%1 and kundenid=%2").arg(1).arg(1)}, "netto"),
              QStringList{"250,00 €"});
    EXPECT_TRUE(column({QStringLiteral("select netto from kundenpreise where zielid=%1 and kundenid=%2").arg(1).arg(0)}, "netto").isEmpty());

    // Adresse is joined twice, as ADR_KU for the customer and ADR_UN for the contractor, and the
    // rows are restricted to March 2004 by two date literals.
    Query &report = q({"SELECT dispo.Datum, dispo.PosNr, ADR_KU.Name AS Kunde, ADR_UN.Name AS Unternehmer, "
                       "ADR_Ku.Stundensatz as Kustunde, ADR_UN.Stundensatz as UNstunde, dispo.Fuss, dispo.CtrTyp, dispo.CtrNr, "
                       "dispo.Ueberzeit, dispo.UeberzeitUN, dispo.NettoKunde, dispo.Adresse, dispo.NettoUnternehmer, "
                       "dispo.Abgerechnet, dispo.AbrID, Dispo.Aufnahme, Dispo.Aktion, Dispo.Rueckgabe, Dispo.Gewicht, "
                       "Dispo.Produkt, Dispo.Bestimmungsort, Dispo.BesonderheitenKunde, Dispo.BesonderheitenUN",
                       "FROM (dispo INNER JOIN Adresse AS ADR_KU ON dispo.Kunde=ADR_KU.id) INNER JOIN Adresse AS ADR_UN "
                       "ON dispo.Unternehmer=ADR_UN.id",
                       "where Datum >= #03/01/2004# and Datum <= #03/31/2004#", "order by Posnr"});
    report.Open();
    // 24 is the number of columns listed in the SELECT.
    EXPECT_EQ(report.FieldCount(), 24);
    EXPECT_EQ(report.RecordCount(), 2);
    EXPECT_EQ(report.FieldByName(QStringLiteral("Kunde"))->AsString(), QStringLiteral("A-Kunde")); // PosNr 10 before 9
    // Field types follow the declared column types through the aliases: Stundensatz CURRENCY,
    // Abgerechnet BOOLEAN, and Adresse TEXT read as a memo.
    EXPECT_EQ(report.FieldByName(QStringLiteral("Kustunde"))->DataType(), ftCurrency);
    EXPECT_EQ(report.FieldByName(QStringLiteral("Abgerechnet"))->DataType(), ftBoolean);
    EXPECT_EQ(report.FieldByName(QStringLiteral("Adresse"))->DataType(), ftMemo);
    report.Close();

    // an option list without a key is written back by its rowid
    Table fuss;
    fuss.SetDatabase(m_conn.get());
    fuss.SetTableName(QStringLiteral("U_Fuss"));
    // The index field opens the table in Fuss order, so the first row holds 20.
    fuss.SetIndexFieldNames(QStringLiteral("Fuss"));
    fuss.Open();
    EXPECT_EQ(fuss.FieldByName(QStringLiteral("Fuss"))->AsInteger(), 20);
    fuss.Edit();
    fuss.FieldByName(QStringLiteral("Fuss"))->SetAsInteger(45);
    fuss.Post();
    // Only 45 remains afterwards, so the edit landed on the row that held 20 and Delete removed
    // the row holding 40.
    fuss.Last();
    fuss.Delete();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Fuss) from U_Fuss")).toString(), QStringLiteral("45"));
}

TEST_F(StatementsTest, DisplayEditorStatements)
{
    open(QStringLiteral("CREATE TABLE Image (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nr INTEGER, Datei VARCHAR(50),"
                        "  Zeit INTEGER, Aktiv BOOLEAN NOT NULL DEFAULT 0);"));
    Table image;
    image.SetDatabase(m_conn.get());
    image.SetTableName(QStringLiteral("Image"));
    image.Open();
    // Adds an image the way the editor does. The next Nr is one more than the largest so far; the
    // row is inserted and posted at once, then returned to edit mode for the caller's changes.
    auto neuesBild = [&] {
        // This reuses the shared query, so each call closes whatever m_q held before.
        Query &nr = q({"select nr from image order by nr desc"});
        nr.Open();
        const int next = nr.FieldByName(QStringLiteral("nr"))->AsInteger() + 1; // empty reads as 0
        nr.Close();
        image.Append();
        image.FieldByName(QStringLiteral("Nr"))->SetAsInteger(next);
        image.Post();
        image.Edit();
    };
    neuesBild();
    image.FieldByName(QStringLiteral("Datei"))->SetAsString(QStringLiteral("a.jpg"));
    image.Cancel(); // the new row stays, only the later change goes
    neuesBild();
    // Posting with no changes keeps the second row as inserted, with Nr 2.
    image.Post();
    // Each row renders as Nr:Datei:Aktiv, with - for a NULL file name and Aktiv at its default 0.
    // Row 1 has no file because the Cancel dropped it.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Nr || ':' || ifnull(Datei, '-') || ':' || Aktiv) from Image")).toString(),
              QStringLiteral("1:-:0,2:-:0"));
}

} // namespace
