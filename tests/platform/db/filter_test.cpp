// The filter expression language: filtering, searching without filtering, errors when set.
#include "fixture.h"

#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

using namespace platform::db;
using platform::sys::EDatabaseError;

namespace {

const char *Fleet =
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40), Aktiv BOOLEAN,"
    "  Kaufdatum DATE);"
    "INSERT INTO Fahrzeug (Fahrzeug, Aktiv, Kaufdatum) VALUES"
    "  ('LKW 1', 1, '2006-01-01 00:00:00'), ('lkw 1', 0, '2006-12-31 00:00:00'),"
    "  ('Bagger', NULL, NULL), ('O''Brien', 1, '2007-01-01 00:00:00');"
    "CREATE TABLE Verbrauch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fid INTEGER, Datum DATE, Vtyp INTEGER,"
    "  Menge REAL, Preis CURRENCY);"
    "INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Preis) VALUES"
    "  (1, '2006-01-01 00:00:00', 4, 50, 1.1), (1, '2006-12-31 00:00:00', 4, 20, NULL),"
    "  (2, '2007-01-01 00:00:00', 5, 10.5, 1.2), (3, NULL, NULL, NULL, NULL);";

class FilterTest : public dbtest::DbTest
{
protected:
    void SetUp() override { open(QString::fromUtf8(Fleet)); }

    QList<int> ids(DataSet &ds)
    {
        QList<int> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("Id"))->AsInteger();
        return out;
    }
    Table &table(Table &t, const char *name)
    {
        t.SetDatabase(m_conn.get());
        t.SetTableName(QString::fromLatin1(name));
        t.Open();
        return t;
    }
};

struct FilterCase
{
    const char *table;
    const char *filter;
    QList<int> ids;
};

TEST_F(FilterTest, ExpressionsSelectTheRightRows)
{
    const QList<FilterCase> cases = {
        {"Fahrzeug", "aktiv", {1, 4}},                        // a null Boolean fails the bare test
        {"Fahrzeug", "not Aktiv", {2}},                       // and the negated one too
        {"Fahrzeug", "Fahrzeug = 'LKW 1'", {1}},              // text compared exactly
        {"Fahrzeug", "Fahrzeug <> 'LKW 1'", {2, 3, 4}},
        {"Fahrzeug", "Kaufdatum <> '01.01.2006'", {2, 4}},    // a null never matches a comparison
        {"Fahrzeug", "Fahrzeug='O''Brien'", {4}},             // a doubled quote stands for a quote
        {"Fahrzeug", "ID = 2", {2}},
        {"Fahrzeug", "id >= 2 and AKTIV", {4}},
        {"Fahrzeug", "Kaufdatum >= '01.01.2006' and Kaufdatum <= '31.12.2006'", {1, 2}}, // bounds inclusive
        {"Fahrzeug", "Kaufdatum < '1.1.2007'", {1, 2}},       // lenient date text
        {"Fahrzeug", "", {1, 2, 3, 4}},
        {"Verbrauch", "Vtyp = 4 and Datum >= '01.01.2006' and Datum <= '31.12.2006'", {1, 2}},
        {"Verbrauch", "Vtyp = 4 and fid = 1", {1, 2}},
        {"Verbrauch", "VTyp = 7", {}},
        {"Verbrauch", "Menge > 10.5", {1, 2}},
        {"Verbrauch", "Menge >= 10.5", {1, 2, 3}},
        {"Verbrauch", "Preis = 1.1", {1}},
        {"Verbrauch", "Preis = '1,2'", {3}},                  // a number in German text form
    };
    for (const FilterCase &c : cases) {
        Table t;
        table(t, c.table);
        t.SetFilter(QString::fromUtf8(c.filter));
        t.SetFiltered(true);
        EXPECT_EQ(ids(t), c.ids) << c.filter;
        EXPECT_EQ(t.RecordCount(), c.ids.size()) << c.filter;
    }
}

TEST_F(FilterTest, ABadFilterFailsWhenSetAndThePreviousOneStays)
{
    Table t;
    table(t, "Verbrauch");
    t.SetFilter(QStringLiteral("Vtyp = 4"));
    t.SetFiltered(true);
    const QStringList bad = {
        QStringLiteral(" and faktiv"),                 // unknown field
        QStringLiteral("Vtyp = 4 and faktiv"),
        QStringLiteral("fid = "),                      // value missing
        QStringLiteral("Verbrauch = 'Diesel"),         // unmatched quote (and unknown field)
        QStringLiteral("Vtyp = 'O'Brien'"),            // quote inside a text, not doubled
        QStringLiteral("Vtyp = 4 or fid = 1"),         // only "and" joins terms
        QStringLiteral("Vtyp"),                        // a bare field must be Boolean
        QStringLiteral("Datum >= 'gestern'"),          // not a date
        QStringLiteral("Menge = 'viel'"),              // not a number
        QStringLiteral("Vtyp == 4"),
        QStringLiteral("Vtyp = 4 and"),
    };
    for (const QString &f : bad) {
        try {
            t.SetFilter(f);
            ADD_FAILURE() << "accepted: " << f.toStdString();
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ungültiger Filter"))) << e.message().toStdString();
        }
        EXPECT_EQ(t.Filter(), QStringLiteral("Vtyp = 4"));
        EXPECT_EQ(ids(t), (QList<int>{1, 2}));
    }
    try {
        t.SetFilter(QStringLiteral("faktiv"));
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Feld 'faktiv' nicht gefunden"))) << e.message().toStdString();
    }
}

TEST_F(FilterTest, FilterAndFilteredSurviveCloseAndReopen)
{
    Table t;
    table(t, "Fahrzeug");
    t.SetFilter(QStringLiteral("aktiv"));
    t.SetFiltered(true);
    t.Close();
    t.Open();
    EXPECT_EQ(ids(t), (QList<int>{1, 4}));
    t.SetFiltered(false);
    EXPECT_EQ(ids(t), (QList<int>{1, 2, 3, 4}));
    // set on a closed dataset without declared fields: checked as far as possible, resolved on open
    Table u;
    u.SetDatabase(m_conn.get());
    u.SetTableName(QStringLiteral("Fahrzeug"));
    EXPECT_THROW(u.SetFilter(QStringLiteral("aktiv = ")), EDatabaseError);
    u.SetFilter(QStringLiteral("AKTIV"));
    u.SetFiltered(true);
    u.Open();
    EXPECT_EQ(ids(u), (QList<int>{1, 4}));
}

TEST_F(FilterTest, FindFirstAndLocateSearchWithoutFiltering)
{
    Table t;
    table(t, "Fahrzeug");
    t.SetFilter(QStringLiteral("Fahrzeug='lkw 1'"));
    EXPECT_TRUE(t.FindFirst());
    EXPECT_EQ(t.FieldByName(QStringLiteral("Id"))->AsInteger(), 2);
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_FALSE(t.FindNext());
    t.SetFilter(QStringLiteral("aktiv"));
    EXPECT_TRUE(t.FindLast());
    EXPECT_EQ(t.FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
    EXPECT_TRUE(t.FindPrior());
    EXPECT_EQ(t.FieldByName(QStringLiteral("Id"))->AsInteger(), 1);

    EXPECT_TRUE(t.Locate(QStringLiteral("Kaufdatum = '31.12.2006'")));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_FALSE(t.Locate(QStringLiteral("Id = 99")));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_THROW(t.Locate(QStringLiteral("nix = 1")), EDatabaseError);

    EXPECT_TRUE(t.Locate(QStringLiteral("Fahrzeug"), QStringLiteral("LKW 1")));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_TRUE(t.Locate(QStringLiteral("fahrzeug;aktiv"), {QStringLiteral("LKW 1"), false}, loCaseInsensitive));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(t.Locate(QStringLiteral("Fahrzeug"), QStringLiteral("bag"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_TRUE(t.Locate(QStringLiteral("Aktiv"), QVariant()));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.Lookup(QStringLiteral("Id"), {4}, QStringLiteral("Fahrzeug")).toString(), QStringLiteral("O'Brien"));
    EXPECT_FALSE(t.Lookup(QStringLiteral("Id"), {5}, QStringLiteral("Fahrzeug")).isValid());
    EXPECT_EQ(t.RecNo(), 3);
}

TEST_F(FilterTest, AJoinsDateColumnIsComparedAsADate)
{
    Query q;
    q.SetDatabase(m_conn.get());
    q.SQL().SetText(QStringLiteral("select v.Id, v.Datum as datum, f.fahrzeug, f.aktiv from Verbrauch v, Fahrzeug f "
                                   "where v.fid = f.id order by datum"));
    q.Open();
    q.SetFilter(QStringLiteral("Datum >= '01.06.2006' and Datum <= '01.01.2007' and Fahrzeug = 'lkw 1'"));
    q.SetFiltered(true);
    EXPECT_EQ(ids(q), (QList<int>{3}));
    q.SetFilter(QStringLiteral("aktiv"));
    EXPECT_EQ(ids(q), (QList<int>{1, 2}));
}

// Another copy renames the filter's field: the refresh raises the filter's error and closes the
// dataset instead of showing every row as if filtered; so does the next open.
TEST_F(FilterTest, AFilterThatNoLongerFitsAfterAReloadFailsAndShowsNoRows)
{
    Table t;
    table(t, "Fahrzeug");
    t.SetFilter(QStringLiteral("aktiv"));
    t.SetFiltered(true);
    ASSERT_EQ(ids(t), (QList<int>{1, 4}));
    exec(QStringLiteral("ALTER TABLE Fahrzeug RENAME COLUMN Aktiv TO Stillgelegt;"));
    const QString expected = QStringLiteral("Ungültiger Filter \"aktiv\": Feld 'aktiv' nicht gefunden");
    try {
        t.Refresh();
        ADD_FAILURE() << "refreshed";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), expected);
    }
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.Filter(), QStringLiteral("aktiv"));
    EXPECT_TRUE(t.Filtered());
    try {
        t.Open();
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), expected);
    }
    EXPECT_FALSE(t.Active());
    t.SetFilter(QStringLiteral("Stillgelegt"));
    t.Open();
    EXPECT_EQ(ids(t), (QList<int>{1, 4}));
}

} // namespace

namespace {

int currentId(DataSet &ds)
{
    return ds.FieldByName(QStringLiteral("Id"))->AsInteger();
}

// The active vehicles 1 and 4 of the fleet, plus 5 and 6, in a filtered table.
class SavedRowTest : public FilterTest
{
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        exec(QStringLiteral("INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (5, 'Kran', 1), (6, 'Zug', 1);"));
        table(t, "Fahrzeug");
        t.SetFilter(QStringLiteral("aktiv"));
        t.SetFiltered(true);
        t.AfterScroll = [this](DataSet &) { ++scrolls; };
    }
    Table t;
    int scrolls = 0;
};

} // namespace

// A row whose saved values fail the filter leaves the view: the next row becomes current, at
// the end the prior one; a row that still matches stays where it is.
TEST_F(SavedRowTest, APostedRowFailingTheFilterLeavesTheView)
{
    struct Case
    {
        int recNo;
        bool aktiv;
        QList<int> view;
        int current;
    } cases[] = {
        {2, false, {1, 5, 6}, 5}, // the next row
        {4, false, {1, 4, 5}, 5}, // the last: the prior one
        {2, true, {1, 4, 5, 6}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recNo);
        exec(QStringLiteral("UPDATE Fahrzeug SET Aktiv = 1 WHERE Id >= 4"));
        t.Refresh();
        t.SetRecNo(c.recNo);
        const int edited = currentId(t);
        scrolls = 0;
        t.Edit();
        t.FieldByName(QStringLiteral("Aktiv"))->SetAsBoolean(c.aktiv);
        t.Post();
        EXPECT_EQ(t.State(), platform::db::dsBrowse);
        EXPECT_EQ(currentId(t), c.current);
        EXPECT_EQ(scrolls, c.aktiv ? 0 : 1);
        EXPECT_EQ(t.RecordCount(), c.view.size());
        EXPECT_EQ(ids(t), c.view);
        // The change was written all the same.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Aktiv FROM Fahrzeug WHERE Id = %1").arg(edited)).toBool(), c.aktiv);
    }
}

// A new row posted unmatched leaves too; moving down from a row that leaves on the way lands on
// the row after it, not one further.
TEST_F(SavedRowTest, AnInsertedRowAndAMoveThatPostsLeaveTheViewToo)
{
    t.First();
    t.Append();
    t.FieldByName(QStringLiteral("Fahrzeug"))->SetAsString(QStringLiteral("Neu"));
    t.Post();
    EXPECT_EQ(ids(t), (QList<int>{1, 4, 5, 6}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Fahrzeug WHERE Fahrzeug = 'Neu'")).toInt(), 1);

    t.SetRecNo(2);
    t.Edit();
    t.FieldByName(QStringLiteral("Aktiv"))->SetAsBoolean(false);
    t.Next();
    EXPECT_EQ(currentId(t), 5);
    t.Edit();
    t.FieldByName(QStringLiteral("Aktiv"))->SetAsBoolean(false);
    t.Prior();
    EXPECT_EQ(currentId(t), 1);
    EXPECT_EQ(ids(t), (QList<int>{1, 6}));

    // Unfiltered, the saved rows are all there.
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 7);
}

// Switching the filter keeps the current row while it stays in view, else goes to the first row.
TEST_F(SavedRowTest, SwitchingTheFilterKeepsTheCurrentRowWhileItStaysInView)
{
    t.SetRecNo(3);
    ASSERT_EQ(currentId(t), 5);
    t.SetFiltered(false);
    EXPECT_EQ(currentId(t), 5);
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_FALSE(t.Bof());
    t.SetFiltered(true);
    EXPECT_EQ(currentId(t), 5);
    EXPECT_EQ(t.RecNo(), 3);

    t.SetFiltered(false);
    ASSERT_TRUE(t.Locate(QStringLiteral("Id"), 2));
    t.SetFiltered(true);
    EXPECT_EQ(currentId(t), 1);
    EXPECT_TRUE(t.Bof());
    // A new expression keeps the row too when it matches.
    t.SetRecNo(4);
    t.SetFilter(QStringLiteral("Id >= 4"));
    EXPECT_EQ(currentId(t), 6);
    t.SetFilter(QStringLiteral("Id < 6"));
    EXPECT_EQ(currentId(t), 1);
}
