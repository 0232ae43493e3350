/*
 * Drives the started program through its main window against the fixture database. The tests check
 * the menu actions, the tool bar and the status bar, and the MDI data windows, which exist once
 * and are made anew after closing. They also cover maximised and tiled layouts, the window menu,
 * storing a pending vehicle edit on close, the about box date and the database update dialog. Each
 * test clicks controls by object name and checks the database with scalar() and count(), and the
 * dialogs and messages through the modal and message doubles. Tests that start the program several
 * times free the forms and clear m_started between passes.
 */
#include "fixture.h"

#include "velmora/Daten.h"
#include "velmora/Fahrzeug.h"
#include "velmora/Info.h"
#include "velmora/Typen.h"
#include "velmora/Update.h"
#include "velmora/main.h"

#include "common/Report.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/messages.h"
#include "support/layoutcheck.h"
#include "support/mdiwindows.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

using namespace velmoratest;
using testsupport::click;
using testsupport::messages;
using testsupport::modals;
using velmora::Data;
using velmora::FFahrzeug;
using velmora::FMain;
using velmora::FTypen;

TEST_F(VelmoraTest, MainWindowMenusToolBarAndStatusBar)
{
    start();
    EXPECT_EQ(platform::ui::applicationTitle(), "Velmora ZEB");
    EXPECT_EQ(FMain->windowTitle(), "ZEB Velmora");
    // An empty shortcut of {} means the action must have no shortcut at all.
    struct Item
    {
        const char *name;
        const char *caption;
        QKeySequence shortcut;
    };
    // Verbrauch1 and Verbrauch2, like Reparaturen1 and Rechnungen1, share a caption, so only their
    // object names tell them apart. Of each pair, only the first has a shortcut.
    const Item items[] = {
        {"Schlieen1", "&Schließen", {}},
        {"Beenden1", "&Beenden", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {"Fahrzeuge1", "&Fahrzeuge", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"HerstellerVerbrauchsstoffe1", "&Hersteller / Verbrauchsstoffe", {}},
        {"ErsatzteilKategorien1", "Ersatzteil-&Kategorien", {}},
        {"Verbrauch1", "&Verbrauch", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Reparaturen1", "&Reparaturen", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Einzelteile1", "&Einzelteile", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"GrafikVerbrauch1", "&Grafik Verbrauch", {}},
        {"BerichtVerbrauch1", "Bericht Verbrauch", {}},
        {"BerichtReparaturen1", "Bericht Reparaturen", {}},
        {"BerichtReparaturbersicht1", "Bericht Reparaturübersicht", {}},
        {"BerichtReparaturSummen1", "Bericht Reparatur-Summen", {}},
        {"EinzelteilenachKategorien2", "Bericht Einzelteile (kategorisiert)", {}},
        {"Nebeneinander1", "&Nebeneinander", {}},
        {"bereinander1", "Über&einander", {}},
        {"berlappend1", "Ü&berlappend", {}},
        {"Info1", "In&fo...", {}},
        {"DatenbankUpdate1", "&Datenbank-Update", {}},
        {"Verbrauch2", "&Verbrauch", {}},
        {"Rechnungen1", "&Reparaturen", {}},
        {"ReparaturListe1", "Reparatur-&Liste", {}},
        {"ReparaturSummen1", "&Reparatur-Summen", {}},
        {"EinzelteilenachKategorien1", "Einzelteile nach Kategorien", {}},
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        auto *action = FMain->findChild<QAction *>(item.name);
        ASSERT_TRUE(action);
        // The captions are written in UTF-8 source text, so the umlauts only compare equal after
        // fromUtf8.
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->shortcut(), item.shortcut);
        // Every listed action must be enabled except DatenbankUpdate1.
        EXPECT_EQ(action->isEnabled(), QByteArray(item.name) != "DatenbankUpdate1");
    }
    QStringList menus;
    for (QAction *a : FMain->MainMenu1->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Datei", "&Formulare", "&Auswertung", "&Fenster", "&Hilfe"}));
    // The Fenster menu is the one that later lists the open child windows, as
    // TilingAndTheWindowMenu checks.
    EXPECT_EQ(FMain->WindowMenu(), FMain->Fenster1);
    EXPECT_EQ(FMain->ToolButton6->DropdownMenu(), FMain->Berichtmenu);
    QStringList hints;
    for (auto *b : FMain->ToolBar1->buttons())
        hints << b->Hint();
    // The hints are read in tool bar order, so this also fixes the order of the six buttons.
    EXPECT_EQ(hints, QStringList({"Fahrzeuge", "Verbrauch", "Reparaturen", "Graphische Auswertung Verbrauch",
                                  "Berichte aufrufen", "Info zum Programm"}));
    EXPECT_FALSE(FMain->ToolBar1->ShowCaptions());
    // An assertion rather than an expectation, so the two panelText calls below never index a
    // missing panel.
    ASSERT_EQ(FMain->Status->panelCount(), 2);
    EXPECT_EQ(FMain->Status->panelText(0), "ZEB Fuhrpark");
    EXPECT_EQ(FMain->Status->panelText(1), "");
}

TEST_F(VelmoraTest, DataWindowsExistOnceAndAreMadeAfreshAfterClosing)
{
    start();
    struct Case
    {
        const char *item;
        // The pointer is read anew on each call, because it turns null once the window is deleted
        // and then points to the new window.
        std::function<QWidget *()> ref;
        const char *caption;
    };
    // The menu item and ToolButton1 must both lead to the same single vehicle window.
    const Case cases[] = {
        {"Fahrzeuge1", [] { return FFahrzeug.data(); }, "Fahrzeug-Eingabe"},
        {"ToolButton1", [] { return FFahrzeug.data(); }, "Fahrzeug-Eingabe"},
        {"HerstellerVerbrauchsstoffe1", [] { return FTypen.data(); }, "Verbrauch / Hersteller eingeben"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(click(FMain, c.item));
        QWidget *first = c.ref();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->windowTitle(), QString::fromUtf8(c.caption));
        // Another window in front; the second use brings this one back.
        ASSERT_TRUE(click(FMain, first == FFahrzeug ? "HerstellerVerbrauchsstoffe1" : "Fahrzeuge1"));
        EXPECT_NE(FMain->ActiveMDIChild(), first);
        ASSERT_TRUE(click(FMain, c.item));
        EXPECT_EQ(c.ref(), first);
        EXPECT_EQ(FMain->ActiveMDIChild(), first);
        // Still two children: the repeated click reused the first window instead of making a
        // third.
        EXPECT_EQ(FMain->MDIChildCount(), 2);
        // "Schließen" closes the active one; the next use makes a new window.
        ASSERT_TRUE(click(FMain, "Schlieen1"));
        // The closed window is only deleted later, so deletes are flushed before the guarded
        // pointer is checked.
        flushDeletes();
        EXPECT_FALSE(c.ref());
        ASSERT_TRUE(click(FMain, c.item));
        EXPECT_TRUE(c.ref());
        EXPECT_EQ(FMain->MDIChildCount(), 2);
        // All children are closed and destroyed, so each case starts from an empty area; hence
        // zero after the loop.
        FMain->CloseChildren();
        flushDeletes();
    }
    // With no child, "Schließen" does nothing.
    EXPECT_EQ(FMain->MDIChildCount(), 0);
    EXPECT_TRUE(click(FMain, "Schlieen1"));
    // The click must neither end the program nor raise a message.
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VelmoraTest, WindowsOpenMaximisedBesideAMaximisedOne)
{
    start();
    // The first window is opened on its own and must already be maximised.
    ASSERT_TRUE(click(FMain, "Verbrauch1"));
    QWidget *previous = FMain->ActiveMDIChild();
    ASSERT_TRUE(previous);
    EXPECT_TRUE(testsupport::maximisedChild(FMain, previous));
    // Five more windows, six in all. Each new one opens maximised, and the one opened before it
    // must stay maximised behind it.
    for (const char *item : {"Fahrzeuge1", "Reparaturen1", "HerstellerVerbrauchsstoffe1", "GrafikVerbrauch1", "Einzelteile1"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(click(FMain, item));
        QWidget *front = FMain->ActiveMDIChild();
        ASSERT_TRUE(front);
        EXPECT_NE(front, previous);
        EXPECT_TRUE(testsupport::maximisedChild(FMain, front));
        EXPECT_TRUE(testsupport::maximisedChild(FMain, previous)) << "the previous one behind";
        previous = front;
    }
    EXPECT_EQ(FMain->MDIChildCount(), 6);
    // Tiled, every window is in its frame again.
    ASSERT_TRUE(click(FMain, "Nebeneinander1"));
    // After tiling, every window must be back in a normal frame.
    for (QWidget *form : FMain->MDIChildren())
        EXPECT_FALSE(platform::ui::mdiWindowOf(form)->isMaximized());
    // The recorded texts are joined into the failure output, so a stray message shows what it
    // said.
    EXPECT_EQ(messages().count(), 0) << messages().texts().join(u'\n').toStdString();
}

TEST_F(VelmoraTest, TiledOnASmallScreenEveryWindowScrollsInsteadOfDrawingControlsOverOneAnother)
{
    start();
    // A framed 800×600 window stands for a small screen, so the tiled windows get less room than
    // their forms need.
    platform::ui::showFramedOnScreen(FMain, QSize(800, 600));
    for (const char *item : {"Verbrauch1", "Fahrzeuge1", "Reparaturen1", "HerstellerVerbrauchsstoffe1", "Einzelteile1"})
        ASSERT_TRUE(click(FMain, item));
    // Both tile modes are checked, since each one shapes the windows differently.
    for (const char *tiling : {"Nebeneinander1", "bereinander1"}) {
        SCOPED_TRACE(tiling);
        ASSERT_TRUE(click(FMain, tiling));
        for (QWidget *form : FMain->MDIChildren())
            testsupport::expectAllUsable(form);
    }
    EXPECT_EQ(messages().count(), 0) << messages().texts().join(u'\n').toStdString();
}

TEST_F(VelmoraTest, TilingAndTheWindowMenu)
{
    start();
    // A fixed size makes the viewport, and with it the tiled geometry, the same on every run.
    FMain->resize(1000, 700);
    click(FMain, "Fahrzeuge1");
    click(FMain, "HerstellerVerbrauchsstoffe1");
    // Subwindow geometries are relative to the viewport, so its rect is the reference for full
    // width and height.
    const QRect area = FMain->mdiArea()->viewport()->rect();
    // Re-reads both geometries after each tiling command.
    auto rects = [] {
        return std::make_pair(FFahrzeug->mdiWindow()->geometry(), FTypen->mdiWindow()->geometry());
    };
    // "Nebeneinander": the horizontal tile mode stacks them, each the full width.
    click(FMain, "Nebeneinander1");
    auto [a, b] = rects();
    EXPECT_EQ(a.width(), area.width());
    EXPECT_EQ(b.width(), area.width());
    EXPECT_EQ(a.top(), 0);
    // bottom() is inclusive, so b starts one pixel below. If a spans rows 0 to 349, a.bottom() is
    // 349 and b.top() must be 350.
    EXPECT_EQ(b.top(), a.bottom() + 1);
    // "Übereinander": the vertical mode sets them side by side, each the full height.
    click(FMain, "bereinander1");
    std::tie(a, b) = rects();
    EXPECT_EQ(a.height(), area.height());
    EXPECT_EQ(b.height(), area.height());
    EXPECT_EQ(a.left(), 0);
    EXPECT_EQ(b.left(), a.right() + 1);
    click(FMain, "berlappend1");
    std::tie(a, b) = rects();
    // Cascading only needs to be told apart from tiling: the windows may not share a corner.
    EXPECT_NE(a.topLeft(), b.topLeft());

    // The window menu lists the children below its three items; choosing one activates it.
    FMain->updateWindowMenu();
    QStringList texts;
    QAction *fahrzeugItem = nullptr;
    for (QAction *act : FMain->Fenster1->actions()) {
        texts << act->text();
        // The item is found by its text ending, because its number prefix depends on the order in
        // which the windows opened.
        if (act->text().endsWith("Fahrzeug-Eingabe"))
            fahrzeugItem = act;
    }
    EXPECT_EQ(texts.mid(0, 3), QStringList({"&Nebeneinander", "Über&einander", "Ü&berlappend"}));
    // The numbers follow the opening order: the vehicle window first, the pick lists second.
    EXPECT_TRUE(texts.contains("&1 Fahrzeug-Eingabe")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("&2 Verbrauch / Hersteller eingeben")) << texts.join('|').toStdString();
    ASSERT_TRUE(fahrzeugItem);
    // The pick-list window, opened last, is active before the item is triggered.
    EXPECT_EQ(FMain->ActiveMDIChild(), FTypen.data());
    fahrzeugItem->trigger();
    EXPECT_EQ(FMain->ActiveMDIChild(), FFahrzeug.data());
}

TEST_F(VelmoraTest, PendingVehicleEditIsStoredWhenItsWindowOrTheProgramCloses)
{
    // Closing the window and ending the program must both store the edit. The program is started
    // anew on each pass.
    for (const char *how : {"Schlieen1", "Beenden1"}) {
        SCOPED_TRACE(how);
        start();
        click(FMain, "Fahrzeuge1");
        ASSERT_TRUE(FFahrzeug);
        // First() must land on Id 1, the row that the query below reads back.
        Data->Fahrzeug->First();
        Data->Fahrzeug->Edit();
        // The action name is part of the text, so each pass writes its own value, such as
        // "Radlader Beenden1".
        Data->FahrzeugFahrzeug->SetAsString(QStringLiteral("Radlader %1").arg(how));
        click(FMain, how);
        flushDeletes();
        EXPECT_FALSE(FFahrzeug);
        EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), QStringLiteral("Radlader %1").arg(how));
        // Beenden hides the main window, while Schließen leaves it shown.
        EXPECT_EQ(FMain->isVisible(), QByteArray(how) != "Beenden1");
        // The forms are freed here and the flag is cleared, so the next start() makes fresh forms
        // and TearDown frees nothing twice.
        velmora::FreeForms();
        m_started = false;
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VelmoraTest, FailingPostKeepsTheVehicleWindowAndTheProgramOpen)
{
    start();
    click(FMain, "Fahrzeuge1");
    Data->Fahrzeug->First();
    Data->Fahrzeug->Edit();
    Data->FahrzeugFahrzeug->SetAsString(QStringLiteral("Neu"));
    // The table is gone: the post fails with the engine's message.
    exec("DROP TABLE Fahrzeug");
    click(FMain, "Beenden1");
    flushDeletes();
    // Exactly one message, the engine's error, and no second one from a later step.
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(FFahrzeug);
    EXPECT_TRUE(FMain->isVisible());
    // The dataset stays in edit mode, so the typed change is still pending.
    EXPECT_EQ(Data->Fahrzeug->State(), platform::db::dsEdit);
}

TEST_F(VelmoraTest, AboutBoxShowsTheProgramFileDate)
{
    // A file named velmora in the program folder; its modification time is the date the box shows.
    const QString program = m_dir->write("velmora", "x");
    start();
    struct Case
    {
        QDateTime stamp;
        const char *text;
    };
    // A stamp at exactly midnight shows the date alone. One second past midnight already shows the
    // time.
    const Case cases[] = {
        {QDateTime(QDate(2006, 3, 14), QTime(10, 22, 5)), "14.03.2006 10:22:05"},
        {QDateTime(QDate(2006, 3, 14), QTime(0, 0)), "14.03.2006"},
        {QDateTime(QDate(2007, 1, 1), QTime(0, 0, 1)), "01.01.2007 00:00:01"},
    };
    int shown = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QFile f(program);
        // The file must be open for setFileTime to apply.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.stamp, QFileDevice::FileModificationTime));
        f.close();
        QString datum;
        // The expectation checks the box and then presses OKButton. The shown date is captured by
        // reference and compared after the click returns.
        modals().expect(testsupport::ModalDouble::press("OKButton", [&](QDialog *d) {
                            auto *box = qobject_cast<velmora::TfInfobox *>(d);
                            ASSERT_TRUE(box);
                            EXPECT_EQ(box->windowTitle(), "Info");
                            EXPECT_EQ(box->ProductName->text(), "ZEB Velmora");
                            EXPECT_EQ(box->Version->text(), "Version 2.3");
                            datum = box->Datum->text();
                        }),
                        "fInfobox");
        // The menu item and the tool button open a new box each time.
        click(FMain, ++shown % 2 ? "Info1" : "ToolButton8");
        EXPECT_EQ(datum, QString::fromUtf8(c.text));
    }
    // Three boxes, one per case: none was reused.
    EXPECT_EQ(modals().shown().size(), 3);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VelmoraTest, UpdateRunsTheFileButNotTheShownText)
{
    struct Case
    {
        const char *file; // nullptr: no update.txt
        bool succeeds;
    };
    // A single statement over two lines succeeds. An unknown table fails. Two statements in one
    // file fail as a whole: the counts below show that neither the update nor the DELETE ran. With
    // no file, the update also fails.
    const Case cases[] = {
        {"UPDATE Typ SET FTyp = 'Raupe'\nWHERE Id = 5\n", true},
        {"UPDATE Gibtsnicht SET x = 1", false},
        {"UPDATE Typ SET FTyp = 'Raupe' WHERE Id = 5; DELETE FROM Fahrzeug", false},
        {nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // Each case starts from the fixture value of row 5, so a success before it cannot carry
        // over.
        exec("UPDATE Typ SET FTyp = 'Bagger' WHERE Id = 5");
        // Removes the file of the previous case; the missing-file case relies on this.
        QFile::remove(m_dir->file("update.txt"));
        if (c.file)
            m_dir->writeText("update.txt", QString::fromUtf8(c.file));
        // Messages are cleared so the counts below belong to this case alone.
        messages().clear();
        start();
        click(FMain, "Fahrzeuge1");
        // The item stays disabled; the handler is called directly.
        modals().expect(
            [&](QDialog *d) {
                auto *dlg = qobject_cast<velmora::TFupdate *>(d);
                EXPECT_EQ(dlg->windowTitle(), "Update der Datenbank");
                // The dialog shows the file's text, and both sides are trimmed before the
                // comparison.
                EXPECT_EQ(dlg->Updatetext->Text().trimmed(), QString::fromUtf8(c.file ? c.file : "").trimmed());
                // Typing in the display changes nothing that runs.
                dlg->Updatetext->setText("DELETE FROM Typ");
                click(dlg, "Button1");
                return dlg->result();
            },
            "Fupdate");
        FMain->DatenbankUpdate1Click();
        const QStringList texts = messages().texts();
        const QString success = QStringLiteral("Update ist durchgeführt. Bitte Programm neu starten.");
        EXPECT_EQ(scalar("select FTyp from Typ where Id = 5"), c.succeeds ? "Raupe" : "Bagger");
        // The row counts show that neither the DELETE in the file nor the one typed in the dialog
        // ran.
        EXPECT_EQ(count("select count(*) from Typ"), 6);
        EXPECT_EQ(count("select count(*) from Fahrzeug"), 4);
        EXPECT_EQ(texts.contains(success), c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(messages().count(), 1);
        } else {
            // The error of the load (twice for a missing file) or of the engine.
            EXPECT_EQ(messages().count(), c.file ? 1 : 2) << texts.join('|').toStdString();
            EXPECT_EQ(messages().last().icon, testsupport::MsgIcon::Error);
        }
        // The tables of open windows are closed; the program keeps running.
        EXPECT_FALSE(Data->Fahrzeug->Active());
        EXPECT_TRUE(Data->Datenbank->Connected());
        // Freed and reset, so the next case starts the program anew and TearDown does not free the
        // forms twice.
        velmora::FreeForms();
        m_started = false;
    }
}

// The start-up passes the program's own settings to every preview window.
TEST_F(VelmoraTest, StartUpPassesThePreviewSettings)
{
    // A different zoom is set first, so the check shows that start() itself overwrites it.
    common::setPreviewSettings({.initialZoom = 1});
    start();
    EXPECT_EQ(common::previewSettings(), (common::PreviewSettings{.initialZoom = 150, .fitWidthWhenComplete = true}));
}
