// The display on a file it may only read, beside an editing copy in a process of its own.
#include "fixture.h"

#include "support/sqlprocess.h"
#include "support/tmpfsmount.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Zug.h"

#include "platform/db/connection.h"
#include "platform/sys/clock.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace trasseltest;
using testsupport::messages;
using trassel::Data;
using trassel::FMain;
using trassel::fzug;

namespace {

// Date and train of each row the display's grid shows.
QStringList shownRows()
{
    QStringList rows;
    const auto *model = fzug->Gitter->dataModel();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->data(model->index(r, 0), Qt::DisplayRole).toString() + u' '
                + model->data(model->index(r, 1), Qt::DisplayRole).toString();
    return rows;
}

QString statusText()
{
    return FMain->StatusBar->panelText(1);
}

// "JETZT aktualisieren", clicked.
void refreshNow()
{
    QTest::mouseClick(fzug->SpeedButton1, Qt::LeftButton);
}

// The date picker with the keyboard focus, as after Tab: the day is selected.
platform::ui::DateTimePicker *focusPicker()
{
    QApplication::setActiveWindow(FMain);
    EXPECT_TRUE(QTest::qWaitForWindowActive(FMain));
    // Into the picker as Tab puts it there, on the day (a click on a tab leaves the focus in it).
    fzug->setDatum->clearFocus();
    fzug->setDatum->setFocus(Qt::TabFocusReason);
    return fzug->setDatum;
}

// Types day, month and year digits into the picker, which moves on from each full part.
void typeDate(const char *digits)
{
    QTest::keyClicks(focusPicker(), QLatin1String(digits));
}

void clickTab(int index)
{
    auto *bar = fzug->Control->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The editing copy's day start for the trains given by number.
QString dayStart(const char *day, const char *trains)
{
    return QStringLiteral("INSERT INTO Tagesdaten (Datum, Zugid, Sollzeit) SELECT '%1 00:00:00', ID, Zeit "
                          "FROM Stamm_Terminal WHERE Zug IN (%2);")
        .arg(QLatin1String(day), QLatin1String(trains));
}

} // namespace

// Every program closed, the file in log mode with no log beside it, the display on a read-only view
// of its folder: the display cannot follow the file until an editing copy has opened it.
class TrasselReadOnlyDisplay : public TrasselTest
{
protected:
    void SetUp() override
    {
        TrasselTest::SetUp();
        const QString folder = m_dir->file("daten");
        m_mount = std::make_unique<testsupport::TmpfsMount>(folder);
        if (!m_mount->mounted())
            GTEST_SKIP() << "no file system to be mounted here";
        m_file = folder + "/zug.db";
        ASSERT_TRUE(QFile::copy(m_db, m_file));
        {
            platform::db::Connection editing;
            editing.SetWriteAheadLog(true);
            editing.SetDatabaseName(m_file);
            editing.Open();
        }
        ASSERT_FALSE(QFileInfo::exists(m_file + "-wal"));
        ASSERT_FALSE(QFileInfo::exists(m_file + "-shm"));
        const QString view = m_dir->file("anzeige");
        m_view = std::make_unique<testsupport::ReadOnlyView>(folder, view);
        ASSERT_TRUE(m_view->mounted());
        writeIni(view + "/zug.db");
    }
    void TearDown() override
    {
        // The program's files go before the mounts.
        if (m_started)
            trassel::ShutDown();
        m_started = false;
        m_view.reset();
        m_mount.reset();
        TrasselTest::TearDown();
    }

    // Starts the display, which cannot follow the file: it says so in German and shows nothing.
    void startRefused()
    {
        start({});
        const QStringList refused = messages().texts();
        ASSERT_FALSE(refused.isEmpty());
        for (const QString &text : refused)
            EXPECT_TRUE(text.contains("kann hier nur gelesen werden") && text.contains("Schreibrecht"))
                << text.toStdString();
        m_refusal = refused.first();
        EXPECT_EQ(statusText(), m_refusal);
        EXPECT_EQ(fzug->Control->count(), 0);
        EXPECT_EQ(shownRows(), QStringList{});
        EXPECT_TRUE(fzug->Timer1->isActive());
    }

    // The editing copy opens the file and writes the rows of three days and every group.
    std::unique_ptr<testsupport::SqlProcess> startEditor() const
    {
        auto editor = std::make_unique<testsupport::SqlProcess>(m_file);
        EXPECT_TRUE(editor->opened());
        EXPECT_TRUE(editor->run("BEGIN;" + dayStart("2007-05-14", "101, 102, 201, 301")
            + dayStart("2026-12-11", "101, 201") + dayStart("2007-05-13", "102, 301") + "COMMIT;"));
        return editor;
    }

    std::unique_ptr<testsupport::TmpfsMount> m_mount;
    std::unique_ptr<testsupport::ReadOnlyView> m_view;
    // The file as the editing copy sees it.
    QString m_file;
    QString m_refusal;
};

// Once an editing copy has opened the file, each refresh shows exactly the rows of the chosen day
// and group, as the timer and "JETZT aktualisieren" run it.
TEST_F(TrasselReadOnlyDisplay, ShowsOnlyTheChosenDayAndGroupOnceItCanFollowTheFile)
{
    startRefused();
    const int boxes = messages().count();
    refreshNow();
    EXPECT_EQ(statusText(), m_refusal);
    EXPECT_EQ(shownRows(), QStringList{});

    auto editor = startEditor();
    refreshNow();
    EXPECT_EQ(fzug->Control->Tabs(), (QStringList{"Nord", "Süd", "Ost"}));
    EXPECT_EQ(fzug->Control->TabIndex(), 0);
    EXPECT_EQ(shownRows(), (QStringList{"14.05.2007 102", "14.05.2007 101"}));
    EXPECT_EQ(statusText(), "Aktualisiert: 09:05:47 Uhr");

    typeDate("11122026");
    EXPECT_EQ(shownRows(), QStringList{"11.12.2026 101"});
    clickTab(1);
    EXPECT_EQ(shownRows(), QStringList{"11.12.2026 201"});
    refreshNow();
    EXPECT_EQ(shownRows(), QStringList{"11.12.2026 201"});

    // A special train of the group and another train of the day come in; the timer's refresh
    // shows the group's two rows by scheduled time.
    ASSERT_TRUE(editor->run("BEGIN;"
                            "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe) "
                            "VALUES (202, 'Passau', '1899-12-30 06:30:00', 2);"
        + dayStart("2026-12-11", "202, 102, 301") + "COMMIT;"));
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(9, 20)));
    fzug->Timer1->start(5);
    QTRY_COMPARE(statusText(), QStringLiteral("Aktualisiert: 09:20:00 Uhr"));
    fzug->Timer1->start(60000);
    EXPECT_EQ(shownRows(), (QStringList{"11.12.2026 202", "11.12.2026 201"}));
    clickTab(0);
    EXPECT_EQ(shownRows(), (QStringList{"11.12.2026 102", "11.12.2026 101"}));
    typeDate("13052007");
    EXPECT_EQ(shownRows(), QStringList{"13.05.2007 102"});

    EXPECT_EQ(messages().count(), boxes);
    // The data module's start has been completed, without writing the active flags.
    EXPECT_TRUE(Data->Datenbank->ReadOnly());
    EXPECT_TRUE(Data->st_terminal->Active());
}

// A day picked while the display cannot follow the file is refused the same way; the refresh
// after an editing copy has opened the file shows that day.
TEST_F(TrasselReadOnlyDisplay, ShowsTheDayPickedBeforeItCouldFollowTheFile)
{
    startRefused();
    const int boxes = messages().count();
    QTest::keyClick(focusPicker(), Qt::Key_Down);
    EXPECT_EQ(fzug->setDatum->Date(), QDate(2007, 5, 13));
    EXPECT_EQ(shownRows(), QStringList{});
    ASSERT_EQ(messages().count(), boxes + 1);
    EXPECT_EQ(messages().last().text, m_refusal);

    auto editor = startEditor();
    refreshNow();
    EXPECT_EQ(fzug->Control->TabIndex(), 0);
    EXPECT_EQ(shownRows(), QStringList{"13.05.2007 102"});
    clickTab(2);
    EXPECT_EQ(shownRows(), QStringList{"13.05.2007 301"});
    EXPECT_EQ(statusText(), "Aktualisiert: 09:05:47 Uhr");
    EXPECT_EQ(messages().count(), boxes + 1);
}
