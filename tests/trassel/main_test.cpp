/*
 * Checks the program's start and its main window. It covers how command-line switches set the
 * editor and report modes, the caption, the menus and the size. It also checks that child windows
 * open maximised, that settings and the status bar are read at start, and that closing the
 * timetable or the main window posts a pending edit, also while another connection holds the write
 * lock. Tests that start the program more than once call trassel::ShutDown between starts. Most
 * tests end by checking that no message box was shown.
 */
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Stammdaten.h"
#include "trassel/wochenauswertung.h"
#include "trassel/Zug.h"

#include "common/Info.h"
#include "common/Report.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "support/mdiwindows.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QProgressBar>

using namespace trasseltest;
using testsupport::messages;
using trassel::FMain;
using trassel::fzug;

TEST_F(TrasselTest, SwitchesDecideModeWindowAndMenus)
{
    // reports is the visibility of the reports menu, which /editor turns on as well.
    struct Case
    {
        QStringList switches;
        bool editor;
        bool reports;
        bool size1024;
        const char *caption;
    };
    // Because matching finds a switch inside any parameter, "x/editor2" counts as /editor and
    // "/10240" counts as /1024, while "/EDITOR" counts as nothing.
    const Case cases[] = {
        {{}, false, false, false, "Trassel (Anzeigemodus)"},
        {{"/report"}, false, true, false, "Trassel (Anzeigemodus)"},
        {{"/editor", "/1024"}, true, true, true, "Trassel"},
        {{"/1024", "/report", "/editor"}, true, true, true, "Trassel"},
        // Switches are found inside any parameter, case-sensitively.
        {{"x/editor2"}, true, true, false, "Trassel"},
        {{"/EDITOR"}, false, false, false, "Trassel (Anzeigemodus)"},
        {{"/10240"}, false, false, true, "Trassel (Anzeigemodus)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches.join(' ').toStdString());
        // Each case starts on a stopped program, because the loop shuts down at its end.
        start(c.switches);
        EXPECT_EQ(FMain->EditorMode, c.editor);
        // ReportMode follows an exact "/report" entry, not the reports column: /editor alone shows
        // the menu but leaves ReportMode false.
        EXPECT_EQ(FMain->ReportMode, c.switches.contains("/report"));
        // The frame shows the maximised child's caption behind its own.
        EXPECT_EQ(FMain->windowTitle(), QString::fromUtf8(c.caption) + " - [Zeitplan]");
        EXPECT_EQ(FMain->Berichte1->menuAction()->isVisible(), c.reports);
        EXPECT_EQ(FMain->Stammdaten1->isVisible(), c.editor);
        EXPECT_TRUE(FMain->Zeitplan1->isVisible());
        // /1024 gives a fixed 1024 by 768 frame instead of a maximised one.
        if (c.size1024) {
            EXPECT_FALSE(FMain->isMaximized());
            EXPECT_EQ(FMain->size(), QSize(1024, 768));
        } else {
            EXPECT_TRUE(FMain->isMaximized());
        }
        // The daily timetable window opens with the program, maximised.
        ASSERT_TRUE(fzug);
        EXPECT_TRUE(fzug->mdiWindow()->isMaximized());
        EXPECT_EQ(fzug->windowTitle(), "Zeitplan");
        trassel::ShutDown();
        // Both global pointers must be empty after ShutDown, so the next case cannot see the
        // windows of the one before.
        EXPECT_FALSE(FMain);
        EXPECT_FALSE(fzug);
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, WindowsOpenMaximisedBesideTheMaximisedTimetable)
{
    start({"/editor"});
    ASSERT_TRUE(fzug);
    EXPECT_TRUE(testsupport::maximisedChild(FMain, fzug));
    ASSERT_TRUE(testsupport::click(FMain, "Stammdaten1"));
    ASSERT_TRUE(trassel::FStammdaten);
    EXPECT_TRUE(testsupport::maximisedChild(FMain, trassel::FStammdaten));
    // After each new window the earlier ones are checked again, because opening a window must not
    // restore the one behind it.
    EXPECT_TRUE(testsupport::maximisedChild(FMain, fzug)) << "still maximised behind";
    ASSERT_TRUE(testsupport::click(FMain, "Wochenauswertung1"));
    ASSERT_TRUE(trassel::FWochenauswertung);
    EXPECT_TRUE(testsupport::maximisedChild(FMain, trassel::FWochenauswertung));
    EXPECT_TRUE(testsupport::maximisedChild(FMain, trassel::FStammdaten));
    ASSERT_TRUE(testsupport::click(FMain, "Zeitplan1"));
    EXPECT_EQ(FMain->ActiveMDIChild(), fzug.data());
    EXPECT_TRUE(testsupport::maximisedChild(FMain, fzug));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, SettingsAndStatusBarAreReadBeforeTheDataModule)
{
    // The paths need not exist, because only the reading of the settings is checked.
    writeIni(m_db, "[Mail]\nEmpfaenger=/daten/liste1.txt\nEmpfaenger2=/daten/liste2.txt\nBody=/daten/text.txt\n"
                   "Betreff=Zugdaten\n[Pfade]\nExport=/daten/export\n");
    start();
    EXPECT_EQ(FMain->EmpfaengerFile, "/daten/liste1.txt");
    EXPECT_EQ(FMain->Empfaenger2File, "/daten/liste2.txt");
    EXPECT_EQ(FMain->BodyFile, "/daten/text.txt");
    EXPECT_EQ(FMain->ExportPath, "/daten/export");
    EXPECT_EQ(FMain->StatusBar->panelCount(), 2);
    // The second panel shows the system user name.
    EXPECT_EQ(FMain->StatusBar->panelText(1), platform::sys::userName());
    EXPECT_EQ(platform::ui::applicationTitle(), "Trassel");
}

TEST_F(TrasselTest, ExportPathDefaultsToTheTempVariable)
{
    // Both spellings are saved and cleared so neither affects the first start, and they are
    // restored at the end.
    const QByteArray savedTemp = qgetenv("temp");
    const QByteArray savedTEMP = qgetenv("TEMP");
    qunsetenv("temp");
    qunsetenv("TEMP");
    start();
    // With neither variable set, the export path is left empty rather than given a fallback.
    EXPECT_EQ(FMain->ExportPath, "");
    trassel::ShutDown();

    qputenv("TEMP", "/var/tmp/zeb");
    start();
    EXPECT_EQ(FMain->ExportPath, "/var/tmp/zeb");
    trassel::ShutDown();

    // Only EXPECTs come before this point, so the restore runs even when a check fails.
    qunsetenv("TEMP");
    if (!savedTemp.isNull())
        qputenv("temp", savedTemp);
    if (!savedTEMP.isNull())
        qputenv("TEMP", savedTEMP);
}

TEST_F(TrasselTest, DailyReportItemFollowsTheTimetableWindow)
{
    start();
    EXPECT_TRUE(FMain->tagesbericht1->isEnabled());
    ASSERT_TRUE(testsupport::click(FMain, "Schliessen1"));
    // The closed window is deleted later, so deferred deletes must be flushed before fzug reads as
    // null.
    flushDeletes();
    EXPECT_FALSE(fzug);
    EXPECT_FALSE(FMain->tagesbericht1->isEnabled());
    // "Schliessen" without a child window does nothing.
    ASSERT_TRUE(testsupport::click(FMain, "Schliessen1"));
    EXPECT_EQ(FMain->MDIChildCount(), 0);

    ASSERT_TRUE(testsupport::click(FMain, "Zeitplan1"));
    ASSERT_TRUE(fzug);
    EXPECT_TRUE(FMain->tagesbericht1->isEnabled());
    // A second "Zeitplan" brings the same window to the front.
    trassel::Tfzug *first = fzug;
    ASSERT_TRUE(testsupport::click(FMain, "Zeitplan1"));
    EXPECT_EQ(fzug.data(), first);
    EXPECT_EQ(FMain->MDIChildCount(), 1);
    EXPECT_EQ(FMain->Zeitplan1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(TrasselTest, ClosingTheMainWindowPostsThePendingEdit)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    auto *t = trassel::Data->Tagesdaten;
    t->Edit();
    t->FieldByName("Bemerkung")->SetAsString("verspätet gemeldet");
    // The edit is still pending when the main window closes. The query then reads the file, so it
    // shows that the row was really posted.
    EXPECT_TRUE(FMain->close());
    flushDeletes();
    EXPECT_FALSE(fzug);
    EXPECT_EQ(scalar("SELECT Bemerkung FROM Tagesdaten").toString(), "verspätet gemeldet");
}

TEST_F(TrasselTest, TimetableWindowThatCannotPostStaysOpenWithItsReportItem)
{
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 09:00:00");
    start();
    auto *t = trassel::Data->Tagesdaten;
    t->Edit();
    t->FieldByName("Bemerkung")->SetAsString("Lokwechsel");
    // While the lock is held, the post fails once the program's 50 ms wait runs out. The window
    // stays open, its report item stays enabled and one message is shown.
    auto lock = holdWriteLock();

    ASSERT_TRUE(testsupport::click(FMain, "Schliessen1"));
    flushDeletes();
    ASSERT_TRUE(fzug);
    EXPECT_EQ(messages().count(), 1);
    EXPECT_TRUE(FMain->tagesbericht1->isEnabled());
    EXPECT_EQ(t->State(), platform::db::dsEdit);

    // Releasing the lock lets the second close post the same pending edit.
    lock.reset();
    ASSERT_TRUE(testsupport::click(FMain, "Schliessen1"));
    flushDeletes();
    EXPECT_FALSE(fzug);
    EXPECT_FALSE(FMain->tagesbericht1->isEnabled());
    EXPECT_EQ(scalar("SELECT Bemerkung FROM Tagesdaten").toString(), "Lokwechsel");
}

TEST_F(TrasselTest, EveryInfoClickMakesANewAboutBox)
{
    start();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QList<QPointer<common::TFinfo>> boxes;
    // New boxes are found by comparing the children before and after each click, so two clicks
    // must give two new boxes and not reuse one.
    for (int i = 0; i < 2; ++i) {
        const auto before = FMain->findChildren<common::TFinfo *>();
        FMain->Info1Click();
        for (auto *box : FMain->findChildren<common::TFinfo *>())
            if (!before.contains(box))
                boxes.append(box);
    }
    ASSERT_EQ(boxes.size(), 2);
    ASSERT_TRUE(boxes.last());
    common::TFinfo *box = boxes.last();
    // The box's top-left corner sits at the screen centre, for example 960,540 on a 1920 by 1080
    // screen, because its own size is not subtracted.
    EXPECT_EQ(box->pos(), QPoint(screen.width() / 2, screen.height() / 2));
    EXPECT_FALSE(box->lStart->isVisibleTo(box));
    EXPECT_FALSE(box->Progress->isVisibleTo(box));
    EXPECT_TRUE(box->closebt->isVisibleTo(box));
    EXPECT_EQ(box->closebt->text(), "OK");
    box->closebt->click();
    flushDeletes();
    // The QPointer clears only when the box is deleted, so this shows OK deletes the box and does
    // not just hide it.
    EXPECT_FALSE(boxes.last());
}

TEST_F(TrasselTest, StartsOnTheDemoDatabase)
{
    // The demo data is laid out around the real date.
    platform::sys::Clock::set(QDateTime::currentDateTime());
    // m_db is replaced first, so the settings written next point at the demo file.
    m_db = makeDatabase("demo.db", {"data/demo.sql"});
    writeIni(m_db);
    start();
    EXPECT_EQ(fzug->Control->Tabs(), (QStringList{"Nord", "Süd", "Ost", "West"}));
    // A period that ended is cleared; an empty end keeps the flag.
    EXPECT_EQ(scalar("SELECT aktiv FROM Stamm_Terminal WHERE Zug = 49901").toInt(), 0);
    EXPECT_EQ(scalar("SELECT aktiv FROM Stamm_Terminal WHERE Zug = 49902").toInt(), 1);
    // The past days hold early, punctual and late arrivals; only every fourth train has none.
    EXPECT_GT(count("SELECT count(*) FROM Tagesdaten WHERE Istzeit < Sollzeit"), 0);
    EXPECT_GT(count("SELECT count(*) FROM Tagesdaten WHERE Istzeit = Sollzeit"), 0);
    EXPECT_GT(count("SELECT count(*) FROM Tagesdaten WHERE Istzeit > Sollzeit"), 0);
    // A train has no arrival when (ID plus weekday, 0 for Sunday) modulo 4 is 0. For example, ID 5
    // on a Wednesday (3) gives 8 % 4 = 0.
    EXPECT_EQ(count("SELECT count(*) FROM Tagesdaten WHERE Istzeit IS NULL"),
              count("SELECT count(*) FROM Tagesdaten d JOIN Stamm_Terminal s ON s.ID = d.Zugid "
                    "WHERE (s.ID + CAST(strftime('%w', d.Datum) AS INTEGER)) % 4 = 0"));

    // No rows exist for today until the day is started; the day before already has rows.
    EXPECT_EQ(trassel::Data->Tagesdaten->RecordCount(), 0);
    fzug->setDatum->setDate(QDate::currentDate().addDays(-1));
    fzug->setDatumChange();
    EXPECT_GT(trassel::Data->Tagesdaten->RecordCount(), 0);

    fzug->setDatum->setDate(QDate::currentDate());
    fzug->setDatumChange();
    // The answer is set before the click because the message box appears during the click. Exactly
    // one message is expected.
    messages().answer(platform::ui::MsgResult::Yes, "eingetragen");
    ASSERT_TRUE(testsupport::click(fzug, "Tagesbeginn"));
    EXPECT_GT(trassel::Data->Tagesdaten->RecordCount(), 0);
    EXPECT_EQ(messages().count(), 1);
}

// The start-up passes the program's own settings to every preview window.
TEST_F(TrasselTest, StartUpPassesThePreviewSettings)
{
    // A zoom of 1 is set first, so the check shows that start-up overwrote it.
    common::setPreviewSettings({.initialZoom = 1});
    start();
    EXPECT_EQ(common::previewSettings(), (common::PreviewSettings{.initialZoom = 150,
                                                                  .fitWidthWhenComplete = true,
                                                                  .emptyZoomIs100 = true,
                                                                  .printerBox = true,
                                                                  .printMenu = true}));
}
