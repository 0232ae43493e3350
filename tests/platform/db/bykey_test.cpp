// Big tables read by key: the keys in order at open, the rows a page at a time as they are
// needed. The figures are lowered so that a few rows span several pages and pages are dropped.
#include "fixture.h"

#include "platform/db/rowsource_p.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <sqlite3.h>

using namespace platform::db;

namespace {

// 40 jobs; a name on every third, some with umlauts (German order differs from SQLite's), a
// position number of digits only (German order is SQLite's).
const char *PagedJobs =
    "CREATE TABLE job (id INTEGER PRIMARY KEY AUTOINCREMENT, PosNr VARCHAR(30) COLLATE NOCASE, Name VARCHAR(40) COLLATE NOCASE,"
    "  Datum DATETIME, Betrag CURRENCY);"
    "CREATE INDEX job_PosNr ON job (PosNr);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
    " INSERT INTO job (PosNr, Name, Datum, Betrag) SELECT printf('%03d', (i * 7) % 41),"
    "  CASE i % 3 WHEN 0 THEN CASE i % 2 WHEN 0 THEN 'Ärzte ' ELSE 'Zander ' END || i END,"
    "  date('2007-01-01', i || ' days') || ' 00:00:00', i * 1.5 FROM n;";

class ByKeyTest : public dbtest::DbTest
{
protected:
    void SetUp() override
    {
        m_saved = detail::readByKey();
        open(QString::fromUtf8(PagedJobs));
    }
    void TearDown() override { detail::readByKey() = m_saved; }

    // Reads by key from more than five rows on, three rows a page, two pages kept.
    static void byKey() { detail::readByKey() = {5, 3, 2}; }
    static void atOnce() { detail::readByKey() = {1000000, 3, 2}; }

    void openTable(Table &t, const QString &order)
    {
        t.SetDatabase(m_conn.get());
        t.SetTableName(QStringLiteral("job"));
        t.SetIndexFieldNames(order);
        t.Open();
    }

    static QStringList rows(Table &t)
    {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList fields;
            for (Field *f : t.Fields())
                fields << f->AsString();
            out << fields.join(u'|');
        }
        return out;
    }

    detail::ReadByKey m_saved;
};

TEST_F(ByKeyTest, ReadsTheSameRowsInTheSameOrderAsReadingAtOnce)
{
    for (const char *order : {"PosNr", "Name", "Datum", "Name;PosNr"}) {
        SCOPED_TRACE(order);
        Table all, keyed;
        atOnce();
        openTable(all, QString::fromLatin1(order));
        byKey();
        openTable(keyed, QString::fromLatin1(order));
        EXPECT_EQ(keyed.RecordCount(), 40);
        EXPECT_EQ(rows(keyed), rows(all));
        // backwards, and a row looked at without moving, after its page was dropped
        keyed.Last();
        EXPECT_EQ(keyed.FieldByName(QStringLiteral("id"))->AsString(), (all.Last(), all.FieldByName(QStringLiteral("id"))->AsString()));
        QStringList back, forward;
        for (keyed.Last(); !keyed.Bof(); keyed.Prior())
            back.prepend(keyed.FieldByName(QStringLiteral("PosNr"))->AsString());
        for (all.First(); !all.Eof(); all.Next())
            forward << all.FieldByName(QStringLiteral("PosNr"))->AsString();
        EXPECT_EQ(back, forward);
        {
            const RecordView view(keyed, 2);
            EXPECT_EQ(keyed.FieldByName(QStringLiteral("id"))->AsString(), (all.SetRecNo(2), all.FieldByName(QStringLiteral("id"))->AsString()));
        }
    }
}

TEST_F(ByKeyTest, KeepsTheDataSetContract)
{
    byKey();
    Table t;
    openTable(t, QStringLiteral("PosNr"));
    EXPECT_EQ(t.FieldByName(QStringLiteral("PosNr"))->AsString(), QStringLiteral("001"));

    // locate, bookmarks, filters over rows not read yet
    ASSERT_TRUE(t.Locate(QStringLiteral("Name"), QStringLiteral("zander 33"), loCaseInsensitive));
    const Bookmark mark = t.GetBookmark();
    const int recNo = t.RecNo();
    t.First();
    t.GotoBookmark(mark);
    EXPECT_EQ(t.RecNo(), recNo);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Zander 33"));
    t.SetFilter(QStringLiteral("Betrag > 54"));
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetFiltered(false);
    EXPECT_EQ(t.RecordCount(), 40);

    // edit a row far from the first, insert, delete; refresh keeps the position
    ASSERT_TRUE(t.Locate(QStringLiteral("Name"), QStringLiteral("Ärzte 30")));
    t.Edit();
    t.FieldByName(QStringLiteral("Betrag"))->SetAsFloat(99);
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Betrag from job where Name = 'Ärzte 30'")).toDouble(), 99.0);
    t.Append();
    t.FieldByName(QStringLiteral("PosNr"))->SetAsString(QStringLiteral("000"));
    t.Post();
    EXPECT_EQ(t.RecordCount(), 41);
    t.Refresh();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("PosNr"))->AsString(), QStringLiteral("000"));
    t.Delete();
    ASSERT_TRUE(t.Locate(QStringLiteral("Name"), QStringLiteral("Ärzte 30")));
    const int at = t.RecNo();
    t.Refresh();
    EXPECT_EQ(t.RecNo(), at);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Betrag"))->AsFloat(), 99.0);
    EXPECT_EQ(t.RecordCount(), 40);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from job")).toInt(), 40);

    // no lock held between reads: another copy writes at once
    t.Last();
    sqlite3 *other = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(other, "delete from job where PosNr = '002'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 39);
}

} // namespace
