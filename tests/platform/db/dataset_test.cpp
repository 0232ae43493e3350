// Reading: opening tables and queries, field types, display text, navigation, notifications.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

// Schema and rows shared by the navigation, ordering and query tests: groups 1 and 2, four
// terminals of which three belong to group 1, and three daily rows of which two fall on
// 2007-05-14. Clock times are stored on 1899-12-30, so a date-time column here carries only a time
// of day. The last row's actual time falls on the following day, past midnight.
const char *Trains =
    "CREATE TABLE Stamm_Gruppen (id INTEGER PRIMARY KEY AUTOINCREMENT, Gruppe VARCHAR(50) COLLATE NOCASE);"
    "CREATE TABLE Stamm_Terminal (ID INTEGER PRIMARY KEY AUTOINCREMENT, Zug REAL, Terminal VARCHAR(255) COLLATE NOCASE,"
    "  Zeit DATETIME, Gruppe INTEGER, statistik BOOLEAN NOT NULL DEFAULT 0, aktiv BOOLEAN NOT NULL DEFAULT 0);"
    "CREATE TABLE Tagesdaten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Lage VARCHAR(20), Datum DATETIME, Zugid INTEGER,"
    "  Sollzeit DATETIME, Istzeit DATETIME, Bemerkung VARCHAR(255));"
    "CREATE INDEX Stamm_Terminal_GruppeZeit ON Stamm_Terminal (Gruppe, Zeit);"
    "INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('Nord'), ('Süd');"
    "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES"
    "  (41017, 'Hamburg', '1899-12-30 05:20:00', 1, 1, 1),"
    "  (41020, 'Bremen', '1899-12-30 08:50:00', 2, 0, 1),"
    "  (41023, 'Kiel', '1899-12-30 04:30:00', 1, 1, 0),"
    "  (41024, 'Kiel 2', '1899-12-30 04:30:00', 1, 1, 0);"
    "INSERT INTO Tagesdaten (Datum, Zugid, Sollzeit, Istzeit, Bemerkung) VALUES"
    "  ('2007-05-14 00:00:00', 1, '1899-12-30 05:20:00', '1899-12-30 05:27:00', 'spät'),"
    "  ('2007-05-14 00:00:00', 2, '1899-12-30 08:50:00', NULL, NULL),"
    "  ('2007-05-15 00:00:00', 1, '1899-12-30 05:20:00', '1899-12-31 00:10:00', '');";

// One column for each declared type that maps to a field type, with a first row of values and a
// second row that is NULL throughout, so one table checks both conversion and null handling. The
// memo value '1e5' checks that TEXT content is not read as a number.
const char *Kinds =
    "CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT, s VARCHAR(10), m TEXT, i INTEGER, f REAL, c CURRENCY,"
    "  d DATE, dt DATETIME, t TIME, b BOOLEAN);"
    "INSERT INTO k (s, m, i, f, c, d, dt, t, b) VALUES"
    "  ('abc', '1e5', 42, 1234.5678, 1234.5, '2007-01-01 00:00:00', '2007-05-14 09:05:00', '1899-12-30 09:05:00', 1),"
    "  (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

// Each test calls open() before table() or query(), since both read m_conn, which the base fixture
// sets when it opens the database.
class ReadTest : public dbtest::DbTest
{
protected:
    // Rebinds the same member on each call, so a second call in one test reconfigures the dataset
    // the caller already holds instead of creating a new one.
    Table &table(const QString &name)
    {
        m_table.SetDatabase(m_conn.get());
        m_table.SetTableName(name);
        return m_table;
    }
    // Like table(), this returns the same m_query every time. In QueryErrorsAndEmptyResults the
    // references q, bad, action and malformed therefore all name one object.
    Query &query(const QString &sql)
    {
        m_query.SetDatabase(m_conn.get());
        m_query.SQL().SetText(sql);
        return m_query;
    }
    Table m_table;
    Query m_query;
};

TEST_F(ReadTest, ColumnsAreTypedFromTheirDeclaredTypes)
{
    open(QString::fromUtf8(Kinds));
    Table &t = table(QStringLiteral("k"));
    t.Open();
    struct Expect
    {
        const char *name;
        FieldType type;
        int size;
    };
    // Only the VARCHAR column reports a size, taken from its declaration. The key is typed
    // auto-increment, and CURRENCY, DATE, TIME and BOOLEAN each get a field type of their own.
    for (const Expect &e : {Expect{"id", ftAutoInc, 0}, Expect{"s", ftString, 10}, Expect{"m", ftMemo, 0},
                            Expect{"i", ftInteger, 0}, Expect{"f", ftFloat, 0}, Expect{"c", ftCurrency, 0},
                            Expect{"d", ftDate, 0}, Expect{"dt", ftDateTime, 0}, Expect{"t", ftTime, 0},
                            Expect{"b", ftBoolean, 0}}) {
        Field *f = t.FieldByName(QString::fromLatin1(e.name));
        EXPECT_EQ(f->DataType(), e.type) << e.name;
        EXPECT_EQ(f->Size(), e.size) << e.name;
    }
    EXPECT_TRUE(t.FieldByName(QStringLiteral("id"))->ReadOnly());
    EXPECT_EQ(t.FieldByName(QStringLiteral("m"))->AsString(), QStringLiteral("1e5"));
    // The expected variant is built from qlonglong to match the integer type the field returns.
    EXPECT_EQ(t.FieldByName(QStringLiteral("i"))->Value(), QVariant(qlonglong(42)));
    EXPECT_EQ(t.FieldByName(QStringLiteral("dt"))->AsDateTime(), QDateTime(QDate(2007, 5, 14), QTime(9, 5)));
    // The TIME column is read as a date-time, and only its time part is compared.
    EXPECT_EQ(t.FieldByName(QStringLiteral("t"))->AsDateTime().time(), QTime(9, 5));
    EXPECT_TRUE(t.FieldByName(QStringLiteral("b"))->AsBoolean());
    EXPECT_EQ(t.FieldByName(QStringLiteral("c"))->AsCurrency(), platform::sys::Currency(1234.5));
}

TEST_F(ReadTest, DisplayAndEditTextFollowTypeAndFormat)
{
    open(QString::fromUtf8(Kinds));
    Table &t = table(QStringLiteral("k"));
    // Declared fields replace the automatic set, so id is not among the fields; the NULL loop
    // after Next() depends on this, because id would not be NULL on row 2.
    t.AddField(QStringLiteral("s"), ftString, 10);
    // "## L" adds a literal suffix: 42 shows as "42 L", and the edit text shows the same.
    t.AddField(QStringLiteral("i"), ftInteger)->SetDisplayFormat(QStringLiteral("## L"));
    Field *f = t.AddField(QStringLiteral("f"), ftFloat);
    // A calculated field, filled only by OnCalcFields below. Precision 7 gives seven significant
    // digits, so 1234.5678 shows as 1234,568.
    Field *f7 = t.AddCalcField(QStringLiteral("f7"), ftFloat);
    f7->SetPrecision(7);
    t.AddField(QStringLiteral("c"), ftCurrency);
    t.AddField(QStringLiteral("d"), ftDate);
    t.AddField(QStringLiteral("dt"), ftDateTime);
    Field *hm = t.AddCalcField(QStringLiteral("hm"), ftDateTime);
    hm->SetDisplayFormat(QStringLiteral("hh:mm"));
    t.AddField(QStringLiteral("t"), ftTime);
    t.AddField(QStringLiteral("b"), ftBoolean);
    // a time of day in a date-time field, as the daily timetable's scheduled time
    Field *soll = t.AddCalcField(QStringLiteral("soll"), ftDateTime);
    soll->SetDisplayFormat(QStringLiteral("hh:mm"));
    // Copies the stored values into the calculated fields so they show with their own precision
    // and format. On the second row it copies NULLs, which the loop after Next() checks.
    t.OnCalcFields = [](DataSet &ds) {
        ds.FieldByName(QStringLiteral("f7"))->SetValue(ds.FieldByName(QStringLiteral("f"))->Value());
        ds.FieldByName(QStringLiteral("hm"))->SetValue(ds.FieldByName(QStringLiteral("dt"))->Value());
        ds.FieldByName(QStringLiteral("soll"))->SetValue(ds.FieldByName(QStringLiteral("t"))->Value());
    };
    t.Open();
    struct Expect
    {
        const char *field;
        const char *display;
        const char *edit;
    };
    // Expected texts use a comma for decimals and a dot for thousands. Currency shows grouping and
    // a euro sign but edits as a bare 1234,50. The integer's display format also shapes its edit
    // text, but for hm and soll it changes only the display text.
    for (const Expect &e : {Expect{"s", "abc", "abc"}, Expect{"i", "42 L", "42 L"},
                            Expect{"f", "1234,5678", "1234,5678"}, Expect{"f7", "1234,568", "1234,568"},
                            Expect{"c", "1.234,50 €", "1234,50"}, Expect{"d", "01.01.2007", "01.01.2007"},
                            Expect{"dt", "14.05.2007 09:05:00", "14.05.2007 09:05:00"},
                            Expect{"hm", "09:05", "14.05.2007 09:05:00"}, Expect{"t", "09:05:00", "09:05:00"},
                            Expect{"soll", "09:05", "09:05:00"},
                            Expect{"b", "True", "True"}}) {
        EXPECT_EQ(t.FieldByName(QString::fromLatin1(e.field))->DisplayText(), QString::fromUtf8(e.display)) << e.field;
        EXPECT_EQ(t.FieldByName(QString::fromLatin1(e.field))->Text(), QString::fromUtf8(e.edit)) << e.field;
    }
    // A format set while the table is open takes effect at once: "#,##0.00" rounds 1234.5678 to
    // two places and groups thousands, giving 1.234,57.
    f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(f->DisplayText(), QStringLiteral("1.234,57"));
    // Moves to the second row, the all-NULL one; the calculated fields copy those NULLs too.
    t.Next();
    for (Field *x : t.Fields()) {
        EXPECT_TRUE(x->IsNull()) << x->FieldName().toStdString();
        EXPECT_EQ(x->DisplayText(), QString()) << x->FieldName().toStdString();
    }
    // Typed getters on NULL return neutral values (0, false, an invalid date-time) instead of
    // throwing.
    EXPECT_EQ(t.FieldByName(QStringLiteral("i"))->AsInteger(), 0);
    EXPECT_FALSE(t.FieldByName(QStringLiteral("b"))->AsBoolean());
    EXPECT_FALSE(t.FieldByName(QStringLiteral("d"))->AsDateTime().isValid());
}

TEST_F(ReadTest, NavigationBofEofRecNoAndRecordCount)
{
    open(QString::fromUtf8(Trains));
    Table &t = table(QStringLiteral("Stamm_Terminal"));
    t.Open();
    EXPECT_EQ(t.State(), dsBrowse);
    // RecordCount is the number of rows fetched, 4 here. Bof is already true right after opening.
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    QStringList seen;
    // The loop ends when Next is called on the last row. Eof becomes true but the cursor stays on
    // that row, which the RecNo check relies on.
    for (t.First(); !t.Eof(); t.Next())
        seen << t.FieldByName(QStringLiteral("terminal"))->AsString();
    EXPECT_EQ(seen, (QStringList{"Hamburg", "Bremen", "Kiel", "Kiel 2"}));
    EXPECT_EQ(t.RecNo(), 4); // stays on the last record
    t.Prior();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_FALSE(t.Eof());
    // MoveBy returns the distance actually moved. From record 3 a step of -5 stops at record 1, so
    // it returns -2 and sets Bof.
    EXPECT_EQ(t.MoveBy(-5), -2);
    EXPECT_TRUE(t.Bof());
    // Last sets Eof even though no Next went past the end.
    t.Last();
    EXPECT_TRUE(t.Eof());
    t.SetRecNo(2);
    // Lookup ignores case, so "ZUG" finds Zug; record 2 is Bremen.
    EXPECT_EQ(t.FieldByName(QStringLiteral("ZUG"))->AsInteger(), 41020);
    EXPECT_FALSE(t.IsEmpty());
    // After Close the count is 0, and navigation throws instead of doing nothing.
    t.Close();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_THROW(t.First(), EDatabaseError);
}

TEST_F(ReadTest, FieldByNameIgnoresCaseAndNamesTheMissingField)
{
    open(QString::fromUtf8(Trains));
    Table &t = table(QStringLiteral("stamm_gruppen"));
    t.Open();
    // Both lookups ignore case and return the same Field. For an unknown name FindField gives
    // nullptr, while FieldByName throws.
    EXPECT_EQ(t.FieldByName(QStringLiteral("GRUPPE")), t.FindField(QStringLiteral("gruppe")));
    EXPECT_EQ(t.FindField(QStringLiteral("nix")), nullptr);
    try {
        t.FieldByName(QStringLiteral("Nix"));
        FAIL();
    } catch (const EDatabaseError &e) {
        // The message quotes the name exactly as the caller spelled it.
        EXPECT_EQ(e.message(), QStringLiteral("Feld 'Nix' nicht gefunden"));
    }
}

TEST_F(ReadTest, TableOrderFollowsIndexNameOrFieldNamesWithTheKeyLast)
{
    open(QString::fromUtf8(Trains));
    Table &t = table(QStringLiteral("Stamm_Terminal"));
    // Walks from First each time, so a changed order shows in full.
    auto order = [&] {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("Terminal"))->AsString();
        return out;
    };
    // The short name GruppeZeit is accepted for the index created as Stamm_Terminal_GruppeZeit.
    // Under (Gruppe, Zeit), group 1 holds Kiel and Kiel 2 at 04:30 and Hamburg at 05:20, then
    // comes group 2 with Bremen. The key ID puts Kiel before Kiel 2.
    t.SetIndexName(QStringLiteral("GruppeZeit"));
    t.Open();
    EXPECT_EQ(order(), (QStringList{"Kiel", "Kiel 2", "Hamburg", "Bremen"}));
    // Reorders an open table without a Close. Zeit alone gives the same sequence, 04:30, 04:30,
    // 05:20, 08:50, with ID again settling the tie.
    t.SetIndexFieldNames(QStringLiteral("Zeit"));
    EXPECT_EQ(order(), (QStringList{"Kiel", "Kiel 2", "Hamburg", "Bremen"}));
    t.SetIndexFieldNames(QStringLiteral("Terminal"));
    EXPECT_EQ(order(), (QStringList{"Bremen", "Hamburg", "Kiel", "Kiel 2"}));
    t.Close();
    // An unknown index name makes Open throw and leaves the table inactive.
    t.SetIndexName(QStringLiteral("Nix"));
    EXPECT_THROW(t.Open(), EDatabaseError);
    EXPECT_FALSE(t.Active());
}

TEST_F(ReadTest, QueryOverAJoinTypesColumnsFromTheirOrigin)
{
    open(QString::fromUtf8(Trains));
    // On 2007-05-14 there are two daily rows, for Hamburg in group 1 and Bremen in group 2, so g =
    // 1 leaves one row. The #MM/DD/YYYY# literal is translated before the engine runs the text.
    Query &q = query(QStringLiteral(
        "SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, "
        "Stamm_Terminal.Terminal, Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, Stamm_Gruppen.Gruppe\n"
        "FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON Tagesdaten.Zugid = Stamm_Terminal.ID) "
        "ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe\n"
        "where datum=#05/14/2007# and stamm_terminal.gruppe=:g\norder by Sollzeit"));
    // Parameter names match regardless of case, so "G" sets :g.
    q.ParamByName(QStringLiteral("G"))->SetAsInteger(1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    // Types come from the declared types of the source columns: Datum is DATETIME, Statistik is
    // BOOLEAN, and Gruppe is VARCHAR(50) with size 50.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Datum"))->DataType(), ftDateTime);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Statistik"))->DataType(), ftBoolean);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Gruppe"))->AsString(), QStringLiteral("Nord"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Gruppe"))->Size(), 50);
    EXPECT_EQ(q.FieldCount(), 9);
    // the same name twice: the second gets a suffix
    Query &dup = query(QStringLiteral("select s.id, t.id, sum(t.Zug) as summe from stamm_gruppen s, stamm_terminal t "
                                      "where s.id = t.gruppe group by s.id"));
    // Two result columns are both named id, and the second is exposed as id_1. The undeclared sum
    // is typed float; for the first group it is 41017 + 41023 + 41024 = 123064.
    dup.Open();
    EXPECT_EQ(dup.FieldCount(), 3);
    EXPECT_NE(dup.FindField(QStringLiteral("id_1")), nullptr);
    EXPECT_EQ(dup.FieldByName(QStringLiteral("summe"))->DataType(), ftFloat);
    EXPECT_DOUBLE_EQ(dup.FieldByName(QStringLiteral("summe"))->AsFloat(), 41017.0 + 41023 + 41024);
}

TEST_F(ReadTest, DeclaredFieldsAreMatchedByNameAndAMissingColumnFailsTheOpen)
{
    open(QString::fromUtf8(Trains));
    Query &q = query(QStringLiteral("select Terminal, Zug from stamm_terminal order by zug"));
    // Declared fields are matched to result columns by name, ignoring case, and keep their
    // declared order. So zug comes first although the SELECT lists Terminal first.
    Field *zug = q.AddField(QStringLiteral("zug"), ftFloat);
    zug->SetPrecision(7);
    q.AddField(QStringLiteral("TERMINAL"), ftString, 255);
    q.Open();
    EXPECT_EQ(q.Fields().first(), zug); // declared order
    // With precision 7, the float 41017 displays with no decimals.
    EXPECT_EQ(zug->DisplayText(), QStringLiteral("41017"));
    q.Close();
    // A declared field with no matching column fails the whole Open, names the field in the
    // message, and leaves the query closed.
    q.AddField(QStringLiteral("datum"), ftDateTime);
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Feld 'datum' nicht gefunden"));
    }
    EXPECT_FALSE(q.Active());
}

TEST_F(ReadTest, QueryErrorsAndEmptyResults)
{
    open(QString::fromUtf8(Trains));
    // No row has that date, so the query opens empty: Bof and Eof are both true, RecNo is 0 and
    // fields read as null.
    Query &q = query(QStringLiteral("select * from Tagesdaten where datum = #01/01/1990#"));
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Bof() && q.Eof());
    EXPECT_EQ(q.RecNo(), 0);
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Datum"))->IsNull());

    // contains() is used because the engine's error message carries more text than the phrase
    // checked.
    Query &bad = query(QStringLiteral("select nix from Tagesdaten"));
    try {
        bad.Open();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Die Spalte 'nix' gibt es nicht"))) << e.message().toStdString();
    }
    EXPECT_FALSE(bad.Active());
    // Open only accepts statements that return rows. A DELETE throws, and the count of 3
    // afterwards shows it did not run.
    Query &action = query(QStringLiteral("delete from Tagesdaten"));
    EXPECT_THROW(action.Open(), EDatabaseError);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Tagesdaten")).toInt(), 3);
    // The malformed literal reaches the engine unchanged and is rejected there.
    Query &malformed = query(QStringLiteral("select * from Tagesdaten where datum = #.3/1.#"));
    EXPECT_THROW(malformed.Open(), EDatabaseError);
    // the dataset is usable afterwards
    malformed.SQL().SetText(QStringLiteral("select count(*) as n from Tagesdaten"));
    malformed.Open();
    EXPECT_EQ(malformed.FieldByName(QStringLiteral("n"))->AsInteger(), 3);
}

TEST_F(ReadTest, QueryParametersExecSqlAndRowsAffected)
{
    open(QString::fromUtf8(Trains));
    // Both :name markers are counted as parameters as soon as the text is set, before any Open or
    // ExecSQL.
    Query &q = query(QStringLiteral("update stamm_terminal set aktiv=true where zug >= :von and zug <= :bis"));
    EXPECT_EQ(q.ParamCount(), 2);
    EXPECT_THROW(q.ParamByName(QStringLiteral("nix")), EDatabaseError);
    q.ParamByName(QStringLiteral("von"))->SetAsInteger(41020);
    q.ParamByName(QStringLiteral("bis"))->SetAsInteger(41023);
    // The update matches Bremen (41020, already active) and Kiel (41023), and RowsAffected counts
    // both. Afterwards Hamburg, Bremen and Kiel are active, giving 3.
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stamm_terminal where aktiv")).toInt(), 3);
    // a new text keeps the values of the names that stay; names in texts are no parameters
    q.SQL().SetText(QStringLiteral("select count(*) as n from stamm_terminal where zug >= :VON\nand ':bis' <> ''"));
    // VON matches the earlier von, so it keeps 41020. zug >= 41020 then counts Bremen, Kiel and
    // Kiel 2, giving 3.
    EXPECT_EQ(q.ParamCount(), 1);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("n"))->AsInteger(), 3);
}

// Records what bound controls hear.
class Recorder : public DataLink
{
public:
    // Events in the order they arrive; the test clears this list between steps.
    QStringList events;

protected:
    void ActiveChanged() override { events << QStringLiteral("active"); }
    void DataSetChanged() override { events << QStringLiteral("changed"); }
    void DataSetScrolled() override { events << QStringLiteral("scrolled"); }
    // When no field is passed, the entry is a bare "record:".
    void RecordChanged(Field *f) override { events << QStringLiteral("record:") + (f ? f->FieldName() : QString()); }
    void EditingChanged() override { events << QStringLiteral("editing"); }
    void UpdateData() override { events << QStringLiteral("update"); }
};

TEST_F(ReadTest, DataSourceTellsBoundControlsAboutOpeningMovingAndStates)
{
    open(QString::fromUtf8(Trains));
    Table &t = table(QStringLiteral("Stamm_Gruppen"));
    DataSource src;
    src.SetDataSet(&t);
    Recorder rec;
    rec.SetDataSource(&src);
    int stateChanges = 0;
    // Counts the source's state changes, including its own enabling and disabling, not only the
    // dataset's.
    src.OnStateChange = [&](DataSource &) { ++stateChanges; };
    t.Open();
    // Opening sends ActiveChanged, then a scroll to the first record.
    EXPECT_EQ(rec.events, (QStringList{"active", "scrolled"}));
    EXPECT_TRUE(rec.Active());
    rec.events.clear();
    t.Next();
    EXPECT_EQ(rec.events, (QStringList{"scrolled"}));
    rec.events.clear();
    t.Next(); // at the end: nothing moves
    EXPECT_TRUE(rec.events.isEmpty());
    // Disabling deactivates the link and sends ActiveChanged itself. The "active" seen after First
    // comes from here, since First reaches no link while the source is disabled.
    src.SetEnabled(false);
    EXPECT_FALSE(rec.Active());
    t.First();
    EXPECT_EQ(rec.events, (QStringList{"active"}));
    src.SetEnabled(true);
    rec.events.clear();

    // While controls are disabled no notification is sent. EnableControls then sends a single
    // DataSetChanged in place of the held-back scrolls.
    t.DisableControls();
    t.First();
    t.Next();
    EXPECT_TRUE(t.ControlsDisabled());
    EXPECT_TRUE(rec.events.isEmpty());
    t.EnableControls();
    EXPECT_EQ(rec.events, (QStringList{"changed"}));
    rec.events.clear();
    t.Close();
    EXPECT_EQ(rec.events, (QStringList{"active"}));
    EXPECT_FALSE(rec.Active());
    EXPECT_EQ(stateChanges, 4); // open, disabled, enabled, close
}

TEST_F(ReadTest, RecordViewReadsAnotherRowWithoutMoving)
{
    open(QString::fromUtf8(Trains));
    Table &t = table(QStringLiteral("Stamm_Gruppen"));
    int scrolls = 0;
    t.AfterScroll = [&](DataSet &) { ++scrolls; };
    t.Open();
    // Reset after Open, since opening itself scrolls.
    scrolls = 0;
    {
        // Shows record 2's values while the object lives and restores record 1 when it is
        // destroyed, without changing RecNo or firing AfterScroll.
        RecordView view(t, 2);
        EXPECT_EQ(t.FieldByName(QStringLiteral("Gruppe"))->AsString(), QStringLiteral("Süd"));
    }
    EXPECT_EQ(t.FieldByName(QStringLiteral("Gruppe"))->AsString(), QStringLiteral("Nord"));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
}

} // namespace
