/*
 * Tests the full program's main window: menus, tool bar and status after start, how the MDI data
 * windows open, the /800 switch, closing through Beenden and through the update dialog with their
 * save question, the about box, and the preview settings passed at start-up. Each test starts the
 * program through the fixture. Answers to message boxes and modal dialogs are registered in
 * advance with messages() and modals(), and shell() records what the program opens outside itself.
 */
#include "fixture.h"

#include "kontira/Adresse.h"
#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/Optionen.h"
#include "kontira/Update.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "common/Info.h"
#include "common/Report.h"
#include "platform/ui/messages.h"
#include "platform/sys/paths.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/toolbar.h"
#include "support/mdiwindows.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

using namespace kontiratest;
using kontira::FContainer;
using kontira::Fmain;
using testsupport::messages;
using testsupport::modals;
using testsupport::MsgResult;

namespace {

// Titles of the visible menus in bar order. Hidden menus, such as the job window's menu once that
// window is closed, are left out.
QStringList visibleMenus(QMenuBar *bar)
{
    QStringList titles;
    for (QAction *a : bar->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

} // namespace

TEST_F(KontiraTest, MainWindowWithJobWindowMenusToolBarAndStatus)
{
    start();
    EXPECT_TRUE(Fmain->isMaximized());
    EXPECT_FALSE(common::Finfo); // the splash is gone before the message loop
    ASSERT_TRUE(FContainer);
    EXPECT_TRUE(FContainer->mdiWindow()->isMaximized());
    // FContainer is read through data(). It turns null once the window is deleted, as checked
    // below.
    EXPECT_EQ(Fmain->ActiveMDIChild(), FContainer.data());
    // The job window's menu stands between the reports and the extras.
    EXPECT_EQ(visibleMenus(Fmain->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Berichte", "&Container", "E&xtras", "&Hilfe"}));
    EXPECT_FALSE(Fmain->Abrechung1->menuAction()->isVisible());
    EXPECT_EQ(Fmain->Beenden1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(Fmain->Status->panelText(0), "ZEB Containerdispo");
    EXPECT_EQ(Fmain->Status->panelText(1), "");
    QStringList report;
    for (QAction *a : Fmain->BerichtMenu->actions())
        report << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(report, QStringList({"&Kunden", "&Unternehmer", "-", "Gewinn FERK"}));
    // The print button's dropdown is the same menu object as the reports menu.
    EXPECT_EQ(Fmain->TBDrucken->DropdownMenu(), Fmain->BerichtMenu);

    // Closing the job window takes its menu away; "Container" opens a new one.
    FContainer->Close();
    // Lets the delete-on-close of the job window happen, so FContainer turns null.
    flushDeletes();
    EXPECT_FALSE(FContainer);
    EXPECT_FALSE(visibleMenus(Fmain->menuBar()).contains("&Container"));
    ASSERT_TRUE(testsupport::click(Fmain, "TBCtr"));
    ASSERT_TRUE(FContainer);
    kontira::TFContainer *first = FContainer;
    // The second item reuses the existing window: the same pointer, and still one MDI child.
    ASSERT_TRUE(testsupport::click(Fmain, "Container1"));
    EXPECT_EQ(FContainer.data(), first);
    EXPECT_EQ(Fmain->MDIChildCount(), 1);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(KontiraTest, DataWindowsOpenMaximisedBesideTheMaximisedJobWindow)
{
    start();
    ASSERT_TRUE(FContainer);
    // Each window opened must leave the one before it maximised behind it.
    QWidget *previous = FContainer;
    struct Case
    {
        const char *item;
        std::function<QWidget *()> form;
    };
    const Case cases[] = {
        {"TBAdressen", [] { return kontira::FAdresse.data(); }},
        {"Ortebearbeiten1", [] { return kontira::FZiele.data(); }},
        {"Optionen1", [] { return kontira::FOptionen.data(); }},
        {"TBCtr", [] { return FContainer.data(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(testsupport::click(Fmain, c.item));
        ASSERT_TRUE(c.form());
        EXPECT_EQ(Fmain->ActiveMDIChild(), c.form());
        EXPECT_TRUE(testsupport::maximisedChild(Fmain, c.form()));
        EXPECT_TRUE(testsupport::maximisedChild(Fmain, previous)) << "the previous one behind";
        previous = c.form();
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(KontiraTest, SwitchFor800By600MustBeTheWholeParameter)
{
    struct Case
    {
        QStringList switches;
        bool small;
    };
    // Only an argument equal to "/800" gives the small window, at any position in the list. Extra
    // characters, another sign or text in front of it keep the window maximised.
    const Case cases[] = {{{"/800"}, true},    {{"/abc", "/800"}, true}, {{"/800x"}, false},
                          {{"-800"}, false},   {{"x/800"}, false},       {{}, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches.join(' ').toStdString());
        start(c.switches);
        if (c.small) {
            EXPECT_FALSE(Fmain->isMaximized());
            EXPECT_EQ(Fmain->frameGeometry().size(), QSize(800, 600));
        } else {
            EXPECT_TRUE(Fmain->isMaximized());
        }
        // Stops before the next start, so each case begins fresh.
        stop();
    }
}

TEST_F(KontiraTest, BeendenClosesAsTheCloseButtonDoes)
{
    start();
    auto *dispo = kontira::Data->Dispo;
    // The first job is "10" in text order, and the check at the end reads it back.
    dispo->First();
    dispo->Edit();
    dispo->FieldByName("Produkt")->SetAsString("Kaffee");

    // Cancel keeps the program running with the edit.
    messages().answer(MsgResult::Cancel, "Wollen Sie den Datensatz jetzt speichern?");
    ASSERT_TRUE(testsupport::click(Fmain, "Beenden1"));
    flushDeletes();
    EXPECT_TRUE(Fmain->isVisible());
    ASSERT_TRUE(FContainer);
    EXPECT_EQ(dispo->State(), platform::db::dsEdit);

    // Yes saves the edit, and then the program closes.
    messages().answer(MsgResult::Yes, "Wollen Sie den Datensatz jetzt speichern?");
    ASSERT_TRUE(testsupport::click(Fmain, "Beenden1"));
    flushDeletes();
    EXPECT_FALSE(Fmain->isVisible());
    EXPECT_FALSE(FContainer);
    EXPECT_EQ(scalar("SELECT Produkt FROM dispo WHERE PosNr = '10'").toString(), "Kaffee");
}

TEST_F(KontiraTest, UpdateDialogOpensPageAndFolderAndEndsTheProgram)
{
    struct Case
    {
        QString settings;
        QStringList opened;
    };
    const QString url = QStringLiteral("https://www.example.com/kontira/update.html");
    // Without an [Update] URL, b1 opens nothing. With one, b1 opens that URL.
    for (const Case &c : {Case{QString(), {}}, Case{"[Update]\nURL=" + url + "\n", {url}}}) {
        writeIni("[db]\nmain=" + m_db + "\n" + c.settings);
        start();
        testsupport::shell().clear();
        modals().expect(
            [&](QDialog *d) {
                auto *dialog = static_cast<kontira::TFupdate *>(d);
                EXPECT_EQ(dialog->windowTitle(), "Aktualisierung der Software");
                EXPECT_EQ(dialog->ProgrammPfad, m_dir->path());
                testsupport::click(d, "b1");
                EXPECT_EQ(testsupport::shell().opened, c.opened);
                // "Explorer" opens the folder and asks; Cancel keeps the dialog.
                messages().answer(MsgResult::Cancel, "Das Programm muß jetzt beendet werden");
                testsupport::click(d, "b2");
                // b2 opens the program folder before asking, so the folder is recorded even when
                // the question is cancelled.
                EXPECT_EQ(testsupport::shell().opened, c.opened + QStringList{m_dir->path()});
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(messages().last().icon, platform::ui::MsgIcon::Information);
                messages().answer(MsgResult::Ok, "Das Programm muß jetzt beendet werden");
                testsupport::click(d, "b2");
                // Returns the dialog's own result once Ok has ended it.
                return d->result();
            },
            "Fupdate");
        ASSERT_TRUE(testsupport::click(Fmain, "InternetUpdate1"));
        EXPECT_FALSE(Fmain->isVisible());
        stop();
    }

    // "Beenden" with an unsaved job: the job window asks first; Cancel keeps everything open.
    start();
    kontira::Data->Dispo->Edit();
    kontira::Data->Dispo->FieldByName("Produkt")->SetAsString("Papier");
    // The answer to the job window's save question, which comes before the dialog's ending takes
    // effect.
    messages().answer(MsgResult::Cancel, "jetzt speichern");
    // The dialog is answered by pressing b3, which ends the program, as the comment above says.
    modals().expect(testsupport::ModalDouble::press("b3"), "Fupdate");
    ASSERT_TRUE(testsupport::click(Fmain, "InternetUpdate1"));
    flushDeletes();
    EXPECT_TRUE(Fmain->isVisible());
    EXPECT_TRUE(FContainer);
    EXPECT_EQ(kontira::Data->Dispo->State(), platform::db::dsEdit);
}

TEST_F(KontiraTest, EveryInfoClickShowsANewAboutBoxAsCreated)
{
    start();
    // The about boxes are children of the main window, so the count before and after shows what
    // the click created.
    const auto before = Fmain->findChildren<common::TFinfo *>();
    ASSERT_TRUE(testsupport::click(Fmain, "Info1"));
    const auto after = Fmain->findChildren<common::TFinfo *>();
    // Each click adds exactly one new box instead of showing an existing one.
    ASSERT_EQ(after.size(), before.size() + 1);
    common::TFinfo *box = after.last();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->lStart->isVisibleTo(box));
    EXPECT_TRUE(box->Progress->isVisibleTo(box));
    EXPECT_EQ(box->Label1->text(), "Kontira");
}

// The start-up passes the program's own settings to every preview window.
TEST_F(KontiraTest, StartUpPassesThePreviewSettings)
{
    // Presets a zoom of 1, so the test can see the start-up replace it with 100 and set
    // fitWidthWhenComplete to false.
    common::setPreviewSettings({.initialZoom = 1});
    start();
    EXPECT_EQ(common::previewSettings(), (common::PreviewSettings{.initialZoom = 100, .fitWidthWhenComplete = false}));
}
