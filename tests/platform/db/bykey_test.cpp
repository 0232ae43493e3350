// Big tables read by key: the keys in order at open, the rows a page at a time as they are
// needed. The figures are lowered so that a few rows span several pages and pages are dropped.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/rowsource_p.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <functional>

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

    // The same table in the same order, read at once and by key.
    void openBoth(Table &all, Table &keyed, const char *order)
    {
        atOnce();
        openTable(all, QString::fromLatin1(order));
        byKey();
        openTable(keyed, QString::fromLatin1(order));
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

// Counts the notices that the rows changed.
class RowsChangedLink : public DataLink
{
public:
    int changes = 0;

protected:
    void DataSetChanged() override { ++changes; }
};

// Counts the statements that read a table's keys.
struct KeyReads
{
    int count = 0;

    static int traced(unsigned, void *self, void *statement, void *)
    {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (sql.startsWith(QStringLiteral("SELECT rowid")) && sql.contains(QStringLiteral(" ORDER BY ")))
            ++static_cast<KeyReads *>(self)->count;
        return 0;
    }
};

// Runs a script through another handle when the connection starts reading rows by key.
struct DeleteWhenRowsAreRead
{
    QString path;
    QString script;
    bool done = false;

    static int traced(unsigned, void *self, void *statement, void *)
    {
        auto *d = static_cast<DeleteWhenRowsAreRead *>(self);
        if (!d->done && QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).contains(QStringLiteral("rowid IN"))) {
            d->done = true;
            dbtest::execOn(d->path, d->script);
        }
        return 0;
    }
};

TEST_F(ByKeyTest, ReadsTheSameRowsInTheSameOrderAsReadingAtOnce)
{
    for (const char *order : {"PosNr", "Name", "Datum", "Name;PosNr"}) {
        SCOPED_TRACE(order);
        Table all, keyed;
        openBoth(all, keyed, order);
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

// Keys from the smallest to the largest a table can hold read, move and write as any others.
TEST_F(ByKeyTest, ReadsRowsWhateverTheirKeys)
{
    exec(QStringLiteral("insert into job (id, PosNr, Betrag) values (-9223372036854775808, '041', 1),"
                        " (-4611686018427387905, '042', 2), (-4611686018427387904, '043', 3), (-3, '044', 4), (0, '045', 5),"
                        " (4611686018427387903, '046', 6), (4611686018427387904, '047', 7), (9223372036854775807, '048', 8)"));
    for (const char *order : {"PosNr", "id"}) {
        SCOPED_TRACE(order);
        Table all, keyed;
        openBoth(all, keyed, order);
        EXPECT_EQ(rows(keyed), rows(all));
    }
    Table t;
    openTable(t, QStringLiteral("PosNr"));
    ASSERT_TRUE(t.Locate(QStringLiteral("PosNr"), QStringLiteral("047")));
    const Bookmark mark = t.GetBookmark();
    t.Edit();
    t.FieldByName(QStringLiteral("Betrag"))->SetAsFloat(70);
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Betrag from job where id = 4611686018427387904")).toDouble(), 70.0);
    t.First();
    t.GotoBookmark(mark);
    EXPECT_EQ(t.FieldByName(QStringLiteral("id"))->AsString(), QStringLiteral("4611686018427387904"));
    t.Last();
    EXPECT_EQ(t.FieldByName(QStringLiteral("id"))->AsString(), QStringLiteral("9223372036854775807"));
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

// A refresh shows what was written since the rows were read, by another copy or through the same
// connection, also in rows read already and in the order; a refresh with nothing written keeps
// the rows it holds.
TEST_F(ByKeyTest, RefreshShowsWhatWasWrittenSinceTheRead)
{
    byKey();
    const struct
    {
        const char *who;
        std::function<void(const QString &)> write;
    } writers[] = {
        {"another copy", [&](const QString &sql) { exec(sql); }},
        {"the same connection", [&](const QString &sql) {
             for (const QString &statement : sql.split(u';'))
                 m_conn->ExecSQL(statement);
         }},
    };
    const auto keyReadsOfRefresh = [&](Table &t) {
        KeyReads reads;
        sqlite3_trace_v2(m_conn->Handle(), SQLITE_TRACE_STMT, &KeyReads::traced, &reads);
        t.Refresh();
        sqlite3_trace_v2(m_conn->Handle(), 0, nullptr, nullptr);
        return reads.count;
    };
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.who);
        Table t;
        openTable(t, QStringLiteral("PosNr"));
        EXPECT_EQ(keyReadsOfRefresh(t), 0);
        EXPECT_EQ(t.FieldByName(QStringLiteral("Betrag"))->AsFloat(), 9.0); // 001 is job 6
        writer.write(QStringLiteral("update job set Betrag = 7 where PosNr = '001'; update job set PosNr = '000' where PosNr = '040'"));
        EXPECT_GE(keyReadsOfRefresh(t), 1);
        EXPECT_EQ(t.FieldByName(QStringLiteral("Betrag"))->AsFloat(), 7.0);
        t.First();
        EXPECT_EQ(t.FieldByName(QStringLiteral("PosNr"))->AsString(), QStringLiteral("000"));
        writer.write(QStringLiteral("update job set PosNr = '040' where PosNr = '000'; update job set Betrag = 9 where id = 6"));
    }
}

// Rows another copy deletes after the keys were read are left out when their page is read,
// however the row is reached: never an empty row, and the count follows.
TEST_F(ByKeyTest, LeavesOutRowsAnotherCopyDeleted)
{
    byKey();
    const auto posNr = [](Table &t) { return t.FieldByName(QStringLiteral("PosNr"))->AsString(); };
    const auto without = [](std::initializer_list<int> gone) {
        QStringList out;
        for (int i = 1; i <= 40; ++i)
            if (std::find(gone.begin(), gone.end(), i) == gone.end())
                out << QString::asprintf("%03d", i);
        return out;
    };
    const auto forward = [&](Table &t) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << posNr(t);
        return out;
    };
    const struct
    {
        const char *how;
        std::function<QStringList(Table &)> walk;
    } ways[] = {
        {"Next", forward},
        {"Prior from the last", [&](Table &t) {
             QStringList out;
             for (t.Last(); !t.Bof(); t.Prior())
                 out.prepend(posNr(t));
             return out;
         }},
        {"SetRecNo", [&](Table &t) {
             QStringList out;
             for (int recNo = 1; t.SetRecNo(recNo), t.RecNo() == recNo; ++recNo)
                 out << posNr(t);
             return out;
         }},
        {"a grid painting its rows", [&](Table &t) {
             QStringList out;
             for (int recNo = 1; recNo <= t.RecordCount(); ++recNo) {
                 const RecordView row(t, recNo);
                 if (recNo <= t.RecordCount())
                     out << posNr(t);
                 else
                     EXPECT_EQ(posNr(t), QString()); // rows after the last that remains show nothing
             }
             return out;
         }},
        {"a search over every row", [&](Table &t) {
             EXPECT_FALSE(t.Locate(QStringLiteral("PosNr"), QStringLiteral("020")));
             EXPECT_TRUE(t.Locate(QStringLiteral("PosNr"), QStringLiteral("021")));
             EXPECT_EQ(t.RecNo(), 18);
             return forward(t);
         }},
        {"a filter", [&](Table &t) {
             t.SetFilter(QStringLiteral("Betrag > 0"));
             t.SetFiltered(true);
             return forward(t);
         }},
    };
    exec(QStringLiteral("create table job_saved as select * from job"));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        Table t;
        DataSource source;
        source.SetDataSet(&t);
        RowsChangedLink grid;
        grid.SetDataSource(&source);
        openTable(t, QStringLiteral("PosNr"));
        ASSERT_EQ(t.RecordCount(), 40);
        // 005 and 006 share a page with 004; 040 is the last row.
        exec(QStringLiteral("delete from job where PosNr in ('005', '006', '020', '040')"));
        EXPECT_EQ(way.walk(t), without({5, 6, 20, 40}));
        EXPECT_EQ(t.RecordCount(), 36);
        // A bound grid hears that the rows changed.
        grid.changes = 0;
        QCoreApplication::processEvents();
        EXPECT_GE(grid.changes, 1);
        exec(QStringLiteral("delete from job; insert into job select * from job_saved"));
    }

    // Gone between the keys and the first page at open: counted out at once.
    DeleteWhenRowsAreRead deleter{m_path, QStringLiteral("delete from job where PosNr = '002'")};
    sqlite3_trace_v2(m_conn->Handle(), SQLITE_TRACE_STMT, &DeleteWhenRowsAreRead::traced, &deleter);
    Table t;
    openTable(t, QStringLiteral("PosNr"));
    sqlite3_trace_v2(m_conn->Handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(deleter.done);
    EXPECT_EQ(t.RecordCount(), 39);
    QStringList firstPage;
    for (t.First(); !t.Eof() && t.RecNo() <= 3; t.Next())
        firstPage << posNr(t);
    EXPECT_EQ(firstPage, QStringList({"001", "003", "004"}));
}

} // namespace
