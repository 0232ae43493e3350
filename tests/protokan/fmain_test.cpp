// The Protokan window offscreen: folder list, file list, tabs, settings in the registry, search.
#include "protokan/main.h"

#include "platform/sys/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/lineview.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/updown.h"
#include "support/focuscheck.h"
#include "support/seams.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

using protokan::Tfmain;
using testsupport::messages;

namespace {

// The message a start shows when no settings were saved before, as FirstStartShowsReadError and
// SettingsSurviveRestart check; tests that do not compare against it clear the message log right
// after building the window.
const QString ReadError = QStringLiteral("Fehler beim Holen der Daten für 'zeilevorher'");

// Each test gets a fresh program folder with two log folders. Folder a mixes upper- and lower-case
// names, a name without a dot, a hidden file, a subfolder and a named pipe, so the file list's
// filtering and order can be checked. Folder b holds one file containing "Fehler".
class FmainTest : public ::testing::Test
{
protected:
    // The files are written before any Tfmain is built, because the window reads the folder list
    // and fills the file list while it is constructed.
    FmainTest() : folder(QStringLiteral("protokan"))
    {
        folder.write("logs/a/A.log", "erste Zeile A\nzweite Zeile A\n");
        folder.write("logs/a/b.log", "nur B\n");
        folder.write("logs/a/C.txt", "C eins\nC zwei\nC drei\n");
        folder.write("logs/a/ohnepunkt", "ohne Punkt\n");
        // A hidden file, which the file list leaves out but a folder search still reads (see
        // FolderSearchResult).
        folder.write("logs/a/.versteckt", "versteckt\n");
        // A file in a subfolder: neither the file list nor a folder search goes into subfolders.
        folder.write("logs/a/sub/d.log", "im Unterordner\n");
        ::mkfifo(QFile::encodeName(folder.file("logs/a/rohr")).constData(), 0600);
        // The only file of folder b; its "Fehler" is found by a search for "FEHLER", because
        // letter case is ignored.
        folder.write("logs/b/x.log", "x mit Fehler\n");
        // Absolute paths, used both as folder list entries and in the expected full paths of tabs
        // and status panels.
        dirA = folder.file("logs/a");
        dirB = folder.file("logs/b");
    }

    // Writes verzeichnis.txt with CRLF after every entry, the last one included, so each entry is
    // read as one line; an empty string becomes an empty dirlist entry.
    void writeFolderList(const QStringList &entries)
    {
        folder.write("verzeichnis.txt", entries.join("\r\n").toUtf8() + "\r\n");
    }

    // Item texts in display order, so the order the file list gives its names can be compared
    // directly.
    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Tab captions in tab order. TabFiles holds the matching full paths.
    static QStringList tabs(const Tfmain &f) { return f.Memocontrol->Tabs(); }

    // Selects a file with a user's click.
    static void open(Tfmain &f, const QString &name)
    {
        // Exact, case-sensitive match. In a void helper, ASSERT_EQ only returns from the helper,
        // so the test goes on after a missing or doubled name, with the failure recorded.
        const auto found = f.FileList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // A real mouse click at the item's centre reaches the list as user input does. Each click
        // opens a new tab, even for a file that is already open (see SameFileTwiceAndArrowKeys).
        QTest::mouseClick(f.FileList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.FileList->visualItemRect(found.first()).center());
    }

    // Waits until the search started last has ended (the button reads "Suchen" again).
    static void waitForSearch(Tfmain &f)
    {
        // The button reads "Abbrechen" while a search runs. qWaitFor keeps processing events while
        // it polls, for up to 20 seconds, so the window's updates during the search can happen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.suchen->text() == QStringLiteral("Suchen"); }, 20000));
    }

    // Chooses a tab with the arrow keys, as a user does.
    static void choose(Tfmain &f, int index)
    {
        // Each arrow key moves the current tab by one, so the loop walks toward the index.
        QTabBar *bar = f.Memocontrol->tabBar();
        // Without this range check the loop below would never end on an index the bar does not
        // have.
        ASSERT_TRUE(index >= 0 && index < bar->count()) << index;
        while (bar->currentIndex() != index)
            QTest::keyClick(bar, bar->currentIndex() < index ? Qt::Key_Right : Qt::Key_Left);
    }

    // The program folder in which the window looks up verzeichnis.txt; folder.file gives absolute
    // paths inside it.
    testsupport::ProgramFolder folder;
    QString dirA;
    QString dirB;
};

} // namespace

// A folder list exists but no settings were saved: the window keeps the values it was designed
// with.
TEST_F(FmainTest, FirstStartShowsReadErrorAndKeepsDesignedValues)
{
    writeFolderList({dirA, dirB});
    Tfmain f;
    // Exactly one message is shown, the settings read error.
    EXPECT_EQ(messages().texts(), QStringList{ReadError});
    EXPECT_EQ(f.windowTitle(), "Protokoll-Dateien ansehen...");
    EXPECT_TRUE(f.zeilevorher->isChecked());
    EXPECT_TRUE(f.searchdir->isChecked());
    EXPECT_EQ(f.Zeilen->text(), "1");
    EXPECT_EQ(f.zeilenanzahl->Position(), 1);
    // Building the window sets the global pointer to it.
    EXPECT_EQ(protokan::fmain, &f);
    // Components are found by name.
    for (const char *name : {"Panel1", "dirlist", "SpeedButton1", "Suchtext", "suchen", "zeilevorher", "searchdir",
                             "Zeilen", "zeilenanzahl", "FileList", "Memocontrol", "PopupMenu1", "Dateischliessen1",
                             "Memo1", "StatusBar1"})
        EXPECT_TRUE(f.findChild<QObject *>(name)) << name;
}

// Dirlist takes the folder list's lines unchanged and in file order, including an empty line and a
// folder that does not exist. The first entry is chosen at start.
TEST_F(FmainTest, FolderListAndFileList)
{
    writeFolderList({dirA, "", dirB, folder.file("gibtsnicht")});
    Tfmain f;
    // No entry is dropped: the empty line and the missing folder each count.
    ASSERT_EQ(f.dirlist->count(), 4);
    EXPECT_EQ(f.dirlist->itemText(1), "");
    EXPECT_EQ(f.dirlist->currentIndex(), 0);
    // Plain visible files only, by name without regard to case; a name without a dot shows.
    EXPECT_EQ(items(f.FileList), (QStringList{"A.log", "b.log", "C.txt", "ohnepunkt"}));

    // setCurrentIndex alone emits no activated signal, so the test emits it as a user's choice
    // would.
    f.dirlist->setCurrentIndex(2);
    emit f.dirlist->activated(2);
    EXPECT_EQ(items(f.FileList), QStringList{"x.log"});
    // The full path joins the list's folder and the item name with '/'.
    EXPECT_EQ(f.fileListPath(0), dirB + "/x.log");

    // Clears the start's messages so the check below sees only what the empty entry causes.
    messages().clear();
    f.dirlist->setCurrentIndex(1); // the empty entry leaves the list as it was
    emit f.dirlist->activated(1);
    EXPECT_EQ(items(f.FileList), QStringList{"x.log"});
    EXPECT_TRUE(messages().texts().isEmpty());

    f.dirlist->setCurrentIndex(3); // a missing folder: input/output error, list unchanged
    emit f.dirlist->activated(3);
    // A missing folder reports this text, not the folder list's open error.
    EXPECT_EQ(messages().texts(), QStringList{"Ungültiger Dateiname"});
    EXPECT_EQ(items(f.FileList), QStringList{"x.log"});
}

// Settings are read from the registry even when verzeichnis.txt is missing: the open error is
// reported and the start goes on.
TEST_F(FmainTest, MissingFolderListStillReadsSettings)
{
    {
        // Scoped so that the Registry object is gone before the window reads the same key.
        platform::sys::Registry reg;
        ASSERT_TRUE(reg.OpenKey(Tfmain::RegistryKey, true));
        reg.WriteBool("zeilevorher", false);
        // A value of 3 shows in both the up-down position and the Zeilen text.
        reg.WriteInteger("zeilenanzahl", 3);
        reg.WriteBool("Verzeichnis", false);
    }
    Tfmain f;
    // Only the open error is shown; ReadError does not appear, because the settings exist.
    EXPECT_EQ(messages().texts(),
              QStringList{"Datei " + folder.file("verzeichnis.txt") + " kann nicht geöffnet werden"});
    EXPECT_EQ(f.dirlist->count(), 0);
    // With no folder list, the file list uses the working folder.
    EXPECT_EQ(f.fileListDirectory(), QDir::currentPath());
    EXPECT_FALSE(f.zeilevorher->isChecked());
    EXPECT_FALSE(f.searchdir->isChecked());
    EXPECT_EQ(f.zeilenanzahl->Position(), 3);
    EXPECT_EQ(f.Zeilen->text(), "3");
}

// Closing the window stores the three settings, and the next start reads them back.
TEST_F(FmainTest, SettingsSurviveRestart)
{
    writeFolderList({dirA});
    {
        Tfmain f;
        EXPECT_EQ(messages().texts(), QStringList{ReadError});
        f.zeilevorher->setChecked(false);
        f.searchdir->setChecked(false);
        // Setting the text moves the up-down to 3, and that position is what the next start shows.
        f.Zeilen->setText("3");
        f.close();
    }
    messages().clear();
    {
        Tfmain f;
        // The second start finds saved values, so the read error no longer appears.
        EXPECT_TRUE(messages().texts().isEmpty());
        EXPECT_FALSE(f.zeilevorher->isChecked());
        EXPECT_FALSE(f.searchdir->isChecked());
        EXPECT_EQ(f.zeilenanzahl->Position(), 3);
        // Only zeilevorher changes here; searchdir must keep the false saved by the first run.
        f.zeilevorher->setChecked(true);
        f.close();
    }
    Tfmain f;
    EXPECT_TRUE(f.zeilevorher->isChecked());
    EXPECT_FALSE(f.searchdir->isChecked());
}

TEST_F(FmainTest, OpenSwitchAndCloseTabs)
{
    writeFolderList({dirA});
    Tfmain f;
    open(f, "A.log");
    open(f, "b.log");
    open(f, "C.txt");
    EXPECT_EQ(tabs(f), (QStringList{"A.log", "b.log", "C.txt"}));
    // TabFiles holds one full path per tab, in the same order as the captions.
    EXPECT_EQ(f.TabFiles, (QStringList{dirA + "/A.log", dirA + "/b.log", dirA + "/C.txt"}));
    // The newest tab becomes current. The memo shows that file's text without its final line feed.
    EXPECT_EQ(f.Memocontrol->TabIndex(), 2);
    EXPECT_EQ(f.Memo1->Text(), "C eins\nC zwei\nC drei");
    // Panel 1 holds the shown file's line count and panel 3 its path.
    EXPECT_EQ(f.StatusBar1->panelText(1), "3 Zeilen");
    EXPECT_EQ(f.StatusBar1->panelText(3), dirA + "/C.txt");

    choose(f, 1); // the user chooses B
    EXPECT_EQ(f.Memo1->Text(), "nur B");
    EXPECT_EQ(f.StatusBar1->panelText(1), "1 Zeilen");
    // The popup menu action closes the current tab, here b.log at index 1.
    f.Dateischliessen1->trigger();
    EXPECT_EQ(tabs(f), (QStringList{"A.log", "C.txt"}));
    EXPECT_EQ(f.TabFiles, (QStringList{dirA + "/A.log", dirA + "/C.txt"}));
    // After index 1 is closed, index 0 becomes current rather than the tab that moved into
    // position 1.
    EXPECT_EQ(f.Memocontrol->TabIndex(), 0);
    EXPECT_EQ(f.Memo1->Text(), "erste Zeile A\nzweite Zeile A");
    choose(f, 1);
    EXPECT_EQ(f.Memo1->Text(), "C eins\nC zwei\nC drei");

    // Closing the first tab makes the second the first and current one.
    choose(f, 0);
    // Calling the slot directly has the same effect as triggering the action.
    f.Dateischliessen1Click();
    EXPECT_EQ(tabs(f), QStringList{"C.txt"});
    EXPECT_EQ(f.Memocontrol->TabIndex(), 0);
    EXPECT_EQ(f.TabFiles, QStringList{dirA + "/C.txt"});
    EXPECT_EQ(f.Memo1->Text(), "C eins\nC zwei\nC drei");

    // Closing the last tab empties the memo; the status panels keep their texts.
    f.Dateischliessen1Click();
    // No tabs remain, and TabFiles is emptied along with them.
    EXPECT_EQ(f.Memocontrol->count(), 0);
    EXPECT_TRUE(f.TabFiles.isEmpty());
    EXPECT_EQ(f.Memo1->Text(), "");
    EXPECT_EQ(f.StatusBar1->panelText(3), dirA + "/C.txt");

    // Closing with no tab is the tab control's error.
    messages().clear();
    f.Dateischliessen1->trigger();
    // With no tab, closing tries index 0, and the tab control reports that page as not deletable.
    EXPECT_EQ(messages().texts(), QStringList{"Registerseite mit Index 0 konnte nicht gelöscht werden"});
}

// Opening a file that is already open adds another tab with the same path.
TEST_F(FmainTest, SameFileTwiceAndArrowKeys)
{
    writeFolderList({dirA});
    Tfmain f;
    open(f, "A.log");
    open(f, "b.log");
    open(f, "A.log");
    EXPECT_EQ(tabs(f), (QStringList{"A.log", "b.log", "A.log"}));
    EXPECT_EQ(f.TabFiles.at(0), f.TabFiles.at(2));

    // One tab for every file passed with the arrow keys.
    QTest::keyClick(f.FileList, Qt::Key_Down);
    // Each Down key press moves to the next item and opens it in a new tab. From A.log, two
    // presses add b.log and then C.txt.
    QTest::keyClick(f.FileList, Qt::Key_Down);
    EXPECT_EQ(tabs(f), (QStringList{"A.log", "b.log", "A.log", "b.log", "C.txt"}));
    EXPECT_EQ(f.Memo1->Text(), "C eins\nC zwei\nC drei");
}

TEST_F(FmainTest, TabOfDeletedFileAndResultTabLeaveMemo)
{
    writeFolderList({dirA});
    Tfmain f;
    open(f, "b.log");
    // The file is removed after its tab was opened, so the tab stays.
    ASSERT_TRUE(QFile::remove(dirA + "/b.log"));
    open(f, "A.log");
    // Choosing the deleted file's tab leaves the memo and panel 3 showing A.log.
    choose(f, 0);
    EXPECT_EQ(f.Memo1->Text(), "erste Zeile A\nzweite Zeile A");
    EXPECT_EQ(f.StatusBar1->panelText(3), dirA + "/A.log");

    f.Suchtext->setText("zeile");
    // With searchdir off, only the current tab's file is searched; tab 1 is A.log.
    f.searchdir->setChecked(false);
    choose(f, 1);
    f.suchenClick();
    waitForSearch(f);
    // The result opens as a third tab with this caption.
    EXPECT_EQ(f.Memocontrol->Tabs().at(2), "Suchergebnis");
    EXPECT_TRUE(f.Memo1->Text().contains("Gefunden in: " + dirA + "/A.log"));
    choose(f, 1);
    choose(f, 2); // the result is not brought back
    // The result tab has no file path, so choosing it shows no result and the memo keeps A.log's
    // text.
    EXPECT_EQ(f.Memo1->Text(), "erste Zeile A\nzweite Zeile A");
}

// searchdir is on by design, so the search covers the chosen dirlist entry, here dirB as the first
// entry.
TEST_F(FmainTest, SearchFromWindow)
{
    writeFolderList({dirB, dirA});
    Tfmain f;
    messages().clear();
    f.Suchtext->setText("FEHLER");
    // Clicks the child widget found by this object name.
    EXPECT_TRUE(testsupport::click(&f, "suchen"));
    waitForSearch(f);
    EXPECT_EQ(tabs(f), QStringList{"Suchergebnis"});
    // The result tab's TabFiles entry is an empty path.
    EXPECT_EQ(f.TabFiles, QStringList{QString()});
    // With the designed settings (previous line on, one following line), a hit in the file's only
    // line gets an empty previous line and no following line. The per-file count says "Zeile" for
    // one hit, while the total line uses "Zeilen" even for one.
    EXPECT_EQ(f.Memo1->Text(), "\nGefunden in: " + dirB + "/x.log\n\n\nx mit Fehler\n\n\n"
                                      "1 Zeile gefunden.\n\n\n1 Zeilen gefunden.");
    // Panel 3 names the last file the search read.
    EXPECT_EQ(f.StatusBar1->panelText(3), dirB + "/x.log");

    // The Enter key in the search text runs the search; with no file tab nothing is searched.
    f.searchdir->setChecked(false);
    // Enter in the search text starts a search, just as the button does.
    QTest::keyClick(f.Suchtext, Qt::Key_Return);
    waitForSearch(f);
    // Every search adds a new result tab, even when the current tab is a result.
    EXPECT_EQ(tabs(f), (QStringList{"Suchergebnis", "Suchergebnis"}));
    // The current tab is a result with an empty path, so only the empty line and the zero total
    // are written.
    EXPECT_EQ(f.Memo1->Text(), "\n0 Zeilen gefunden.");
    EXPECT_TRUE(messages().texts().isEmpty());
}

TEST_F(FmainTest, UnreadableFileEndsSearchWithError)
{
    folder.write("logs/b/a.log", "noch ein fehler\n");
    // The names sort as a.log, w.log, x.log: a.log's block is written, reading w.log fails, and
    // x.log is never read.
    ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(dirB + "/w.log").constData()), 0);
    writeFolderList({dirB});
    Tfmain f;
    messages().clear();
    f.Suchtext->setText("fehler");
    f.zeilevorher->setChecked(false);
    // Previous line off and zero following lines, so each hit adds only its own line.
    f.Zeilen->setText("0");
    EXPECT_TRUE(testsupport::click(&f, "suchen"));
    waitForSearch(f);
    ASSERT_EQ(messages().count(), 1);
    // The failure ends the search with a single I/O error message.
    EXPECT_TRUE(messages().texts().first().startsWith("E/A-Fehler"));
    const QString memo = f.Memo1->Text();
    EXPECT_TRUE(memo.contains("Gefunden in: " + dirB + "/a.log"));
    EXPECT_FALSE(memo.contains("x mit Fehler"));
    // No total line is written, because the search stopped at the error.
    EXPECT_FALSE(memo.endsWith("Zeilen gefunden."));
    // Panel 3 names the file that failed.
    EXPECT_EQ(f.StatusBar1->panelText(3), dirB + "/w.log");
}

// A folder search gives its lines in the order and with the context the search always gave.
TEST_F(FmainTest, FolderSearchResult)
{
    // Two hits with one context line each. The "ok" between them appears twice: once as the first
    // hit's following line and once as the second hit's previous line.
    folder.write("logs/f/1.log", "start\nError 1\nok\nERROR 2\nend\n");
    folder.write("logs/f/2.log", "nichts\n");
    folder.write("logs/f/3.log", "Gr\xf6\xdf" "e error\r\nletzte\r\n"); // Windows-1252
    // The hidden file is searched in folder mode and comes first, since '.' sorts before the
    // digits.
    folder.write("logs/f/.4.log", "error versteckt");
    // This file is not searched, because the search does not go into subfolders.
    folder.write("logs/f/sub/5.log", "error im Unterordner\n");
    const QString dir = folder.file("logs/f");
    writeFolderList({dir});
    Tfmain f;
    messages().clear();
    f.Suchtext->setText("error");
    EXPECT_TRUE(testsupport::click(&f, "suchen"));
    waitForSearch(f);
    // One block per file with hits, in name order; 2.log has no hit and gets no block. The total
    // is 1 + 2 + 1 = 4.
    const QStringList expected{
        "", "Gefunden in: " + dir + "/.4.log", "", "", "error versteckt", "", "", "1 Zeile gefunden.", "",
        "", "Gefunden in: " + dir + "/1.log", "", "start", "Error 1", "ok", "", "ok", "ERROR 2", "end", "",
        "", "2 Zeilen gefunden.", "",
        "", "Gefunden in: " + dir + "/3.log", "", "", "Größe error", "letzte", "", "", "1 Zeile gefunden.", "",
        "", "4 Zeilen gefunden."};
    EXPECT_EQ(f.Memo1->Text(), expected.join(u'\n'));
    // Panel 3 names 3.log, the last file read.
    EXPECT_EQ(f.StatusBar1->panelText(3), dir + "/3.log");
    EXPECT_TRUE(messages().texts().isEmpty());
}

// The window answers while a search runs: a timer fires, and "Abbrechen" (the search button)
// stops the search, keeping the lines found so far.
TEST_F(FmainTest, SearchRunsWhileTheWindowAnswersAndCancels)
{
    // One million lines, every one a hit, so the search runs long enough to be cancelled midway.
    QByteArray bytes;
    for (int i = 0; i < 1000000; ++i)
        bytes += QByteArray::number(i) + " fehler\n";
    folder.write("logs/g/gross.log", bytes);
    const QString path = folder.file("logs/g/gross.log");
    writeFolderList({folder.file("logs/g")});
    Tfmain f;
    f.Suchtext->setText("fehler");
    f.zeilevorher->setChecked(false);
    f.Zeilen->setText("0");

    // Ticks counted only while the button reads "Abbrechen" show that events are handled during
    // the search.
    int ticksWhileSearching = 0;
    bool cancelled = false;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ignores ticks before the search starts and after it ends.
        if (f.suchen->text() != QStringLiteral("Abbrechen"))
            return;
        ++ticksWhileSearching;
        // The first three lines are the file's head (empty, "Gefunden in", empty), so more than
        // three means at least one hit is in the memo.
        if (!cancelled && f.Memo1->lineCount() > 3) { // the first hits show: the user cancels
            cancelled = true;
            // A second click on the same button while a search runs cancels it.
            EXPECT_TRUE(testsupport::click(&f, "suchen"));
        }
    });
    EXPECT_TRUE(testsupport::click(&f, "suchen"));
    // The button's text changes inside the click itself, before any event is processed.
    EXPECT_EQ(f.suchen->text(), "Abbrechen");
    timer.start();
    waitForSearch(f);
    timer.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_GE(ticksWhileSearching, 1);

    // The lines so far: the head of the file's block and its first hits, in order, nothing after.
    const qsizetype count = f.Memo1->lineCount();
    ASSERT_GT(count, 3);
    // Fewer than a million lines shows the search stopped before the file's end.
    EXPECT_LT(count, 1000000);
    EXPECT_EQ(f.Memo1->source()->line(1), "Gefunden in: " + path);
    for (qsizetype i = 3; i < count; ++i)
        ASSERT_EQ(f.Memo1->source()->line(i), QStringLiteral("%1 fehler").arg(i - 3));

    // The button searches again.
    EXPECT_TRUE(testsupport::click(&f, "suchen"));
    waitForSearch(f);
    // After a full run, the memo ends with the total of all million hits.
    EXPECT_EQ(f.Memo1->source()->line(f.Memo1->lineCount() - 1), "1000000 Zeilen gefunden.");
}

TEST_F(FmainTest, SpeedButtonOpensFolderList)
{
    writeFolderList({dirA});
    Tfmain f;
    EXPECT_TRUE(testsupport::click(&f, "SpeedButton1"));
    // The button asks the shell to open the folder list file.
    EXPECT_EQ(testsupport::shell().opened, QStringList{folder.file("verzeichnis.txt")});
}

TEST_F(FmainTest, AClickOnAButtonThatTakesNoFocusLeavesItWhereItWas)
{
    writeFolderList({dirA});
    Tfmain f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The line count's arrows count without taking the focus from the search text.
    testsupport::expectFocusKept(&f, "Suchtext", {{"SpeedButton1"}, {"zeilenanzahl/up"}, {"zeilenanzahl/down"}});
}

TEST_F(FmainTest, UpDownKeepsItsRange)
{
    writeFolderList({dirA});
    Tfmain f;
    // One step down from the designed 1 gives 0.
    f.zeilenanzahl->findChild<QToolButton *>("down")->click();
    EXPECT_EQ(f.Zeilen->text(), "0");
    // At 0, another step down stays at the lower end.
    f.zeilenanzahl->findChild<QToolButton *>("down")->click();
    EXPECT_EQ(f.zeilenanzahl->Position(), 0);
    f.Zeilen->setText("100");
    // At 100, a step up keeps the text at 100.
    f.zeilenanzahl->findChild<QToolButton *>("up")->click();
    EXPECT_EQ(f.Zeilen->text(), "100");
    // A typed value beyond the range sets the position to the upper end of 100.
    f.Zeilen->setText("250");
    EXPECT_EQ(f.zeilenanzahl->Position(), 100);
    f.Zeilen->setText("abc"); // no number: the last position stands
    EXPECT_EQ(f.zeilenanzahl->Position(), 100);
}

TEST_F(FmainTest, LoneCarriageReturnStaysInItsLine)
{
    folder.write("logs/c/cr.log", "Fortschritt 10%\rFortschritt 100% fehler\nzwei\n");
    writeFolderList({folder.file("logs/c")});
    Tfmain f;
    open(f, "cr.log");
    // The lone CR stays inside the memo's line, so the file counts two lines.
    EXPECT_EQ(f.Memo1->Text(), "Fortschritt 10%\rFortschritt 100% fehler\nzwei");
    EXPECT_EQ(f.StatusBar1->panelText(1), "2 Zeilen");
    f.Suchtext->setText("fehler");
    f.zeilevorher->setChecked(false);
    f.Zeilen->setText("0");
    f.suchenClick();
    waitForSearch(f);
    // The hit line is written whole, with its CR.
    EXPECT_TRUE(f.Memo1->Text().contains("\nFortschritt 10%\rFortschritt 100% fehler\n"));
    EXPECT_TRUE(f.Memo1->Text().endsWith("\n1 Zeilen gefunden."));
}

TEST_F(FmainTest, BigFileShowsAtOnceAndCountsItsLinesInTheBackground)
{
    QByteArray bytes;
    for (int i = 0; i < 400000; ++i)
        bytes += "2024-03-11 Zeile " + QByteArray::number(i) + "\n";
    folder.write("logs/g/gross.log", bytes);
    writeFolderList({folder.file("logs/g")});
    Tfmain f;
    open(f, "gross.log");
    // Lines are shown before the count is done.
    EXPECT_GT(f.Memo1->lineCount(), 0);
    EXPECT_EQ(f.Memo1->source()->line(0), "2024-03-11 Zeile 0");
    // The line count reaches the status panel later; QTRY polls for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(f.StatusBar1->panelText(1), QStringLiteral("400000 Zeilen"), 20000);
    EXPECT_EQ(f.Memo1->lineCount(), 400000);
}

TEST_F(FmainTest, PipeAsFolderListIsAMissingFileNotAHang)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("verzeichnis.txt")).constData(), 0600), 0);
    testsupport::Watchdog limit(std::chrono::seconds(20), "start with a pipe as folder list");
    Tfmain f;
    // A pipe as folder list is reported with the same message as a missing file.
    EXPECT_EQ(messages().texts().first(),
              QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(folder.file("verzeichnis.txt")));
    // The start goes on with an empty folder list.
    EXPECT_EQ(f.dirlist->count(), 0);
}
