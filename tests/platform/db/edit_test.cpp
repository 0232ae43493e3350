// Editing: insert, update, delete, the posting rules of moving, refreshing and closing,
// conversion and engine errors, events.
#include "fixture.h"

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/errors.h"

using namespace platform::db;
using platform::sys::EAbort;
using platform::sys::EConvertError;
using platform::sys::EDatabaseError;

namespace {

// The CHECK on Pflicht makes the engine refuse a negative value. Aktiv's default of 0 is what gets
// read back after an insert. Datei has size 10, which the truncation test relies on.
const char *Images =
    "CREATE TABLE Image (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nr INTEGER, Datei VARCHAR(10) COLLATE NOCASE,"
    "  Zeit INTEGER, Aktiv BOOLEAN NOT NULL DEFAULT 0, Notiz TEXT, Preis CURRENCY, Tag DATE,"
    "  Pflicht INTEGER CHECK (Pflicht IS NULL OR Pflicht >= 0));"
    "INSERT INTO Image (Nr, Datei, Zeit, Aktiv) VALUES (1, 'a.jpg', 10, 1), (2, 'b.jpg', 20, 0), (3, 'c.jpg', 30, 1);";

// Every test starts in browse mode on the first of three rows, ID 1.
class EditTest : public dbtest::DbTest
{
protected:
    void SetUp() override
    {
        open(QString::fromUtf8(Images));
        t.SetDatabase(m_conn.get());
        t.SetTableName(QStringLiteral("Image"));
        t.Open();
    }
    Field *f(const char *name) { return t.FieldByName(QString::fromLatin1(name)); }
    // With no argument it counts every row; the where text is pasted into the SQL as given.
    int count(const QString &where = QStringLiteral("1")) { return scalar(QStringLiteral("select count(*) from Image where ") + where).toInt(); }

    Table t;
};

TEST_F(EditTest, InsertWritesAssignedFieldsOnlyAndReadsTheKeyAndDefaultsBack)
{
    // another copy changes the default meanwhile: an unassigned field must not be written as NULL
    t.Append();
    EXPECT_EQ(t.State(), dsInsert);
    f("Nr")->SetAsInteger(4);
    f("Datei")->SetAsString(QStringLiteral("d.jpg"));
    // Only Nr and Datei go into the INSERT, so Zeit stays NULL in the row. The record is then
    // reread, which brings back key 4 and Aktiv's default 0.
    t.Post();
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(f("ID")->AsInteger(), 4);
    EXPECT_FALSE(f("Aktiv")->IsNull()); // the table's default came back
    EXPECT_FALSE(f("Aktiv")->AsBoolean());
    EXPECT_EQ(t.RecordCount(), 4);
    // Append places the posted record last: record 4 of 4.
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(scalar(QStringLiteral("select Datei || ':' || Nr || ':' || Aktiv || ':' || (Zeit is null) from Image where ID=4")).toString(),
              QStringLiteral("d.jpg:4:0:1"));
    // Insert puts the new record before the current one
    t.First();
    // Insert adds the record at the current position and pushes the former first row to record 2,
    // which Next then reaches.
    t.Insert();
    EXPECT_EQ(t.RecNo(), 1);
    f("Nr")->SetAsInteger(0);
    t.Post();
    EXPECT_EQ(f("ID")->AsInteger(), 5);
    t.Next();
    EXPECT_EQ(f("Nr")->AsInteger(), 1);
}

TEST_F(EditTest, UpdateWritesOnlyTheChangedFieldsByKey)
{
    t.Edit();
    f("Nr")->SetAsInteger(11);
    f("Zeit")->SetAsInteger(10); // the same value: nothing to write
    // A concurrent write to Zeit and Datei. Post sends only Nr, so both values survive:
    // 11:99:other.jpg.
    exec(QStringLiteral("update Image set Zeit = 99, Datei = 'other.jpg' where ID = 1"));
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Nr || ':' || Zeit || ':' || Datei from Image where ID=1")).toString(),
              QStringLiteral("11:99:other.jpg"));
    EXPECT_EQ(count(QStringLiteral("Nr = 11")), 1);
    // nothing changed: Post writes nothing and still returns to browse
    t.Edit();
    t.Post();
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_F(EditTest, EditOnAnEmptyDataSetInserts)
{
    exec(QStringLiteral("delete from Image"));
    // Refresh rereads the rows, so the table sees a delete made outside it.
    t.Refresh();
    ASSERT_TRUE(t.IsEmpty());
    // With no current record, Edit switches to insert instead of failing.
    t.Edit();
    EXPECT_EQ(t.State(), dsInsert);
    f("Datei")->SetAsString(QStringLiteral("new.jpg"));
    t.Post();
    EXPECT_EQ(count(), 1);
}

TEST_F(EditTest, MovingPostsAChangedRecordAndDropsAnUntouchedNewOne)
{
    t.Edit();
    f("Nr")->SetAsInteger(100);
    // Moving off an edited record posts it first.
    t.Next();
    EXPECT_EQ(count(QStringLiteral("Nr = 100")), 1);

    t.Append();
    // An appended record with nothing assigned is dropped, not written, when the cursor leaves it.
    t.First();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(count(), 3);

    // OnNewRecord values do not count as a change; AfterInsert values do
    t.OnNewRecord = [](DataSet &ds) { ds.FieldByName(QStringLiteral("Zeit"))->SetAsInteger(5); };
    t.Append();
    // OnNewRecord values count as defaults, so the record is unmodified and Prior drops it.
    EXPECT_FALSE(t.Modified());
    t.Prior();
    EXPECT_EQ(count(), 3);
    t.AfterInsert = [](DataSet &ds) { ds.FieldByName(QStringLiteral("Aktiv"))->SetAsBoolean(true); };
    t.Append();
    // A value set in AfterInsert marks the record modified. First then posts it, carrying Zeit 5
    // from OnNewRecord along.
    EXPECT_TRUE(t.Modified());
    t.First();
    EXPECT_EQ(count(QStringLiteral("Zeit = 5 and Aktiv")), 1);

    // an explicit Post writes OnNewRecord values too
    t.AfterInsert = nullptr;
    t.Append();
    // An explicit Post writes even an unmodified new record, which makes a second Zeit = 5 row.
    t.Post();
    EXPECT_EQ(count(QStringLiteral("Zeit = 5")), 2);
}

TEST_F(EditTest, RefreshAndInsertPostFirstCloseDiscards)
{
    t.Edit();
    f("Nr")->SetAsInteger(7);
    // Refresh posts the pending edit before rereading.
    t.Refresh();
    EXPECT_EQ(count(QStringLiteral("Nr = 7")), 1);

    t.Edit();
    f("Nr")->SetAsInteger(8);
    // Insert posts the Nr = 8 edit before adding a record; Cancel then removes only the new
    // record.
    t.Insert();
    EXPECT_EQ(count(QStringLiteral("Nr = 8")), 1);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 3);

    t.Edit();
    f("Nr")->SetAsInteger(9);
    // Close discards the pending edit without posting, and the table reopens in browse.
    t.Close();
    EXPECT_EQ(count(QStringLiteral("Nr = 9")), 0);
    t.Open();
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_F(EditTest, CancelRestoresTheRecordAndRemovesANewOne)
{
    t.Edit();
    f("Datei")->SetAsString(QStringLiteral("x.jpg"));
    // Cancel restores the values read before Edit.
    t.Cancel();
    EXPECT_EQ(f("Datei")->AsString(), QStringLiteral("a.jpg"));
    t.Last();
    t.Append();
    f("Nr")->SetAsInteger(4);
    // Cancel removes the appended record and returns to the former last row, Nr 3.
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(f("Nr")->AsInteger(), 3);
    EXPECT_EQ(count(), 3);
}

TEST_F(EditTest, BadTextRaisesTheGermanConversionErrorAndChangesNothing)
{
    t.Edit();
    // Set first, so the checks below show the failed conversions neither overwrote nor posted
    // anything.
    f("Nr")->SetAsInteger(50);
    struct Case
    {
        const char *field;
        const char *text;
        const char *message;
    };
    // Edit text follows the German format. The currency refuses a thousands dot, and 31 February
    // is rejected rather than rolled over.
    for (const Case &c : {Case{"Nr", "abc", "'abc' ist kein gültiger Integerwert"},
                          Case{"Preis", "1.234,50", "'1.234,50' ist kein gültiger Gleitkommawert"},
                          Case{"Tag", "31.02.2007", "'31.02.2007' ist kein gültiges Datum"}}) {
        try {
            f(c.field)->SetText(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.field;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(f("Nr")->AsInteger(), 50);
    EXPECT_TRUE(f("Preis")->IsNull());
    EXPECT_EQ(count(QStringLiteral("Nr = 50")), 0);
    // good text converts; empty text clears
    f("Preis")->SetText(QStringLiteral("1,10"));
    f("Tag")->SetText(QStringLiteral("1.3.2007"));
    f("Zeit")->SetText(QString());
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Preis || ':' || Tag || ':' || (Zeit is null) from Image where ID=1")).toString(),
              QStringLiteral("1.1:2007-03-01 00:00:00:1"));
}

TEST_F(EditTest, TextIsCutToTheFieldSizeAndMemoTextStaysText)
{
    t.Edit();
    // Text longer than size 10 is cut to its first 10 characters as soon as it is assigned, before
    // posting.
    f("Datei")->SetAsString(QStringLiteral("a-very-long-name.jpg"));
    EXPECT_EQ(f("Datei")->AsString(), QStringLiteral("a-very-lon"));
    // The memo keeps "1e5" as text; the stored typeof is text, not a number.
    f("Notiz")->SetAsString(QStringLiteral("1e5"));
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select Datei || ':' || typeof(Notiz) || ':' || Notiz from Image where ID=1")).toString(),
              QStringLiteral("a-very-lon:text:1e5"));
}

TEST_F(EditTest, EmptyTextIsStoredAsNullWhereTheDatabaseSaysSo)
{
    t.Edit();
    // By default empty text is written as empty text. Once the connection sets
    // SetEmptyStringsAsNull, the same assignment makes the field NULL at once, and NULL is
    // written.
    f("Datei")->SetAsString(QString());
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select typeof(Datei) from Image where ID=1")).toString(), QStringLiteral("text"));
    m_conn->SetEmptyStringsAsNull(true);
    t.Edit();
    f("Datei")->SetAsString(QString());
    EXPECT_TRUE(f("Datei")->IsNull());
    t.Post();
    EXPECT_EQ(scalar(QStringLiteral("select typeof(Datei) from Image where ID=1")).toString(), QStringLiteral("null"));
}

TEST_F(EditTest, AFailedPostReportsTheEngineAndLeavesTheRecordInEdit)
{
    t.Edit();
    // -1 breaks the CHECK, and the engine's refusal becomes an EDatabaseError. The record keeps
    // its state and value, so it can be corrected and posted again.
    f("Pflicht")->SetAsInteger(-1);
    try {
        t.Post();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Prüfbedingung"))) << e.message().toStdString();
    }
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(f("Pflicht")->AsInteger(), -1);
    f("Pflicht")->SetAsInteger(1);
    t.Post();
    EXPECT_EQ(count(QStringLiteral("Pflicht = 1")), 1);

    t.Append();
    f("Pflicht")->SetAsInteger(-2);
    EXPECT_THROW(t.Post(), EDatabaseError);
    EXPECT_EQ(t.State(), dsInsert);
    // Next posts first, so it hits the same refusal and does not move.
    EXPECT_THROW(t.Next(), EDatabaseError); // moving tries to post again
    f("Pflicht")->SetAsInteger(2);
    t.Post();
    EXPECT_EQ(count(), 4);
}

TEST_F(EditTest, ARowDeletedByAnotherCopyIsNotSilentlyLost)
{
    t.Edit();
    f("Nr")->SetAsInteger(70);
    // The row under edit is deleted elsewhere, and the test expects Post to throw rather than
    // return as if it had written.
    exec(QStringLiteral("delete from Image where ID = 1"));
    EXPECT_THROW(t.Post(), EDatabaseError);
    EXPECT_EQ(t.State(), dsEdit);
    // Returns the table to browse.
    t.Cancel();
}

TEST_F(EditTest, AbortInBeforeEventsCancelsSilently)
{
    t.BeforePost = [](DataSet &ds) {
        // Abort raises EAbort. The dataset stays in insert with the assigned values, and any move
        // that needs a post is refused the same way.
        if (ds.FieldByName(QStringLiteral("Nr"))->IsNull())
            platform::sys::Abort();
    };
    t.Append();
    f("Datei")->SetAsString(QStringLiteral("n.jpg"));
    EXPECT_THROW(t.Post(), EAbort);
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(f("Datei")->AsString(), QStringLiteral("n.jpg"));
    EXPECT_THROW(t.First(), EAbort); // moving away posts, which is refused
    EXPECT_EQ(t.State(), dsInsert);
    t.Cancel();
    EXPECT_EQ(count(), 3);

    // Abort in BeforeDelete, BeforeInsert or BeforeEdit stops the operation before anything
    // changes.
    t.BeforeDelete = [](DataSet &) { platform::sys::Abort(); };
    EXPECT_THROW(t.Delete(), EAbort);
    EXPECT_EQ(count(), 3);
    t.BeforeInsert = [](DataSet &) { platform::sys::Abort(); };
    EXPECT_THROW(t.Append(), EAbort);
    EXPECT_EQ(t.RecordCount(), 3);
    t.BeforeEdit = [](DataSet &) { platform::sys::Abort(); };
    EXPECT_THROW(t.Edit(), EAbort);
    EXPECT_EQ(t.State(), dsBrowse);
}

TEST_F(EditTest, DeleteByKeyKeepsThePositionAndFailsOnAnEmptyDataSet)
{
    QStringList events;
    t.BeforeDelete = [&](DataSet &) { events << QStringLiteral("before"); };
    t.AfterDelete = [&](DataSet &) { events << QStringLiteral("after"); };
    // Deleting record 2 leaves the following row, Nr 3, current. Deleting that row, now the last,
    // moves back to the new last, Nr 1.
    t.SetRecNo(2);
    t.Delete();
    EXPECT_EQ(events, (QStringList{"before", "after"}));
    EXPECT_EQ(count(QStringLiteral("ID = 2")), 0);
    EXPECT_EQ(f("Nr")->AsInteger(), 3);
    t.Delete();
    EXPECT_EQ(f("Nr")->AsInteger(), 1); // the last one went: back to the new last
    t.First();
    // Each Delete on the first row makes the next one current, until none are left.
    while (!t.IsEmpty())
        t.Delete();
    EXPECT_TRUE(t.Eof() && t.Bof());
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(t.Delete(), EDatabaseError);
    // deleting a new record just drops it
    t.Append();
    t.Delete();
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_TRUE(t.IsEmpty());
}

TEST_F(EditTest, AssigningOutsideEditAndToReadOnlyFieldsFails)
{
    // Assigning throws in browse state; assigning the auto-increment key throws even in edit.
    EXPECT_THROW(f("Nr")->SetAsInteger(1), EDatabaseError);
    t.Edit();
    EXPECT_THROW(f("ID")->SetAsInteger(99), EDatabaseError);
    EXPECT_FALSE(f("ID")->CanModify());
    t.Cancel();
    // Post throws outside edit or insert.
    EXPECT_THROW(t.Post(), EDatabaseError);
}

TEST_F(EditTest, RequiredFieldsMustHaveAValue)
{
    t.Close();
    // Declaring fields replaces the automatic set, so only ID and Datei exist, and Datei is
    // required.
    t.AddField(QStringLiteral("ID"), ftAutoInc);
    t.AddField(QStringLiteral("Datei"), ftString, 10)->SetRequired(true);
    t.Open();
    t.Append();
    try {
        // Post checks required fields before writing and stays in insert when one is empty.
        t.Post();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Feld 'Datei' muss einen Wert haben"));
    }
    EXPECT_EQ(t.State(), dsInsert);
}

TEST_F(EditTest, ReadOnlySwitchAtRunTime)
{
    t.Edit();
    f("Nr")->SetAsInteger(12);
    // Edit, Append and Delete all throw until read-only is cleared.
    t.SetReadOnly(true); // the change is posted first
    EXPECT_EQ(count(QStringLiteral("Nr = 12")), 1);
    EXPECT_FALSE(t.CanModify());
    EXPECT_FALSE(f("Nr")->CanModify());
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_THROW(t.Append(), EDatabaseError);
    EXPECT_THROW(t.Delete(), EDatabaseError);
    t.SetReadOnly(false);
    t.Edit();
    EXPECT_EQ(t.State(), dsEdit);
}

TEST_F(EditTest, RefreshKeepsThePositionAndShowsWhatOthersWrote)
{
    t.SetRecNo(2);
    exec(QStringLiteral("update Image set Datei = 'changed' where ID = 2; insert into Image (Nr) values (0);"));
    // RecNo stays 2 and shows the outside update, and the inserted row raises the count to 4.
    t.Refresh();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(f("Datei")->AsString(), QStringLiteral("changed"));
    EXPECT_EQ(t.RecordCount(), 4);
    // the current row vanished: stay at the same position
    exec(QStringLiteral("delete from Image where ID = 2"));
    // With ID 2 gone, position 2 now holds ID 3.
    t.Refresh();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(f("ID")->AsInteger(), 3);
}

TEST_F(EditTest, BookmarksSurviveARefreshAndFailForAVanishedRow)
{
    // A bookmark of the row with Nr 3; after an outside insert and a Refresh it still leads back
    // to that row.
    t.SetRecNo(3);
    Bookmark b = t.GetBookmark();
    EXPECT_TRUE(t.BookmarkValid(b));
    exec(QStringLiteral("insert into Image (Nr) values (0)"));
    t.First();
    t.Refresh();
    t.GotoBookmark(b);
    EXPECT_EQ(f("Nr")->AsInteger(), 3);
    t.Delete();
    // Once its row is deleted the bookmark no longer validates and GotoBookmark throws; after
    // FreeBookmark it reports invalid.
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_THROW(t.GotoBookmark(b), EDatabaseError);
    t.FreeBookmark(b);
    EXPECT_FALSE(b.IsValid());
}

TEST_F(EditTest, EventsArriveInTheClassLibrarysOrder)
{
    QStringList log;
    // Each handler appends its name. The pointer is captured by value, so the returned handler
    // outlives rec's parameter.
    auto rec = [&](const char *name) { return [&log, name](DataSet &) { log << QString::fromLatin1(name); }; };
    t.BeforeInsert = rec("BeforeInsert");
    t.OnNewRecord = rec("OnNewRecord");
    t.AfterInsert = rec("AfterInsert");
    t.BeforePost = rec("BeforePost");
    t.AfterPost = rec("AfterPost");
    t.BeforeEdit = rec("BeforeEdit");
    t.AfterScroll = rec("AfterScroll");
    t.BeforeClose = rec("BeforeClose");
    t.AfterOpen = rec("AfterOpen");
    t.Append();
    f("Nr")->SetAsInteger(9);
    t.Post();
    t.Edit();
    f("Nr")->SetAsInteger(10);
    t.Close();
    t.Open();
    // Append fires BeforeInsert, OnNewRecord, AfterInsert and AfterScroll, and Post fires
    // BeforePost and AfterPost. Close after Edit fires BeforeClose with no BeforePost, since the
    // edit is discarded. Reopening fires AfterOpen and AfterScroll.
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
                                "AfterPost", "BeforeEdit", "BeforeClose", "AfterOpen", "AfterScroll"}));
}

// A control with pending text hands it in when the record is posted.
TEST_F(EditTest, BoundControlsHandInPendingTextBeforeThePost)
{
    DataSource src;
    src.SetDataSet(&t);
    FieldDataLink link;
    link.SetFieldName(QStringLiteral("Zeit"));
    QString typed;
    // The link's update handler writes the current typed text into the field whenever the dataset
    // asks for pending data.
    link.OnUpdateData = [&] { link.Field()->SetText(typed); };
    link.SetDataSource(&src);
    ASSERT_NE(link.Field(), nullptr);
    EXPECT_TRUE(link.CanModify());

    // With AutoEdit on, Edit through the link puts the browsing dataset into edit and returns
    // true.
    EXPECT_TRUE(link.Edit()); // AutoEdit
    typed = QStringLiteral("45");
    // Marks the link as holding pending text. Post then calls the update handler first, so "45"
    // reaches Zeit before the write.
    link.Modified();
    t.Post();
    EXPECT_EQ(count(QStringLiteral("Zeit = 45")), 1);

    link.Edit();
    typed = QStringLiteral("x");
    link.Modified();
    // The conversion error from the pending text comes out of Post, and the dataset stays in edit.
    EXPECT_THROW(t.Post(), EConvertError);
    EXPECT_EQ(t.State(), dsEdit);
    typed = QStringLiteral("46");
    link.Modified();
    t.Next(); // moving posts, collecting the text first
    EXPECT_EQ(count(QStringLiteral("Zeit = 46")), 1);

    src.SetAutoEdit(false);
    // With AutoEdit off, the link does not start editing and reports false.
    EXPECT_FALSE(link.Edit());
}

} // namespace
