/*
 * Tests for the data module and for start-up. The first test checks trassel::Lateness as a plain
 * function. The others use the TrasselTest fixture: it seeds a database, and its exec, count,
 * scalar and addDaily helpers change that database before start() or a directly built TData opens
 * it. Settings are written with writeIni, and program switches are set with setArguments. Every
 * text shown to the user is collected by messages(), so each test can expect an exact list of
 * messages or none at all. Tests that call trassel::ShutDown themselves clear m_started
 * afterwards.
 */
#include "fixture.h"
#include "support/emptydb.h"

#include "support/readonlylogdb.h"
#include "support/tmpfsmount.h"
#include "support/watchdog.h"

#include <QDir>

#include <sys/stat.h>

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Zug.h"

#include "platform/sys/arguments.h"
#include "platform/sys/clock.h"
#include "platform/sys/datetime.h"
#include "platform/sys/errors.h"
#include "platform/ui/application.h"

#include <QFileInfo>
#include <QTest>

using namespace trasseltest;
using testsupport::messages;
using trassel::Data;
using trassel::TData;

namespace {

// fromStorageText's optional result is dereferenced without a check, so each string passed in must
// be a stored date-time such as "1899-12-30 09:00:00".
QDateTime at(const QString &storage)
{
    return *platform::sys::fromStorageText(storage);
}

} // namespace

// Lateness gives whole minutes of actual time after scheduled time, or no value at all, never
// zero. For example, 09:00:30 against 09:05:00 is 4 min 30 s late, and the part below a minute
// drops, giving 4. A time of day alone is stored on 1899-12-30.
TEST(Lateness, WholeMinutesAfterTheScheduledTime)
{
    struct Case
    {
        const char *soll;
        const char *ist; // nullptr: no actual time
        int expected;    // 0: empty
    };
    const Case cases[] = {
        {"1899-12-30 09:00:00", "1899-12-30 09:05:00", 5},
        {"1899-12-30 09:00:00", "1899-12-30 09:01:00", 1},
        {"1899-12-30 09:00:00", "1899-12-30 09:00:00", 0},
        {"1899-12-30 09:00:00", "1899-12-30 08:58:00", 0},
        {"1899-12-30 09:00:00", nullptr, 0},
        // Seconds typed into the scheduled time: the remainder below a minute drops out.
        {"1899-12-30 09:00:30", "1899-12-30 09:05:00", 4},
        {"1899-12-30 09:00:00", "1899-12-30 09:00:59", 0},
        // An arrival after midnight counts as the next day only when stored with the day.
        {"1899-12-30 23:50:00", "1899-12-31 00:10:00", 20},
        {"1899-12-30 23:50:00", "1899-12-30 00:10:00", 0},
        {"1899-12-30 23:59:00", "1899-12-31 00:00:00", 1},
        // 00:00 on the zero day is no actual time at all.
        {"1899-12-29 23:00:00", "1899-12-30 00:00:00", 0},
        // Whole minutes stay exact over long spans.
        {"1899-12-30 00:01:00", "1899-12-30 23:59:00", 1438},
        {"1899-12-30 12:34:00", "1899-12-31 12:34:00", 1440},
    };
    for (const Case &c : cases) {
        // A row with no actual time passes a null QDateTime, as the daily table would.
        const auto minutes = trassel::Lateness(at(QString::fromLatin1(c.soll)),
                                               c.ist ? at(QString::fromLatin1(c.ist)) : QDateTime());
        EXPECT_EQ(minutes.value_or(0), c.expected) << c.soll << " / " << (c.ist ? c.ist : "-");
        // value_or(0) alone cannot tell a zero from an empty result, so rows expecting 0 also
        // require an empty optional. On time, early and missing all leave the lateness field
        // blank.
        if (c.expected == 0) {
            EXPECT_FALSE(minutes.has_value()) << c.soll << " / " << (c.ist ? c.ist : "-");
        }
    }
    // A missing scheduled time counts as midnight.
    EXPECT_EQ(trassel::Lateness(QDateTime(), at("1899-12-30 00:03:00")).value_or(0), 3);
}

// Lateness must also appear as the Verspaetung field of every Tagesdaten row, not only from the
// function.
TEST_F(TrasselTest, LatenessIsCalculatedForEveryDailyRow)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00", "1899-12-30 09:05:00");
    addDaily(102, "2007-05-14 00:00:00", "1899-12-30 07:00:00", "1899-12-30 06:58:00");
    exec("INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe) VALUES (103, 'Lübeck', '1899-12-30 23:50:00', 1)");
    // The actual time is stored on 1899-12-31, the day after the zero day, so 23:50 to 00:10
    // counts as 20 minutes, matching the Lateness table.
    addDaily(103, "2007-05-14 00:00:00", "1899-12-30 23:50:00", "1899-12-31 00:10:00");
    start();
    auto *t = Data->Tagesdaten;
    ASSERT_EQ(t->RecordCount(), 3);
    QStringList shown;
    // The first row shown is 102 even though 101 was added first, so the rows come in order of
    // scheduled time. Train 102 arrived at 06:58, before 07:00, so its lateness text is empty and
    // its line ends in a space.
    for (t->First(); !t->Eof(); t->Next())
        shown << t->FieldByName("Zug")->DisplayText() + u' ' + t->FieldByName("Sollzeit")->DisplayText() + u' '
                     + t->FieldByName("Istzeit")->DisplayText() + u' ' + t->FieldByName("Verspaetung")->DisplayText();
    EXPECT_EQ(shown, (QStringList{"102 07:00 06:58 ", "101 09:00 09:05 5", "103 23:50 00:10 20"}));
}

TEST_F(TrasselTest, ActiveFlagsFollowTheTimetablePeriodAtEveryStart)
{
    struct Case
    {
        QDate today;
        const char *start;
        const char *ende;
        int before;
        int after;
    };
    const Case cases[] = {
        {QDate(2007, 2, 28), "2007-03-01 00:00:00", "2007-03-31 00:00:00", 1, 0},
        {QDate(2007, 3, 1), "2007-03-01 00:00:00", "2007-03-31 00:00:00", 0, 1},
        {QDate(2007, 3, 15), "2007-03-01 00:00:00", "2007-03-31 00:00:00", 0, 1},
        {QDate(2007, 3, 31), "2007-03-01 00:00:00", "2007-03-31 00:00:00", 0, 1},
        {QDate(2007, 4, 1), "2007-03-01 00:00:00", "2007-03-31 00:00:00", 1, 0},
        // An empty end keeps the flag while the period has started ...
        {QDate(2007, 3, 15), "2007-03-01 00:00:00", nullptr, 1, 1},
        {QDate(2007, 3, 15), "2007-03-01 00:00:00", nullptr, 0, 0},
        {QDate(2007, 3, 15), nullptr, "2007-03-31 00:00:00", 1, 1},
        {QDate(2007, 3, 15), nullptr, nullptr, 0, 0},
        // ... but a start after today or an end before it clears it all the same.
        {QDate(2007, 2, 1), "2007-03-01 00:00:00", nullptr, 1, 0},
        {QDate(2007, 4, 2), nullptr, "2007-03-31 00:00:00", 1, 0},
    };
    for (const Case &c : cases) {
        // NULL is written unquoted, so the period columns become truly empty and not an empty
        // string.
        auto quoted = [](const char *v) { return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL"); };
        exec(QStringLiteral("UPDATE Stamm_Terminal SET aktiv=%1, fahrplan_start=%2, fahrplan_ende=%3 WHERE Zug=101")
                 .arg(c.before)
                 .arg(quoted(c.start), quoted(c.ende)));
        // The program's clock is set to 06:00 on the case's day, so "today" is that date for the
        // TData built next.
        platform::sys::Clock::set(QDateTime(c.today, QTime(6, 0)));
        {
            // A new TData for each case, made and ended inside this block, so the start-up step
            // runs again before the stored flag is read.
            TData data;
            EXPECT_FALSE(data.Terminated());
            EXPECT_TRUE(data.st_terminal->Active());
        }
        EXPECT_EQ(count("SELECT aktiv FROM Stamm_Terminal WHERE Zug=101"), c.after)
            << c.today.toString("dd.MM.yyyy").toStdString() << " " << (c.start ? c.start : "-") << " "
            << (c.ende ? c.ende : "-") << " was " << c.before;
    }
    // Switching flags either way must not produce any message.
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, MissingDatabaseEndsTheProgramWithoutCreatingTheFile)
{
    struct Case
    {
        QString ini;
        QString message;
    };
    const QString missing = m_dir->file("fehlt/zug.db");
    const Case cases[] = {
        {QStringLiteral("[db]\nmain=") + missing + u'\n', QStringLiteral("Datei ") + missing + QStringLiteral(" nicht gefunden")},
        {QStringLiteral("[Mail]\nBody=x\n"), QStringLiteral("Datei  nicht gefunden")},
        {QStringLiteral("[db]\nmain=\n"), QStringLiteral("Datei  nicht gefunden")},
        {QString(), QStringLiteral("Datei  nicht gefunden")},
    };
    for (const Case &c : cases) {
        messages().clear();
        // A null ini text stands for no settings file at all, as opposed to an empty main= entry.
        if (c.ini.isNull())
            QFile::remove(m_dir->file("trassel.ini"));
        else
            m_dir->writeText("trassel.ini", c.ini);
        platform::sys::setArguments({m_dir->programFile(), "/editor"});
        EXPECT_FALSE(trassel::StartUp()) << c.ini.toStdString();
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_FALSE(trassel::FMain);
        EXPECT_FALSE(trassel::Data);
        EXPECT_FALSE(trassel::fzug);
        // Opening must not create the missing file, not even in editing mode.
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

TEST_F(TrasselTest, PipeAsSettingsFileIsAMissingSettingNotAHang)
{
    QFile::remove(m_dir->file("trassel.ini"));
    // A named pipe as trassel.ini has no writer, so a plain read would block. The watchdog ends
    // the test after 20 seconds if start-up hangs, and the expected outcome equals an empty
    // setting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir->file("trassel.ini")).constData(), 0600), 0);
    platform::sys::setArguments({m_dir->programFile(), "/editor"});
    testsupport::Watchdog limit(std::chrono::seconds(20), "start with a pipe as settings file");
    EXPECT_FALSE(trassel::StartUp());
    EXPECT_EQ(messages().texts(), QStringList{"Datei  nicht gefunden"});
}

// A display computer may only read the database: a display copy shows the day without writing
// the active flags; an editing copy reports the read-only file in German.
TEST_F(TrasselTest, ReadOnlyDatabaseDisplayCopyShowsTheDayEditingCopyReportsIt)
{
    const QString folder = m_dir->file("nurlesen");
    testsupport::TmpfsMount mount(folder);
    // The test depends on a file system that can be made read-only; where none is available it is
    // skipped, not failed.
    if (!mount.mounted())
        GTEST_SKIP() << "no read-only file system to be had here";
    const QString db = folder + "/zug.db";
    ASSERT_TRUE(QFile::copy(m_db, db));
    exec(QStringLiteral("SELECT 1")); // nothing pending on the original
    // From here on the fixture's helpers point at the copy on the mount.
    m_db = db;
    writeIni(db);
    // The mount is made read-only only after the copy and the ini are written, since both need
    // write access.
    ASSERT_TRUE(mount.makeReadOnly());

    // Without /editor the program opens in display mode: no message appears, the table opens
    // anyway, the aktiv flags are not written, and status panel 1 says "nur lesbar".
    start({});
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join(" | ").toStdString();
    EXPECT_TRUE(trassel::Data->Datenbank->ReadOnly());
    EXPECT_TRUE(trassel::Data->st_terminal->Active());
    EXPECT_TRUE(trassel::FMain->StatusBar->panelText(1).contains("nur lesbar"));
    trassel::ShutDown();
    // The fixture is told the program has already been shut down, because ShutDown was called
    // here.
    m_started = false;

    messages().clear();
    // The same file in editing mode must report that it is write-protected.
    start({QStringLiteral("/editor")});
    ASSERT_FALSE(messages().texts().isEmpty());
    EXPECT_TRUE(messages().texts().first().contains(QStringLiteral("schreibgeschützt")))
        << messages().texts().first().toStdString();
    trassel::ShutDown();
    m_started = false;
}

// A text file and a zero-byte file both fail to open as databases. TData still finishes its
// constructor without ending the program, and it stays disconnected with its tables closed.
TEST_F(TrasselTest, FileThatIsNoDatabaseIsReportedAndTheProgramGoesOn)
{
    const QString bogus = m_dir->writeText("kaputt.db", "Dies ist keine Datenbank, sondern ein Text.\n");
    const QString empty = m_dir->writeText("leer.db", "");
    for (const QString &file : {bogus, empty}) {
        SCOPED_TRACE(file.toStdString());
        messages().clear();
        writeIni(file);
        TData data;
        EXPECT_FALSE(data.Terminated());
        ASSERT_EQ(messages().count(), 1);
        EXPECT_TRUE(messages().texts().first().contains(QStringLiteral("Die Datei %1 ist keine Datenbank").arg(file)))
            << messages().texts().first().toStdString();
        EXPECT_FALSE(data.Datenbank->Connected());
        EXPECT_FALSE(data.st_gruppen->Active());
    }
    // The failed opening must leave the zero-byte file unchanged, as changedEmptyFile reports.
    EXPECT_EQ(testsupport::changedEmptyFile(empty), QString());
}

// A database that cannot be opened is announced once at start-up, in editing and in display mode,
// though the timetable window made then opens its day on it too.
TEST_F(TrasselTest, UnusableDatabaseIsAnnouncedOnceAtStart)
{
    // Each unusable file is started once with /editor and once without. Each run must produce
    // exactly one message, even though fzug is created and loads its day on the same closed
    // database.
    const auto startOn = [&](const char *what, const QString &path, const QString &announced) {
        for (const QStringList &switches : {QStringList{"/editor"}, QStringList{}}) {
            SCOPED_TRACE(what + (" " + switches.join(' ')).toStdString());
            messages().clear();
            writeIni(path);
            start(switches);
            ASSERT_EQ(messages().count(), 1) << messages().texts().join(" | ").toStdString();
            EXPECT_TRUE(messages().last().text.contains(announced)) << messages().last().text.toStdString();
            EXPECT_TRUE(trassel::fzug);
            EXPECT_FALSE(Data->Datenbank->Connected());
            trassel::ShutDown();
            m_started = false;
            // Windows closed by ShutDown are freed before the next start, so the next round begins
            // with no window still around.
            flushDeletes();
        }
    };
    {
        testsupport::ReadOnlyLogDatabase readOnly(m_db, m_dir->file("daten"));
        // Only a system that can set up this read-only log-mode copy runs this case.
        if (readOnly.ready())
            startOn("read-only in log mode", readOnly.path(), QStringLiteral("kann hier nur gelesen werden"));
    }
    const QString empty = m_dir->writeText("leer.db", "");
    startOn("zero bytes", empty, QStringLiteral("Die Datei %1 ist keine Datenbank").arg(empty));
    EXPECT_EQ(testsupport::changedEmptyFile(empty), QString());
}

TEST_F(TrasselTest, TrainsCannotBeDeletedAndNewOnesStartActiveWithStatistics)
{
    // A TData built directly, with no windows, is enough to reach the master table of trains.
    TData data;
    auto *t = data.st_terminal;
    ASSERT_TRUE(t->Active());
    ASSERT_EQ(t->RecordCount(), 4);
    // Sorted by group, then time; the lookup shows the group's name.
    EXPECT_EQ(t->FieldByName("Zug")->AsInteger(), 102);
    EXPECT_EQ(t->FieldByName("GruppenName")->AsString(), "Nord");

    // Delete is refused with a message and an EAbort. The number of records is checked both in the
    // dataset and in the database.
    EXPECT_THROW(t->Delete(), platform::sys::EAbort);
    EXPECT_EQ(messages().texts(), QStringList{"Züge dürfen nicht gelöscht werden!"});
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM Stamm_Terminal"), 4);

    // A new train starts with aktiv and statistik already set, before any field is typed in.
    t->Append();
    EXPECT_TRUE(t->FieldByName("aktiv")->AsBoolean());
    EXPECT_TRUE(t->FieldByName("statistik")->AsBoolean());
    t->FieldByName("Zug")->SetAsFloat(555);
    t->FieldByName("Gruppe")->SetAsInteger(2);
    t->Post();
    EXPECT_EQ(count("SELECT aktiv + statistik FROM Stamm_Terminal WHERE Zug = 555"), 2);
    // After Post, the group lookup resolves Gruppe 2 to its name.
    EXPECT_EQ(t->FieldByName("GruppenName")->AsString(), "Süd");
}

// Tagesdaten rows come only from trains, so Append is refused with EAbort, and the dataset must
// stay in browse state.
TEST_F(TrasselTest, DailyGridMakesNoRowWithoutATrain)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    auto *t = Data->Tagesdaten;
    EXPECT_THROW(t->Append(), platform::sys::EAbort);
    EXPECT_EQ(t->State(), platform::db::dsBrowse);

    // Arrow down from the last row of the grid, as a user would: no new row to type into.
    auto *grid = trassel::fzug->Gitter;
    grid->setFocus();
    // Arrow-down past the last row and Insert are the grid's usual ways to append. Neither may add
    // a row to the dataset, the grid model or the table.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(t->State(), platform::db::dsBrowse);
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten"), 1);
    EXPECT_EQ(messages().count(), 0);
}

// Fields that come from the train's master row are read-only in the daily dataset. Bemerkung and
// Lage are written to Tagesdaten only.
TEST_F(TrasselTest, DailyRowsWriteOnlyToTheDailyTable)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    auto *t = Data->Tagesdaten;
    ASSERT_EQ(t->RecordCount(), 1);
    for (const char *master : {"Zug", "Terminal", "Gruppe", "Statistik"})
        EXPECT_FALSE(t->FieldByName(master)->CanModify()) << master;
    t->Edit();
    t->FieldByName("Bemerkung")->SetAsString("Lok defekt");
    t->FieldByName("Lage")->SetAsString("Gleis 3");
    t->Post();
    EXPECT_EQ(scalar("SELECT Bemerkung || '/' || Lage FROM Tagesdaten").toString(), "Lok defekt/Gleis 3");
}
