/*
 * The MDI frame builds a report menu, a tool bar, a main menu and a status bar, and wires menu
 * items and tool buttons that do the same thing to one handler each. Data windows are opened
 * through ShowChild with their global QPointer, so a second click on a created window shows that
 * window again instead of making another. CreateForms builds the run in order: tool settings,
 * splash, data module, then the main window, which opens the container window at once, the hidden
 * report form, removing the splash, and showing the frame. FreeForms deletes the frame before the
 * data module.
 */
#include "kontira/main.h"

#include "kontira/Adresse.h"
#include "kontira/Abrechnung.h"
#include "kontira/Bericht.h"
#include "kontira/Container.h"
#include "kontira/Daten.h"
#include "kontira/Optionen.h"
#include "kontira/Update.h"
#include "kontira/Ziele.h"

#include "common/Info.h"
#include "common/Qtools.h"
#include "common/Report.h"
#include "platform/sys/arguments.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/toolbar.h"

#include <QMenuBar>
#include <QStyle>

#include <algorithm>
#include <cstdio>

namespace kontira {

using namespace platform::ui;

QPointer<TFmain> Fmain;

namespace {

// Puts a new MDI child in the middle of the client area.
void centreChild(platform::ui::Form *form)
{
    // Maximised or missing windows are left alone; the others use Fmain, which must already exist.
    QMdiSubWindow *window = form ? form->mdiWindow() : nullptr;
    if (!window || window->isMaximized())
        return;
    QRect frame = window->geometry();
    // Example: a 400 by 300 child in a 1000 by 600 viewport lands near left 300, top 150.
    frame.moveCenter(Fmain->mdiArea()->viewport()->rect().center());
    // Clamped at 0, so a child larger than the viewport keeps its top-left corner visible: a left
    // of -50 becomes 0.
    window->move(std::max(0, frame.left()), std::max(0, frame.top()));
}

} // namespace

TFmain::TFmain(QWidget *parent) : MdiFrame(parent)
{
    named(this, "Fmain");
    // Set before any handler or FormCreate runs, since helpers such as centreChild reach the frame
    // through Fmain.
    Fmain = this;
    setWindowTitle(QStringLiteral("Kontira"));
    resize(800, 600);
    // A maximised child does not make the frame larger than the size chosen for it.
    mdiArea()->setMinimumSize(1, 1);

    BerichtMenu = make<QMenu>(this, "BerichtMenu");
    Kunden1 = addItem(BerichtMenu, "Kunden1", QStringLiteral("&Kunden"));
    Unternehmer1 = addItem(BerichtMenu, "Unternehmer1", QStringLiteral("&Unternehmer"));
    addSeparator(BerichtMenu, "N2");
    GewinnFERK1 = addItem(BerichtMenu, "GewinnFERK1", QStringLiteral("Gewinn FERK"));

    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    ToolBar1->setButtonWidth(85);
    TBAdressen = ToolBar1->addButton(QStringLiteral("TBAdressen"), QStringLiteral("Adressen"), {},
                                     style()->standardIcon(QStyle::SP_FileDialogContentsView));
    TBCtr = ToolBar1->addButton(QStringLiteral("TBCtr"), QStringLiteral("Container"), {},
                                style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton3"));
    TBAbrechnung = ToolBar1->addButton(QStringLiteral("TBAbrechnung"), QStringLiteral("Abrechnung"), {},
                                       style()->standardIcon(QStyle::SP_DialogApplyButton));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton5"));
    // The whole button drops the report menu down.
    TBDrucken = ToolBar1->addMenuButton(QStringLiteral("TBDrucken"), QStringLiteral("Bericht"), BerichtMenu, {},
                                        style()->standardIcon(QStyle::SP_FileIcon));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    MainMenu1 = named(menuBar(), "MainMenu1");
    Datei1 = addMenu(MainMenu1, "Datei1", QStringLiteral("&Datei"));
    Beenden1 = addItem(Datei1, "Beenden1", QStringLiteral("&Beenden"), Qt::ALT | Qt::Key_F4);
    Bearbeiten1 = addMenu(MainMenu1, "Bearbeiten1", QStringLiteral("&Bearbeiten"));
    Adressen1 = addItem(Bearbeiten1, "Adressen1", QStringLiteral("&Adressen"));
    Container1 = addItem(Bearbeiten1, "Container1", QStringLiteral("&Container"));
    Berichte1 = addMenu(MainMenu1, "Berichte1", QStringLiteral("&Berichte"));
    Kundenabrechung1 = addItem(Berichte1, "Kundenabrechung1", QStringLiteral("&Kunden"));
    Unternehmerabrechung1 = addItem(Berichte1, "Unternehmerabrechung1", QStringLiteral("&Unternehmer"));
    addSeparator(Berichte1, "N1");
    Statistiken1 = addItem(Berichte1, "Statistiken1", QStringLiteral("Gewinn FERK"));
    Abrechung1 = addMenu(MainMenu1, "Abrechung1", QStringLiteral("&Abrechung"));
    Erstellen1 = addItem(Abrechung1, "Erstellen1", QStringLiteral("&Erstellen"));
    Abrechung1->menuAction()->setVisible(false);
    Extras1 = addMenu(MainMenu1, "Extras1", QStringLiteral("E&xtras"));
    Ortebearbeiten1 = addItem(Extras1, "Ortebearbeiten1", QStringLiteral("&Orte bearbeiten"));
    DBInformation1 = addItem(Extras1, "DBInformation1", QStringLiteral("&DB-Information"));
    addSeparator(Extras1, "N3");
    Optionen1 = addItem(Extras1, "Optionen1", QStringLiteral("&Optionen"));
    Hilfe1 = addMenu(MainMenu1, "Hilfe1", QStringLiteral("&Hilfe"));
    Info1 = addItem(Hilfe1, "Info1", QStringLiteral("&Info"));
    InternetUpdate1 = addItem(Hilfe1, "InternetUpdate1", QStringLiteral("&Internet-Update"));
    // The job window's menu (group 1) falls between the reports and the extras.
    setGroupIndex(Extras1, 3);
    setGroupIndex(Hilfe1, 3);

    Status = make<StatusBar>(this, "Status");
    // Panel 0 holds fixed text; panel 1, 50 wide, is filled by DBInformation1Click.
    Status->addPanel(110, QStringLiteral("ZEB Containerdispo"));
    Status->addPanel(50);
    setStatusBar(Status);

    on(Beenden1, &QAction::triggered, this, &TFmain::Beenden1Click);
    on(Adressen1, &QAction::triggered, this, &TFmain::Adressen1Click);
    on(TBAdressen, &ToolButton::OnClick, this, &TFmain::Adressen1Click);
    on(Container1, &QAction::triggered, this, &TFmain::Container1Click);
    on(TBCtr, &ToolButton::OnClick, this, &TFmain::Container1Click);
    on(TBAbrechnung, &ToolButton::OnClick, this, &TFmain::TBAbrechnungClick);
    on(Kundenabrechung1, &QAction::triggered, this, &TFmain::Kundenabrechung1Click);
    on(Kunden1, &QAction::triggered, this, &TFmain::Kundenabrechung1Click);
    on(Unternehmerabrechung1, &QAction::triggered, this, &TFmain::Unternehmerabrechung1Click);
    on(Unternehmer1, &QAction::triggered, this, &TFmain::Unternehmerabrechung1Click);
    on(Statistiken1, &QAction::triggered, this, &TFmain::Statistiken1Click);
    on(GewinnFERK1, &QAction::triggered, this, &TFmain::Statistiken1Click);
    on(Ortebearbeiten1, &QAction::triggered, this, &TFmain::Ortebearbeiten1Click);
    on(DBInformation1, &QAction::triggered, this, &TFmain::DBInformation1Click);
    on(Optionen1, &QAction::triggered, this, &TFmain::Optionen1Click);
    on(Info1, &QAction::triggered, this, &TFmain::Info1Click);
    on(InternetUpdate1, &QAction::triggered, this, &TFmain::InternetUpdate1Click);

    // FormCreate runs at the end of construction, once all members exist.
    platform::ui::guarded([this] { FormCreate(); });
}

TFmain::~TFmain() = default;

void TFmain::FormCreate()
{
    setWindowState(Qt::WindowMaximized);
    const QStringList args = platform::sys::arguments();
    // Index 0 is skipped as the program's own name; any later "/800" switches to the 800 by 600
    // window.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i).toUpper() == QLatin1String("/800")) {
            // ShowMainWindow reads this flag; a repeated "/800" only repeats the same settings.
            m_size800 = true;
            setWindowState(Qt::WindowNoState);
            resize(800, 600);
        }
    }
}

void TFmain::ShowMainWindow()
{
    if (m_size800) {
        showFramedOnScreen(this, QSize(800, 600));
    } else {
        showMaximized();
    }
}

void TFmain::Beenden1Click()
{
    // Ends the run as the close button does: the job window asks about an unsaved job first.
    close();
}

void TFmain::Adressen1Click()
{
    // Read before ShowChild, so only a window that did not exist before is centred, and one the
    // user moved stays put.
    const bool created = !FAdresse;
    ShowChild(FAdresse, [] { return new TFAdresse; });
    if (created)
        centreChild(FAdresse);
}

void TFmain::Container1Click()
{
    ShowChild(FContainer, [] { return new TFContainer; }, true);
}

void TFmain::TBAbrechnungClick()
{
    // Every data window is asked to close, the billing window too; one that refuses stays open.
    for (QWidget *child : MDIChildren()) {
        if (auto *form = qobject_cast<Form *>(child))
            form->Close();
    }
    ShowChild(Fabrechnung, [] { return new TFabrechnung; });
}

void TFmain::BerichtErstellen(bool given, int type, const QDate &from, const QDate &to, int details, int output)
{
    ProduceReport(this, given, type, from, to, details, output);
}

void TFmain::Kundenabrechung1Click()
{
    // given is false, so the report dialog asks for the period, details and output; rtKunde picks
    // the customer statement.
    BerichtErstellen(false, rtKunde, {}, {}, 0, 0);
}

void TFmain::Unternehmerabrechung1Click()
{
    BerichtErstellen(false, rtUnternehmer, {}, {}, 0, 0);
}

void TFmain::Statistiken1Click()
{
    BerichtErstellen(false, rtZEB, {}, {}, 0, 0);
}

void TFmain::Ortebearbeiten1Click()
{
    ShowChild(FZiele, [] { return new TFZiele; });
}

void TFmain::DBInformation1Click()
{
    if (!Data)
        return;
    // The engine's version of the open file; none without a database.
    const QString version = Data->DispoDB->Connected() ? Data->DispoDB->EngineVersion() : QString();
    // Panel 1 shows the database path, a space and the version; without a connection only the path
    // and the space.
    Status->setPanelText(1, Data->DBPfad + u' ' + version);
}

void TFmain::Optionen1Click()
{
    ShowChild(FOptionen, [] { return new TFOptionen; });
}

void TFmain::Info1Click()
{
    // Each click makes a new info window, owned by the frame.
    auto *info = new common::TFinfo(QStringLiteral("Kontira"), this);
    info->show();
}

void TFmain::InternetUpdate1Click()
{
    bool endProgram = false;
    {
        // The dialog lives in its own block, so it is gone before close() runs.
        TFupdate dialog(this);
        dialog.ShowModal();
        endProgram = dialog.EndProgram();
    }
    if (endProgram)
        close();
}

bool CreateForms()
{
    common::InitQtools(false);
    // The preview stays at 100 when the report is ready.
    common::setPreviewSettings({.initialZoom = 100, .fitWidthWhenComplete = false});

    // Shown and repainted at once, so the splash is visible while the data module opens the
    // database, before the message loop runs.
    common::Finfo = new common::TFinfo(QStringLiteral("Kontira"));
    common::Finfo->show();
    common::Finfo->repaint();

    Data = new TData;
    // No configured database: a line on standard error and false, before the main window exists.
    if (Data->Terminated()) {
        std::fprintf(stderr, "Kontira: keine Datenbank eingetragen ([db] main in %s)\n",
                     qUtf8Printable(platform::sys::settingsFile()));
        std::fflush(stderr);
        return false;
    }
    // The constructor stores the frame in Fmain, so the pointer is not kept here.
    new TFmain;
    Fmain->Container1Click();
    // Report production makes dialogs of its own; this one stays hidden.
    FBericht = new TFBericht(Fmain);
    // Deleting it clears the QPointer, so the delete in FreeForms does nothing afterwards.
    delete common::Finfo.data();
    Fmain->ShowMainWindow();
    return true;
}

void FreeForms()
{
    // The frame and its child windows go before the data module they show; a null QPointer makes a
    // delete do nothing.
    delete Fmain.data();
    delete Data.data();
    delete common::Finfo.data();
}

} // namespace kontira
