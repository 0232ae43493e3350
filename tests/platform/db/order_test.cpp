// German text order in statements and index order; files stay plain SQLite files.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/dialect.h"
#include "platform/db/order.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <QProcess>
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

QStringList column(DataSet &ds, const QString &field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field)->AsString();
    return out;
}

QStringList reversed(QStringList l)
{
    std::reverse(l.begin(), l.end());
    return l;
}

class OrderTest : public dbtest::DbTest
{
};

TEST(GermanOrder, ComparesAsTheFirmsUsersSort)
{
    for (int i = 0; i + 1 < Sorted.size(); ++i)
        EXPECT_LT(CompareGerman(Sorted[i], Sorted[i + 1]), 0) << Sorted[i].toStdString();
    EXPECT_LT(CompareGerman(QStringLiteral("Strasse"), QStringLiteral("Straße")), 0); // equal but for ß: fixed order
    EXPECT_GT(CompareGerman(QStringLiteral("Strassen"), QStringLiteral("Straße")), 0);
    EXPECT_LT(CompareGerman(QStringLiteral("Meier"), QStringLiteral("meier")), 0);
    EXPECT_EQ(CompareGerman(QStringLiteral("Öl"), QStringLiteral("Öl")), 0);
    EXPECT_LT(CompareGerman(QString(), QStringLiteral("a")), 0);
}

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
    for (const Case &c : cases)
        EXPECT_EQ(GermanOrderBy(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(OrderTest, QueriesAndIndexOrderFollowTheGermanOrder)
{
    open(QString::fromUtf8(Names));
    for (const char *table : {"Ort", "Typ"}) {
        const QString t = QString::fromLatin1(table);
        const QString name = t == QLatin1String("Ort") ? QStringLiteral("Name") : QStringLiteral("verbrauch");
        SCOPED_TRACE(table);
        Query q;
        q.SetDatabase(m_conn.get());
        q.SQL().SetText(QStringLiteral("select %1 from %2 order by %1").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        // descending, by a result name, by position, in a union
        q.SQL().SetText(QStringLiteral("select %1 as n, Nr from %2 order by n desc").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, QStringLiteral("n")), reversed(Sorted));
        q.Close();
        q.SQL().SetText(QStringLiteral("select Nr, %1 from %2 order by 2").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        q.SQL().SetText(QStringLiteral("select %1 from %2 where Nr < 5 union select %1 from %2 where Nr >= 5 order by 1").arg(name, t));
        q.Open();
        EXPECT_EQ(column(q, name), Sorted);
        q.Close();
        // numbers keep their order
        q.SQL().SetText(QStringLiteral("select Nr from %1 order by Nr").arg(t));
        q.Open();
        EXPECT_EQ(column(q, QStringLiteral("Nr")), (QStringList{"1", "2", "3", "4", "5", "6", "9", "10", "100"}));
        q.Close();

        Table byIndex;
        byIndex.SetDatabase(m_conn.get());
        byIndex.SetTableName(t);
        byIndex.SetIndexName(t == QLatin1String("Ort") ? QStringLiteral("iName") : QStringLiteral("iVerbrauch"));
        byIndex.Open();
        EXPECT_EQ(column(byIndex, name), Sorted);
        byIndex.SetIndexFieldNames(QStringLiteral("Nr"));
        EXPECT_EQ(column(byIndex, QStringLiteral("Nr")).first(), QStringLiteral("1"));
        EXPECT_EQ(column(byIndex, QStringLiteral("Nr")).last(), QStringLiteral("100"));
        byIndex.SetIndexFieldNames(name);
        EXPECT_EQ(column(byIndex, name), Sorted);
    }
}

// After the layer has written through tables with text indexes, any SQLite reads the file:
// integrity_check is "ok" and no schema names the collation.
TEST_F(OrderTest, WrittenFilesStayPlainSqliteFiles)
{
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
    EXPECT_EQ(column(ort, QStringLiteral("Name")).mid(0, 3), (QStringList{"Äpfel", "Ärzte", "benzin"}));
    m_conn->Close();

    // plain C interface, no collation of ours
    EXPECT_EQ(scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sqlite_master where sql like '%GERMAN%'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(Name, ',') from (select Name from Ort order by Name)")).toString(),
              QString::fromUtf8("benzin,Diesel,Maß,Mueller,Müller,Straße,Äpfel,Ärzte,Öl"));

    // the sqlite3 command line, where installed
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty())
        GTEST_SKIP() << "no sqlite3 command line";
    QProcess p;
    p.start(cli, {m_path, QStringLiteral("pragma integrity_check; select Name from Ort where Name like 'M%' order by Name;")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8("ok\nMaß\nMueller\nMüller\n"));
}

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
    try {
        ohne.Open();
        ADD_FAILURE() << "opened";
    } catch (const platform::sys::EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ohne: die Detailfelder der Verknüpfung fehlen"));
    }
}

} // namespace
