/*
 * Tests the train window that lists one day's Tagesdaten rows for one group. It covers how the
 * window opens, how the date picker and group tabs reload the rows, the buttons that set actual
 * times, and the read-only display mode that refreshes on a timer. The helpers read one column of
 * the loaded rows, move to a train's row, and fire one timer tick directly. A pending edit must be
 * posted before a day or group change, and a failed post keeps the picker and tab on the rows
 * still shown.
 */
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Zug.h"

#include "platform/sys/clock.h"
#include "platform/ui/application.h"

#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using namespace trasseltest;
using testsupport::messages;
using trassel::Data;
using trassel::FMain;
using trassel::fzug;

namespace {

// Walks the loaded rows from the first and collects the field's display text. It then returns to
// the first row, so the cursor is back at the start.
QStringList column(const char *field)
{
    QStringList values;
    auto *t = Data->Tagesdaten;
    for (t->First(); !t->Eof(); t->Next())
        values << t->FieldByName(field)->DisplayText();
    t->First();
    return values;
}

// Moves to the row of the train with the given number.
void gotoTrain(int zug)
{
    ASSERT_TRUE(Data->Tagesdaten->Locate("Zug", zug));
}

// One tick of the display's refresh timer.
void tick()
{
    // Invokes the timeout signal directly, so the refresh runs at once without waiting for the
    // interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(fzug->Timer1, "timeout", Qt::DirectConnection));
}

} // namespace

TEST_F(TrasselTest, OpensOnTodayAndTheFirstGroup)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    addDaily(102, "2007-05-14 00:00:00", "1899-12-30 07:00:00");
    addDaily(201, "2007-05-14 00:00:00", "1899-12-30 08:00:00");
    // A row on 11.05, which the view of 14.05 must leave out.
    addDaily(101, "2007-05-11 00:00:00", "1899-12-30 09:00:00");
    start();
    EXPECT_EQ(fzug->setDatum->Date(), QDate(2007, 5, 14));
    EXPECT_EQ(fzug->Control->Tabs(), (QStringList{"Nord", "Süd", "Ost"}));
    EXPECT_EQ(fzug->Control->TabIndex(), 0);
    EXPECT_EQ(fzug->OrderColumn, "Sollzeit");
    // Ordered by Sollzeit: 102 at 07:00 comes before 101 at 09:00; 201 belongs to group 2.
    EXPECT_EQ(column("Zug"), (QStringList{"102", "101"}));
    EXPECT_EQ(column("Gruppe"), (QStringList{"Nord", "Nord"}));
    const QStringList sql = Data->Tagesdaten->SQL().Lines();
    // The last two SQL lines filter by the date in #MM/DD/YYYY# form and by the group id, then
    // order by the column.
    EXPECT_EQ(sql.mid(sql.size() - 2),
              (QStringList{"where datum=#05/14/2007# and stamm_terminal.gruppe=1", "order by Sollzeit"}));

    // The grid: the columns in order, master data read-only, editing in the cells.
    auto *model = fzug->Gitter->dataModel();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"Datum", "Zug", "Terminal", "Sollzeit", "Istzeit", "Verspaetung", "Lage",
                                   "Bemerkung", "Statistik"}));
    // A column counts as editable if its cells can be edited or checked.
    auto editable = [&](int c) { return bool(model->flags(model->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)); };
    // Zug, Terminal, Verspaetung and Statistik are read-only; Datum, Sollzeit, Istzeit, Lage and
    // Bemerkung can be edited.
    EXPECT_EQ((QList<bool>{editable(0), editable(1), editable(2), editable(3), editable(4), editable(5), editable(6),
                           editable(7), editable(8)}),
              (QList<bool>{true, false, false, true, true, false, true, true, false}));
    // In editing mode the refresh controls are hidden and the timer does not run.
    EXPECT_FALSE(fzug->Aktualisierung->isVisibleTo(fzug));
    EXPECT_FALSE(fzug->Timer1->isActive());
    EXPECT_TRUE(fzug->Tagesbeginn->isVisibleTo(fzug));

    // Another day and group, as the user picks them.
    fzug->setDatum->setDate(QDate(2007, 5, 11));
    fzug->setDatumChange();
    EXPECT_EQ(column("Zug"), QStringList{"101"});
    fzug->setDatum->setDate(QDate(2007, 5, 14));
    // Tab 1 on 14.05 shows only group 2's train 201.
    fzug->Control->setTabIndex(1);
    fzug->setDatumChange();
    EXPECT_EQ(column("Zug"), QStringList{"201"});
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, EveryColumnOfTheDayFitsTheSmallWindowWithItsTitle)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    // Runs with and without /editor, both times with /1024.
    for (const QStringList &switches : {QStringList{"/editor", "/1024"}, QStringList{"/1024"}}) {
        SCOPED_TRACE(switches.join(' ').toStdString());
        start(switches);
        QCoreApplication::processEvents();
        auto *grid = fzug->Gitter;
        auto *header = grid->horizontalHeader();
        ASSERT_EQ(header->count(), 9);
        // All nine columns fit the viewport together, and each is at least its title's width plus
        // the header margin on both sides.
        EXPECT_LE(header->length(), grid->viewport()->width());
        const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
        for (int c = 0; c < header->count(); ++c) {
            const QString title = grid->dataModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title) + margin) << title.toStdString();
        }
        // Shut down so that the next round's start creates the window anew.
        trassel::ShutDown();
    }
}

TEST_F(TrasselTest, WithoutGroupsTheWindowAsksForGroupZero)
{
    exec("DELETE FROM Stamm_Gruppen");
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    // With no groups the tab control is empty and group 0 is asked for. It matches no row, so the
    // table is open with zero rows rather than closed.
    EXPECT_EQ(fzug->Control->count(), 0);
    EXPECT_EQ(fzug->GroupId(), 0);
    EXPECT_TRUE(Data->Tagesdaten->Active());
    EXPECT_EQ(Data->Tagesdaten->RecordCount(), 0);
    EXPECT_TRUE(Data->Tagesdaten->SQL().Text().contains("stamm_terminal.gruppe=0"));
}

TEST_F(TrasselTest, TabsShowTheirOwnGroupAfterAGroupWasDeleted)
{
    // With group 2 gone, the second tab is group 3, not position + 1.
    exec("DELETE FROM Stamm_Gruppen WHERE id = 2");
    addDaily(201, "2007-05-14 00:00:00", "1899-12-30 08:00:00");
    addDaily(301, "2007-05-14 00:00:00", "1899-12-30 10:00:00");
    start();
    EXPECT_EQ(fzug->Control->Tabs(), (QStringList{"Nord", "Ost"}));
    // Each tab maps to its stored group id, so the second tab is group 3.
    EXPECT_EQ(fzug->GroupIds(), (QList<int>{1, 3}));
    fzug->Control->setTabIndex(1);
    fzug->setDatumChange();
    EXPECT_EQ(fzug->GroupId(), 3);
    EXPECT_EQ(column("Zug"), QStringList{"301"});
}

TEST_F(TrasselTest, ActualTimeNowKeepsHoursAndMinutes)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    addDaily(102, "2007-05-14 00:00:00", "1899-12-30 07:00:00");
    start();
    gotoTrain(101);
    // The arrival button stores the current time with its seconds dropped. Here that is 09:05,
    // five minutes after the planned 09:00.
    ASSERT_TRUE(testsupport::click(fzug, "ankunft"));
    EXPECT_EQ(scalar("SELECT Istzeit FROM Tagesdaten WHERE Sollzeit = '1899-12-30 09:00:00'").toString(),
              "1899-12-30 09:05:00");
    EXPECT_EQ(Data->Tagesdaten->FieldByName("Verspaetung")->DisplayText(), "5");
    EXPECT_EQ(Data->Tagesdaten->FieldByName("Istzeit")->DisplayText(), "09:05");

    // Half a minute after midnight gives 00:00, which counts as no actual time.
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 15), QTime(0, 0, 30)));
    gotoTrain(102);
    ASSERT_TRUE(testsupport::click(fzug, "ankunft"));
    EXPECT_EQ(scalar("SELECT Istzeit FROM Tagesdaten WHERE Sollzeit = '1899-12-30 07:00:00'").toString(),
              "1899-12-30 00:00:00");
    EXPECT_TRUE(Data->Tagesdaten->FieldByName("Verspaetung")->IsNull());
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, FollowingDayAddsOneDayOnce)
{
    struct Case
    {
        const char *ist; // nullptr: none
        QTime now;
        const char *expected;
    };
    // Folgetag moves the actual time onto the next day only once. A time already on 31.12 stays as
    // it is. A missing time, or 00:00, takes the current time with seconds dropped, plus one day.
    const Case cases[] = {
        {"1899-12-30 00:10:00", QTime(9, 0), "1899-12-31 00:10:00"},
        {"1899-12-31 00:10:00", QTime(9, 0), "1899-12-31 00:10:00"},
        {nullptr, QTime(0, 20, 15), "1899-12-31 00:20:00"},
        {"1899-12-30 00:00:00", QTime(0, 25), "1899-12-31 00:25:00"},
        // Exactly one day is not more than one day: another day goes on.
        {"1899-12-31 00:00:00", QTime(9, 0), "1900-01-01 00:00:00"},
    };
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 23:50:00");
    start();
    for (const Case &c : cases) {
        exec(QStringLiteral("UPDATE Tagesdaten SET Istzeit = %1")
                 .arg(c.ist ? QStringLiteral("'%1'").arg(QLatin1String(c.ist)) : QStringLiteral("NULL")));
        platform::sys::Clock::set(QDateTime(QDate(2007, 5, 15), c.now));
        // Reloads the day so the window sees the value just written by SQL.
        fzug->LoadDay();
        ASSERT_TRUE(testsupport::click(fzug, "Folgetag"));
        EXPECT_EQ(scalar("SELECT Istzeit FROM Tagesdaten").toString(), QLatin1String(c.expected))
            << (c.ist ? c.ist : "-");
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, ActualTimeButtonsLeaveAnEmptyDayEmpty)
{
    start();
    ASSERT_EQ(Data->Tagesdaten->RecordCount(), 0);
    // With no row loaded, both buttons do nothing and show no message.
    ASSERT_TRUE(testsupport::click(fzug, "ankunft"));
    ASSERT_TRUE(testsupport::click(fzug, "Folgetag"));
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 0);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, ChangingTheGroupPostsThePendingEditFirst)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    addDaily(201, "2007-05-14 00:00:00", "1899-12-30 08:00:00");
    start();
    fzug->Control->setTabIndex(1);
    fzug->setDatumChange();
    auto *t = Data->Tagesdaten;
    t->Edit();
    t->FieldByName("Lage")->SetAsString("Gleis 7");
    fzug->Control->setTabIndex(0);
    // The change posts the Lage edit of train 201 before it loads group 1.
    fzug->setDatumChange();
    EXPECT_EQ(scalar("SELECT Lage FROM Tagesdaten WHERE Sollzeit = '1899-12-30 08:00:00'").toString(), "Gleis 7");
    EXPECT_EQ(column("Zug"), QStringList{"101"});
}

TEST_F(TrasselTest, FailedPostKeepsPickerAndTabOnTheRowsShown)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    addDaily(201, "2007-05-14 00:00:00", "1899-12-30 08:00:00");
    start();
    auto *t = Data->Tagesdaten;
    t->Edit();
    t->FieldByName("Bemerkung")->SetAsString("Lokwechsel");

    // Another copy holds the write lock: the post fails.
    auto lock = holdWriteLock();

    fzug->Control->setTabIndex(1);
    // guarded returns false because the handler failed. The tab is set back to 0 to match the rows
    // still shown.
    EXPECT_FALSE(platform::ui::guarded([] { fzug->setDatumChange(); }));
    EXPECT_EQ(fzug->Control->TabIndex(), 0);
    fzug->setDatum->setDate(QDate(2007, 5, 15));
    EXPECT_FALSE(platform::ui::guarded([] { fzug->setDatumChange(); }));
    // The picker is set back to the shown day in the same way.
    EXPECT_EQ(fzug->setDatum->Date(), QDate(2007, 5, 14));
    // One message for each failed change.
    EXPECT_EQ(messages().count(), 2);
    // The edit stays pending on its row, ready to be posted later.
    EXPECT_EQ(t->State(), platform::db::dsEdit);
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(t->FieldByName("Zug")->AsInteger(), 101);

    // Once the lock is gone the change goes through.
    lock.reset();
    fzug->Control->setTabIndex(1);
    fzug->setDatumChange();
    EXPECT_EQ(column("Zug"), QStringList{"201"});
    // The kept edit is posted by the change that succeeds.
    EXPECT_EQ(scalar("SELECT Bemerkung FROM Tagesdaten WHERE Sollzeit = '1899-12-30 09:00:00'").toString(), "Lokwechsel");
}

TEST_F(TrasselTest, DisplayModeIsReadOnlyAndRefreshesOnItsTimer)
{
    // An empty switch list starts the display mode.
    start({});
    // Every editing button is hidden in this mode.
    for (const char *hidden : {"Tagesbeginn", "tagloeschen", "Mail", "Exportieren", "ankunft", "Folgetag", "Sonderzug"})
        EXPECT_FALSE(fzug->findChild<QWidget *>(hidden)->isVisibleTo(fzug)) << hidden;
    EXPECT_TRUE(fzug->btbericht->isVisibleTo(fzug));
    EXPECT_TRUE(fzug->DBNavigator1->isVisibleTo(fzug));
    EXPECT_TRUE(fzug->Aktualisierung->isVisibleTo(fzug));
    EXPECT_TRUE(Data->Tagesdaten->ReadOnly());
    // The grid selects whole rows and has no editing option.
    EXPECT_EQ(fzug->Gitter->Options(), unsigned(platform::ui::dgTitles | platform::ui::dgColumnResize
                                                | platform::ui::dgRowLines | platform::ui::dgRowSelect
                                                | platform::ui::dgConfirmDelete | platform::ui::dgCancelOnExit));
    EXPECT_TRUE(fzug->Timer1->isActive());
    // The default is one minute, 60000 ms.
    EXPECT_EQ(fzug->Timer1->interval(), 60000);

    // The field holds minutes: 5 gives 300000 ms, and the up button adds one minute to reach
    // 360000.
    fzug->refreshtime->setText("5");
    EXPECT_TRUE(fzug->Timer1->isActive());
    EXPECT_EQ(fzug->Timer1->interval(), 300000);
    fzug->UpDown1->Click(platform::ui::UDBtnType::btNext);
    EXPECT_EQ(fzug->Timer1->interval(), 360000);

    // 0 stops the timer.
    fzug->refreshtime->setText("0");
    EXPECT_FALSE(fzug->Timer1->isActive());
    // "JETZT aktualisieren" refreshes all the same.
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(14, 5, 9)));
    fzug->SpeedButton1->click();
    // The status bar shows the time of the last refresh.
    EXPECT_EQ(FMain->StatusBar->panelText(1), "Aktualisiert: 14:05:09 Uhr");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, DisplayCopyShowsWhatTheEditingCopyWrites)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start({});
    ASSERT_EQ(column("Istzeit"), QStringList{""});

    // The editing copy: a data module of its own on the same file.
    trassel::TData editor;
    editor.Tagesdaten->SQL().SetText(Data->Tagesdaten->SQL().Text());
    editor.Tagesdaten->Open();
    ASSERT_EQ(editor.Tagesdaten->RecordCount(), 1);
    editor.Tagesdaten->Edit();
    editor.Tagesdaten->FieldByName("Istzeit")->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(9, 12)));
    editor.Tagesdaten->Post();

    // The display does not see the change until it refreshes.
    EXPECT_EQ(column("Istzeit"), QStringList{""});
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(9, 13, 1)));
    tick();
    EXPECT_EQ(column("Istzeit"), QStringList{"09:12"});
    // The delay is 09:12 minus the planned 09:00, that is 12 minutes.
    EXPECT_EQ(column("Verspaetung"), QStringList{"12"});
    // Column 4 of the grid, Istzeit, shows the new value as well.
    EXPECT_EQ(fzug->Gitter->dataModel()->data(fzug->Gitter->dataModel()->index(0, 4), Qt::DisplayRole).toString(),
              "09:12");
    EXPECT_EQ(FMain->StatusBar->panelText(1), "Aktualisiert: 09:13:01 Uhr");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, FailedRefreshInDisplayModeGoesToTheStatusBar)
{
    start({});
    // With the table renamed, every refresh fails.
    exec("ALTER TABLE Tagesdaten RENAME TO Tagesdaten_alt");
    tick();
    tick();
    // Refresh errors go to the status bar instead of a message box, and the timer keeps running
    // with the table closed.
    EXPECT_EQ(messages().count(), 0);
    EXPECT_TRUE(FMain->StatusBar->panelText(1).contains("Tagesdaten")) << FMain->StatusBar->panelText(1).toStdString();
    EXPECT_TRUE(fzug->Timer1->isActive());
    EXPECT_FALSE(Data->Tagesdaten->Active());

    exec("ALTER TABLE Tagesdaten_alt RENAME TO Tagesdaten");
    // Once the table is back, the next tick reopens it.
    tick();
    EXPECT_TRUE(Data->Tagesdaten->Active());
    EXPECT_EQ(FMain->StatusBar->panelText(1), "Aktualisiert: 09:05:47 Uhr");
}

TEST_F(TrasselTest, DisplayModeIsSetUpWhenTheFirstLoadFails)
{
    QFile::remove(m_dir->file("sql/tagesdaten.sql"));
    start({});
    // The failed first load is reported by one message.
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("tagesdaten.sql"));
    EXPECT_FALSE(Data->Tagesdaten->Active());
    // The display mode is still set up: refresh controls shown, timer running, table read-only.
    EXPECT_TRUE(fzug->Aktualisierung->isVisibleTo(fzug));
    EXPECT_TRUE(fzug->Timer1->isActive());
    EXPECT_TRUE(Data->Tagesdaten->ReadOnly());
    // The refresh has no statement to reopen: it says so in the status bar.
    tick();
    // The failed tick adds no message box.
    EXPECT_EQ(messages().count(), 1);
    EXPECT_FALSE(Data->Tagesdaten->Active());
}
