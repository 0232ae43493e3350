// German text order in statements and index order; files stay plain SQLite files.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/dialect.h"
#include "platform/db/order.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace platform::db;

namespace {

// The names in German order: case ignored, umlauts with their base letters, ß as ss.
const QStringList Sorted{QStringLiteral("Ärzte"), QStringLiteral("benzin"), QStringLiteral("Diesel"),
                         QStringLiteral("meier"), QStringLiteral("Mueller"), QStringLiteral("Müller"),
                         QStringLiteral("Öl"), QStringLiteral("Straße"), QStringLiteral("Zander")};

// One table compares without regard to case (the Access tables), one exactly (the Paradox ones).
const char *Names =
    "CREATE TABLE Ort (id INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(40) COLLATE NOCASE, Nr INTEGER);"
    "CREATE INDEX Ort_iName ON Ort (Name);"
    "CREATE TABLE Typ (Id INTEGER PRIMARY KEY AUTOINCREMENT, verbrauch VARCHAR(40), Nr INTEGER);"
    "CREATE INDEX Typ_iVerbrauch ON Typ (verbrauch);"
    "INSERT INTO Ort (Name, Nr) VALUES ('Zander', 10), ('meier', 9), ('Müller', 100), ('Ärzte', 1), ('Öl', 2),"
    "  ('Mueller', 3), ('benzin', 4), ('Straße', 5), ('Diesel', 6);"
    "INSERT INTO Typ (verbrauch, Nr) SELECT Name, Nr FROM Ort ORDER BY Nr DESC;";

// Walks the data set from First until Eof and collects the field's text in row order, so the
// cursor is left at Eof and the order seen is the data set's current one.
QStringList column(DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field)->AsString();
    return out;
}

// The list is taken by value, so the caller's list, such as Sorted, stays unchanged.
QStringList reversed(QStringList l)
{
    std::reverse(l.begin(), l.end());
    return l;
}

// The tests use the base fixture's open(script), m_conn, m_path and scalar(); this class adds
// nothing to them.
class OrderTest : public dbtest::DbTest
{
};

// Each neighbouring pair in Sorted must compare strictly less, so the whole list is in strict
// German order.
TEST(GermanOrder, ComparesAsTheFirmsUsersSort)
{
    for (int i = 0; i + 1 < Sorted.size(); ++i)
        EXPECT_LT(CompareGerman(Sorted[i], Sorted[i + 1]), 0) << Sorted[i].toStdString();
    // Both fold to "strasse", so only a tie-break can order them, and it puts the ss spelling
    // first.
    EXPECT_LT(CompareGerman(QStringLiteral("Strasse"), QStringLiteral("Straße")), 0); // equal but for ß: fixed order
    // "strassen" is longer than the folded "strasse", so it sorts after Straße.
    EXPECT_GT(CompareGerman(QStringLiteral("Strassen"), QStringLiteral("Straße")), 0);
    // Equal when case is ignored; the tie-break puts the capital first.
    EXPECT_LT(CompareGerman(QStringLiteral("Meier"), QStringLiteral("meier")), 0);
    EXPECT_EQ(CompareGerman(QStringLiteral("Öl"), QStringLiteral("Öl")), 0);
    // An empty QString sorts before any text.
    EXPECT_LT(CompareGerman(QString(), QStringLiteral("a")), 0);
}

// Each term of every ORDER BY gets COLLATE GERMAN before any ASC or DESC. A term that has its own
// COLLATE keeps it. A compound expression is put in parentheses first. Terms in sub-selects and
// window clauses are rewritten too, while text inside quotes and comments is not.
TEST(GermanOrder, OrderByTermsTakeTheCollation)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"select * from t order by Name", "select * from t order by Name COLLATE GERMAN"},
        {"select * from t ORDER BY a.Name DESC, Nr, 2 asc nulls last limit 5",
         "select * from t ORDER BY a.Name COLLATE GERMAN DESC, Nr COLLATE GERMAN, 2 COLLATE GERMAN asc nulls last limit 5"},
        {"select * from t order by Name collate nocase, lower(x) || y",
         "select * from t order by Name collate nocase, (lower(x) || y) COLLATE GERMAN"},
        {"select (select max(n) from u order by n) from t order by [Zug Nr];",
         "select (select max(n) from u order by n COLLATE GERMAN) from t order by [Zug Nr] COLLATE GERMAN;"},
        {"select row_number() over (order by Name) from t",
         "select row_number() over (order by Name COLLATE GERMAN) from t"},
        {"select 'order by x' from t -- order by y", "select 'order by x' from t -- order by y"},
        // statements that make or change something keep their text: no schema names the collation
        {"create view v as select * from t order by Name", "create view v as select * from t order by Name"},
        {"insert into x select * from t order by Name", "insert into x select * from t order by Name"},
    };
    // The failing input is streamed so that a mismatch names its case.
    for (const Case &c : cases)
        EXPECT_EQ(GermanOrderBy(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The same rows go into a NOCASE table and a table with plain binary comparison. Typ is filled in
// descending Nr, so its rowid order differs from Ort's. Both must still come back in German order.
// Plain byte order would put Ärzte last, because its UTF-8 lead byte is above any ASCII letter.
TEST_F(OrderTest, QueriesAndIndexOrderFollowTheGermanOrder)
{
    open(QString::fromUtf8(Names));
    for (const char *table : {"Ort", "Typ"}) {
        const QString t = QString::fromLatin1(table);
        // The text column has a different name in each table; Typ's is lower case.
        const QString name = t == QLatin1String("Ort") ? QStringLiteral("Name") : QStringLiteral("verbrauch");
        SCOPED_TRACE(table);
        Query q;
        q.SetDatabase(m_conn.get());
        // The %1 placeholder is used twice, so one arg() call fills both the select list and the
        // order term.
        q.SQL().SetText(QStringLiteral("select %1 from %2 order by %1").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        // descending, by a result name, by position, in a union
        q.SQL().SetText(QStringLiteral("select %1 as n, Nr from %2 order by n desc").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, QStringLiteral("n")), reversed(Sorted));
        q.Close();
        // Position 2 is the text column, so sorting by position must also follow the German order.
        q.SQL().SetText(QStringLiteral("select Nr, %1 from %2 order by 2").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        // ORDER BY on a compound select applies to the whole union, here by the first result
        // column.
        q.SQL().SetText(QStringLiteral("select %1 from %2 where Nr < 5 union select %1 from %2 where Nr >= 5 order by 1").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        // numbers keep their order
        q.SQL().SetText(QStringLiteral("select Nr from %1 order by Nr").arg(t));
        q.Open();
        EXPECT_EQ(column(q, QStringLiteral("Nr")), (QStringList{"1", "2", "3", "4", "5", "6", "9", "10", "100"}));
        q.Close();

        // The schema's indexes are called Ort_iName and Typ_iVerbrauch. The table is given only
        // the part after the table prefix.
        Table byIndex;
        byIndex.SetDatabase(m_conn.get());
        byIndex.SetTableName(t);
        byIndex.SetIndexName(t == QLatin1String("Ort") ? QStringLiteral("iName") : QStringLiteral("iVerbrauch"));
        byIndex.Open();
        EXPECT_EQ(column(byIndex, name), Sorted);
        // Switching to a non-text field reorders the open table numerically: first 1, last 100.
        byIndex.SetIndexFieldNames(QStringLiteral("Nr"));
        EXPECT_EQ(column(byIndex, QStringLiteral("Nr")).first(), QStringLiteral("1"));
        EXPECT_EQ(column(byIndex, QStringLiteral("Nr")).last(), QStringLiteral("100"));
        // Switching back to the text field gives the German order again, just as the named index
        // did.
        byIndex.SetIndexFieldNames(name);
        EXPECT_EQ(column(byIndex, name), Sorted);
    }
}

// Jobs with a date, a number and a name: the dates and numbers keep SQLite's plain order (and
// their indexes), the names take the German one.
const char *OrderedJobs =
    "CREATE TABLE job (id INTEGER PRIMARY KEY AUTOINCREMENT, Datum DATETIME, Nr INTEGER, Name VARCHAR(40) COLLATE NOCASE,"
    "  Kunde INTEGER, Memo TEXT, Wert);"
    "CREATE INDEX job_Datum ON job (Datum);"
    "CREATE TABLE kunde (id INTEGER PRIMARY KEY, Name VARCHAR(40));"
    "INSERT INTO kunde VALUES (1, 'Zander'), (2, 'Ärzte');"
    "INSERT INTO job (Datum, Nr, Name, Kunde) VALUES ('2007-03-01 00:00:00', 3, 'Zander', 1),"
    "  ('2006-12-31 23:59:00', 10, 'Öl', 2), (NULL, 2, 'meier', 1), ('2007-01-15 08:00:00', 1, 'Ärzte', 2);";

// OrderStatement asks the open connection about each term's result column. Columns declared
// DATETIME or INTEGER keep the plain order. Columns declared VARCHAR or TEXT, and Wert with no
// type at all, get German. Result names and positions are resolved first. Expressions and
// sub-select terms always get German.
TEST_F(OrderTest, OnlyTermsOnTextTakeTheGermanOrder)
{
    open(QString::fromUtf8(OrderedJobs));
    struct Case
    {
        const char *in;
        const char *out;
    };
    // In the join case, Tag stands for j.Datum and stays plain, while Kunde stands for k.Name and
    // gets German. This is so even though job.Kunde is an INTEGER. In the distinct case, [Kunde]
    // is job's INTEGER column, so it stays unchanged.
    const Case cases[] = {
        {"select * from job order by Datum, Nr desc, id", "select * from job order by Datum, Nr desc, id"},
        {"select * from job order by Name", "select * from job order by Name COLLATE GERMAN"},
        {"select * from job j order by j.Datum, j.Name desc, Memo, Wert",
         "select * from job j order by j.Datum, j.Name COLLATE GERMAN desc, Memo COLLATE GERMAN, Wert COLLATE GERMAN"},
        // a result name is resolved first, as SQLite does: Kunde is the customer's name here
        {"select j.Datum as Tag, k.Name as Kunde from job j join kunde k on k.id = j.Kunde order by Kunde, Tag",
         "select j.Datum as Tag, k.Name as Kunde from job j join kunde k on k.id = j.Kunde order by Kunde COLLATE GERMAN, Tag"},
        {"select Nr, Name from job order by 2, 1", "select Nr, Name from job order by 2 COLLATE GERMAN, 1"},
        {"select distinct Kunde from job order by [Kunde]", "select distinct Kunde from job order by [Kunde]"},
        {"select Datum from job union select Datum from job order by 1", "select Datum from job union select Datum from job order by 1"},
        {"select Name from job union select Name from kunde order by Name",
         "select Name from job union select Name from kunde order by Name COLLATE GERMAN"},
        // expressions, sub-selects and windows keep the German order
        {"select * from job order by Nr + 1, lower(Name)",
         "select * from job order by (Nr + 1) COLLATE GERMAN, (lower(Name)) COLLATE GERMAN"},
        {"select (select max(Nr) from job order by Nr) from job order by Datum",
         "select (select max(Nr) from job order by Nr COLLATE GERMAN) from job order by Datum"},
        // a statement the engine refuses keeps every term German; the open reports the error
        {"select * from nojob order by Datum", "select * from nojob order by Datum COLLATE GERMAN"},
    };
    // The raw handle is passed because the choice for each term depends on the schema of this open
    // database.
    for (const Case &c : cases)
        EXPECT_EQ(OrderStatement(m_conn->Handle(), QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Datum has no collation, so the job_Datum index can serve its ORDER BY. Name gets the German
// order.
TEST_F(OrderTest, DatesStayChronologicalNamesGermanAndTheDateIndexServes)
{
    open(QString::fromUtf8(OrderedJobs));
    // Ascending order puts the NULL date first, as SQLite always does. The data set shows dates as
    // day.month.year, and it leaves out a midnight time: 2007-03-01 00:00:00 shows as 01.03.2007.
    const QStringList byDate{QString(), QStringLiteral("31.12.2006 23:59:00"), QStringLiteral("15.01.2007 08:00:00"),
                             QStringLiteral("01.03.2007")};
    const QStringList byName{QStringLiteral("Ärzte"), QStringLiteral("meier"), QStringLiteral("Öl"), QStringLiteral("Zander")};
    Query q;
    q.SetDatabase(m_conn.get());
    q.SQL().SetText(QStringLiteral("select Datum, Name from job order by Datum"));
    q.Open();
    EXPECT_EQ(column(q, QStringLiteral("Datum")), byDate);
    q.Close();
    q.SQL().SetText(QStringLiteral("select Datum, Name from job order by Name"));
    q.Open();
    EXPECT_EQ(column(q, QStringLiteral("Name")), byName);

    // The schema's index is job_Datum; the table is given only "Datum".
    Table t;
    t.SetDatabase(m_conn.get());
    t.SetTableName(QStringLiteral("job"));
    t.SetIndexName(QStringLiteral("Datum"));
    t.Open();
    EXPECT_EQ(column(t, QStringLiteral("Datum")), byDate);
    t.SetIndexFieldNames(QStringLiteral("Name"));
    EXPECT_EQ(column(t, QStringLiteral("Name")), byName);

    // SQLite walks the date index instead of sorting, for the query and for the table
    QStringList statements;
    // Every statement the connection runs from now on is recorded with its bound values filled in.
    // The callback gets the local list through the context pointer. The queries opened before this
    // point are not recorded.
    sqlite3_trace_v2(
        m_conn->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *list, void *stmt, void *) {
            if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt))) {
                static_cast<QStringList *>(list)->append(QString::fromUtf8(sql));
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    // Closing and opening again, and choosing the index again, makes the query and the table each
    // run a statement while the trace is on.
    q.Close();
    q.SQL().SetText(QStringLiteral("select Datum, Name from job order by Datum"));
    q.Open();
    t.SetIndexName(QStringLiteral("Datum"));
    // The trace is turned off before the EXPLAIN statements below are prepared, so they are not
    // recorded. This also means the callback is no longer pointing at the local list once the test
    // ends.
    sqlite3_trace_v2(m_conn->Handle(), 0, nullptr, nullptr);
    // Only the statements that read job with an ORDER BY are kept. There must be at least two: one
    // from the query and one from the table.
    statements = statements.filter(QRegularExpression(QStringLiteral("from \"?job\"? .*order by"),
                                                      QRegularExpression::CaseInsensitiveOption));
    ASSERT_GE(statements.size(), 2);
    for (const QString &sql : std::as_const(statements)) {
        QStringList steps;
        sqlite3_stmt *s = nullptr;
        // Column 3 of an EXPLAIN QUERY PLAN row is the text of a plan step.
        ASSERT_EQ(sqlite3_prepare_v2(m_conn->Handle(), ("explain query plan " + sql).toUtf8().constData(), -1, &s, nullptr), SQLITE_OK) << sql.toStdString();
        while (sqlite3_step(s) == SQLITE_ROW)
            steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
        sqlite3_finalize(s);
        // If the plan names job_Datum and has no TEMP B-TREE, SQLite walks the index and never
        // sorts separately. A German collation on Datum would not match the index's order and
        // would force a sort.
        EXPECT_TRUE(steps.join(u';').contains(QStringLiteral("job_Datum"))) << (sql + steps.join(u';')).toStdString();
        EXPECT_FALSE(steps.join(u';').contains(QStringLiteral("TEMP B-TREE"))) << (sql + steps.join(u';')).toStdString();
    }
}

// After the layer has written through tables with text indexes, any SQLite reads the file:
// integrity_check is "ok" and no schema names the collation.
TEST_F(OrderTest, WrittenFilesStayPlainSqliteFiles)
{
    // Rows are written through the German-ordered table: an append, an edit of meier to Maß, a
    // delete of Zander, and an INSERT…SELECT with an ORDER BY.
    open(QString::fromUtf8(Names));
    Table ort;
    ort.SetDatabase(m_conn.get());
    ort.SetTableName(QStringLiteral("Ort"));
    ort.SetIndexName(QStringLiteral("iName"));
    ort.Open();
    ort.Append();
    ort.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Äpfel"));
    ort.Post();
    ASSERT_TRUE(ort.Locate(QStringLiteral("Name"), QStringLiteral("meier")));
    ort.Edit();
    ort.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Maß"));
    ort.Post();
    ASSERT_TRUE(ort.Locate(QStringLiteral("Name"), QStringLiteral("Zander")));
    ort.Delete();
    m_conn->ExecSQL(QStringLiteral("insert into Typ (verbrauch) select Name from Ort order by Name"));
    ort.Refresh();
    // After the refresh, the new Äpfel sorts right before Ärzte and ahead of every ASCII name.
    EXPECT_EQ(column(ort, QStringLiteral("Name")).mid(0, 3), (QStringList{"Äpfel", "Ärzte", "benzin"}));
    // The connection is closed, so the checks below read the file without any of the layer's
    // collations.
    m_conn->Close();

    // plain C interface, no collation of ours
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    // No table, index or view definition in the file refers to GERMAN.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sqlite_master where sql like '%GERMAN%'")).toInt(), 0);
    // Plain NOCASE compares bytes once ASCII case is folded. So Maß comes before Mueller, because
    // a is less than u. Mueller comes before Müller, because e is less than the UTF-8 byte of ü.
    // All names starting with Ä or Ö come last.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Name, ',') from (select Name from Ort order by Name)")).toString(),
              QString::fromUtf8("benzin,Diesel,Maß,Mueller,Müller,Straße,Äpfel,Ärzte,Öl"));

    // the sqlite3 command line, where installed
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Skipping here still keeps the results of the checks above.
    if (cli.isEmpty())
        GTEST_SKIP() << "no sqlite3 command line";
    QProcess p;
    // The file path and the SQL are passed to sqlite3 as arguments. LIKE folds only ASCII case, so
    // 'M%' matches Maß, Mueller and Müller. The renamed meier no longer matches.
    p.start(cli, {m_path, QStringLiteral("pragma integrity_check; select Name from Ort where Name like 'M%' order by Name;")});
    // The wait gives up after 10000 ms, and a timeout fails the test.
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8("ok\nMaß\nMueller\nMüller\n"));
}

// The master table is ordered by Ersatzteil: Filter (Rid 2), Kette (Rid 2), then Reifen (Rid 1).
// The detail table has no index field names set. Its rows are matched on Rid through the primary
// key Id: 2 gives Huber and 1 gives Meyer. The table names carry a ".DB" suffix that the schema
// names do not have.
TEST_F(OrderTest, DetailLinkedOnTheMastersKeyWithoutIndexUsesTheDetailsKey)
{
    open(QStringLiteral("CREATE TABLE Austausch (Id INTEGER PRIMARY KEY AUTOINCREMENT, Rid INTEGER, Ersatzteil VARCHAR(30));"
                        "CREATE TABLE Reparaturen (Id INTEGER PRIMARY KEY AUTOINCREMENT, Firma VARCHAR(50));"
                        "INSERT INTO Reparaturen (Firma) VALUES ('Meyer'), ('Huber');"
                        "INSERT INTO Austausch (Rid, Ersatzteil) VALUES (2, 'Filter'), (1, 'Reifen'), (2, 'Kette');"
                        "CREATE TABLE Ohne (a INTEGER, b TEXT);"));
    Table teil, reparaturen, ohne;
    DataSource quelle;
    teil.SetDatabase(m_conn.get());
    teil.SetTableName(QStringLiteral("Austausch.DB"));
    teil.SetIndexFieldNames(QStringLiteral("Ersatzteil"));
    quelle.SetDataSet(&teil);
    reparaturen.SetDatabase(m_conn.get());
    reparaturen.SetTableName(QStringLiteral("Reparaturen.DB"));
    reparaturen.SetMasterSource(&quelle);
    reparaturen.SetMasterFields(QStringLiteral("Rid"));
    teil.Open();
    reparaturen.Open();
    ASSERT_EQ(teil.FieldByName(QStringLiteral("Ersatzteil"))->AsString(), QStringLiteral("Filter"));
    EXPECT_EQ(column(reparaturen, QStringLiteral("Firma")), QStringList{"Huber"});
    teil.Next(); // Kette
    EXPECT_EQ(column(reparaturen, QStringLiteral("Firma")), QStringList{"Huber"});
    teil.Next(); // Reifen
    EXPECT_EQ(column(reparaturen, QStringLiteral("Firma")), QStringList{"Meyer"});

    // a table without key or index still has no field to link on
    ohne.SetDatabase(m_conn.get());
    ohne.SetTableName(QStringLiteral("Ohne"));
    ohne.SetMasterSource(&quelle);
    ohne.SetMasterFields(QStringLiteral("Rid"));
    // If Open returns normally, ADD_FAILURE records it. Any exception other than EDatabaseError is
    // not caught here.
    try {
        ohne.Open();
        ADD_FAILURE() << "opened";
    } catch (const platform::sys::EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ohne: die Detailfelder der Verknüpfung fehlen"));
    }
}

} // namespace
