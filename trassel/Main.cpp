/*
 * Builds Trassel's MDI main window in code: a menu bar whose items are each wired to a click
 * handler, and a status bar with two panels. The constructor sets the global FMain before anything
 * else, so other code (the data module's open among it) can reach the window during start-up.
 * FormCreate then reads the command-line switches and the mail and export settings, and hides the
 * parts the display mode may not use. The handlers open child forms through ShowChild, print the
 * day report through the timetable window, and build and preview the monthly train count from a
 * period dialog.
 */
#include "trassel/Main.h"

#include "trassel/Stammdaten.h"
#include "trassel/Zeitraum.h"
#include "trassel/Zug.h"
#include "trassel/beAnzahlzuege.h"
#include "trassel/wochenauswertung.h"

#include "common/Info.h"
#include "common/Qtools.h"
#include "platform/sys/environment.h"
#include "platform/sys/formats.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QScreen>

#include <memory>

namespace trassel {

using namespace platform::ui::kit;
using platform::ui::guarded;

QPointer<TFMain> FMain;

TFMain::TFMain(QWidget *parent) : platform::ui::MdiFrame(parent)
{
    named(this, "FMain");
    FMain = this;
    buildForm();
    wire();
    // FormCreate runs last, after the menus exist and are wired, because it hides and retitles
    // them.
    guarded([this] { FormCreate(); });
}

TFMain::~TFMain() = default;

void TFMain::buildForm()
{
    setWindowTitle(QStringLiteral("Trassel"));
    resize(800, 600);
    mdiArea()->setBackground(palette().brush(QPalette::Dark));
    createMenus();
    createStatusBar();
}

void TFMain::createMenus()
{
    MainMenu1 = named(menuBar(), "MainMenu1");

    Datei1 = addMenu(MainMenu1, "Datei1", QStringLiteral("&Datei"));
    Schliessen1 = addItem(Datei1, "Schliessen1", QStringLiteral("&Schliessen"));
    addSeparator(Datei1, "N1");
    Beenden1 = addItem(Datei1, "Beenden1", QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));

    Formulare1 = addMenu(MainMenu1, "Formulare1", QStringLiteral("F&ormulare"));
    Stammdaten1 = addItem(Formulare1, "Stammdaten1", QStringLiteral("&Stammdaten"));
    Zeitplan1 = addItem(Formulare1, "Zeitplan1", QStringLiteral("&Zeitplan"), QKeySequence(Qt::CTRL | Qt::Key_Z));

    Berichte1 = addMenu(MainMenu1, "Berichte1", QStringLiteral("&Berichte"));
    tagesbericht1 = addItem(Berichte1, "tagesbericht1", QStringLiteral("&Tagesbericht"));
    // Starts disabled; only setDayReportEnabled switches it on.
    tagesbericht1->setEnabled(false);
    Wochenauswertung1 = addItem(Berichte1, "Wochenauswertung1", QStringLiteral("&Wochenauswertung"));
    addSeparator(Berichte1, "N2");
    AnzahlZge1 = addItem(Berichte1, "AnzahlZge1", QStringLiteral("monatliche &Anzahl Züge"));

    Fenster1 = addMenu(MainMenu1, "Fenster1", QStringLiteral("&Fenster"));
    berlappend1 = addItem(Fenster1, "berlappend1", QStringLiteral("Überlappend"));
    Nebeneinander1 = addItem(Fenster1, "Nebeneinander1", QStringLiteral("&Nebeneinander"));
    addSeparator(Fenster1, "N3");
    setWindowMenu(Fenster1);

    Hilfe1 = addMenu(MainMenu1, "Hilfe1", QStringLiteral("&Hilfe"));
    Info1 = addItem(Hilfe1, "Info1", QStringLiteral("&Info"));
}

void TFMain::createStatusBar()
{
    StatusBar = make<platform::ui::StatusBar>(this, "StatusBar");
    // Panel 0 holds fixed text; panel 1 is shared by the user name and showStatus.
    StatusBar->addPanel(125, QStringLiteral("ZEB Zugdaten"));
    StatusBar->addPanel(50);
    setStatusBar(StatusBar);
}

void TFMain::wire()
{
    on(Schliessen1, &QAction::triggered, this, &TFMain::Schliessen1Click);
    on(Beenden1, &QAction::triggered, this, &TFMain::Beenden1Click);
    on(Stammdaten1, &QAction::triggered, this, &TFMain::Stammdaten1Click);
    on(Zeitplan1, &QAction::triggered, this, &TFMain::Zeitplan1Click);
    on(tagesbericht1, &QAction::triggered, this, &TFMain::tagesbericht1Click);
    on(Wochenauswertung1, &QAction::triggered, this, &TFMain::Wochenauswertung1Click);
    on(AnzahlZge1, &QAction::triggered, this, &TFMain::AnzahlZge1Click);
    on(berlappend1, &QAction::triggered, this, &TFMain::berlappend1Click);
    on(Nebeneinander1, &QAction::triggered, this, &TFMain::Nebeneinander1Click);
    on(Info1, &QAction::triggered, this, &TFMain::Info1Click);
}

void TFMain::setDayReportEnabled(bool enabled)
{
    tagesbericht1->setEnabled(enabled);
}

void TFMain::showStatus(const QString &text)
{
    // Overwrites the user name that FormCreate put into the same panel.
    StatusBar->setPanelText(1, text);
}

void TFMain::FormCreate()
{
    EditorMode = false;
    // With /1024 the window is 1024 x 768 and ShowMainWindow later centres it; otherwise it is
    // maximized.
    m_size1024 = common::HasSwitch(QStringLiteral("/1024"));
    if (m_size1024) {
        setWindowState(Qt::WindowNoState);
        resize(1024, 768);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
    EditorMode = common::HasSwitch(QStringLiteral("/editor"));
    ReportMode = common::HasSwitch(QStringLiteral("/report"));

    StatusBar->setPanelText(1, common::CurrentUserName());

    const platform::sys::IniFile ini(platform::sys::settingsFile());
    EmpfaengerFile = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("Empfaenger"), QString());
    Empfaenger2File = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("Empfaenger2"), QString());
    BodyFile = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("Body"), QString());
    // Without an Export entry, the value of the temp environment variable is the export path.
    ExportPath = ini.ReadString(QStringLiteral("Pfade"), QStringLiteral("Export"), platform::sys::environmentValue(QStringLiteral("temp")));

    // Reports are visible only in editor or report mode; outside editor mode, master data is
    // hidden and the title marks display mode.
    Berichte1->menuAction()->setVisible(EditorMode || ReportMode);
    if (!EditorMode) {
        setWindowTitle(QStringLiteral("Trassel (Anzeigemodus)"));
        Stammdaten1->setVisible(false);
    }
}

void TFMain::ShowMainWindow()
{
    if (m_size1024) {
        platform::ui::centreOnScreen(this);
        showNormal();
    } else {
        showMaximized();
    }
}

void TFMain::Schliessen1Click()
{
    CloseActiveChild();
}

void TFMain::Beenden1Click()
{
    close();
}

void TFMain::Stammdaten1Click()
{
    ShowChild(FStammdaten, [] { return new TFStammdaten; });
}

void TFMain::Zeitplan1Click()
{
    ShowChild(fzug, [] { return new Tfzug; }, true);
}

void TFMain::tagesbericht1Click()
{
    // Without an open timetable window the click does nothing, even when the item is enabled.
    if (fzug)
        fzug->PrintDailyReport(true);
}

void TFMain::Wochenauswertung1Click()
{
    ShowChild(FWochenauswertung, [this] { return new TFWochenauswertung(this); });
}

void TFMain::AnzahlZge1Click()
{
    // Both dialog and report are owned by unique_ptr, so each return path deletes them.
    auto zeitraum = std::make_unique<Tfzeitraum>(this);
    if (zeitraum->ShowModal() != platform::ui::mrOk)
        return;
    auto bericht = std::make_unique<Tbanzahlzuege>(this);
    platform::db::Query *tabelle = bericht->Tabelle;
    tabelle->Close();
    tabelle->SQL().Clear();
    // The file's statement must end so that a condition starting with "and" can follow it; both
    // bounds are inclusive, and the order clause goes last.
    tabelle->SQL().LoadFromFile(common::SqlDir + QStringLiteral("anzahlzuege.sql"));
    tabelle->SQL().Add(platform::sys::Format(
        QStringLiteral("and aktiv and tagesdaten.Datum >= %s and tagesdaten.datum <= %s"),
        {common::DateToSqlLiteral(zeitraum->von->Text()), common::DateToSqlLiteral(zeitraum->bis->Text())}));
    tabelle->SQL().Add(QStringLiteral("ORDER BY Stamm_Terminal.Zug,stamm_terminal.terminal"));
    tabelle->Open();
    // An empty result gives a message and no preview.
    if (tabelle->IsEmpty()) {
        platform::ui::ShowMessage(QStringLiteral("Keine Daten vorhanden"));
        return;
    }
    bericht->DetailView = zeitraum->detail->Checked();
    bericht->Bericht->setReportTitle(zeitraum->Titel->Text());
    bericht->Bericht->Preview();
}

void TFMain::berlappend1Click()
{
    Cascade();
}

void TFMain::Nebeneinander1Click()
{
    TileVertical();
}

void TFMain::Info1Click()
{
    auto *info = new common::TFinfo(QStringLiteral("Trassel"), this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        info->move(screen->geometry().width() / 2, screen->geometry().height() / 2);
    // The start-up label and progress bar are hidden and the close button shown.
    info->lStart->setVisible(false);
    info->Progress->setVisible(false);
    info->closebt->setVisible(true);
    info->show();
}

} // namespace trassel
