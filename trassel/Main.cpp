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
#include "platform/ui/messages.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QScreen>

#include <memory>

namespace trassel {

using platform::ui::guarded;

QPointer<TFMain> FMain;

TFMain::TFMain(QWidget *parent) : platform::ui::MdiFrame(parent)
{
    setObjectName(QStringLiteral("FMain"));
    FMain = this;
    buildForm();
    wire();
    guarded([this] { FormCreate(); });
}

TFMain::~TFMain() = default;

void TFMain::buildForm()
{
    setWindowTitle(QStringLiteral("Trassel"));
    resize(800, 600);
    mdiArea()->setBackground(palette().brush(QPalette::Dark));

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = MainMenu1->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [](QMenu *m, const char *name, const QString &caption, const QKeySequence &shortcut = {}) {
        QAction *a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        return a;
    };

    Datei1 = menu("Datei1", QStringLiteral("&Datei"));
    Schliessen1 = item(Datei1, "Schliessen1", QStringLiteral("&Schliessen"));
    Datei1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Beenden1 = item(Datei1, "Beenden1", QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));

    Formulare1 = menu("Formulare1", QStringLiteral("F&ormulare"));
    Stammdaten1 = item(Formulare1, "Stammdaten1", QStringLiteral("&Stammdaten"));
    Zeitplan1 = item(Formulare1, "Zeitplan1", QStringLiteral("&Zeitplan"), QKeySequence(Qt::CTRL | Qt::Key_Z));

    Berichte1 = menu("Berichte1", QStringLiteral("&Berichte"));
    tagesbericht1 = item(Berichte1, "tagesbericht1", QStringLiteral("&Tagesbericht"));
    tagesbericht1->setEnabled(false);
    Wochenauswertung1 = item(Berichte1, "Wochenauswertung1", QStringLiteral("&Wochenauswertung"));
    Berichte1->addSeparator()->setObjectName(QStringLiteral("N2"));
    AnzahlZge1 = item(Berichte1, "AnzahlZge1", QStringLiteral("monatliche &Anzahl Züge"));

    Fenster1 = menu("Fenster1", QStringLiteral("&Fenster"));
    berlappend1 = item(Fenster1, "berlappend1", QStringLiteral("Überlappend"));
    Nebeneinander1 = item(Fenster1, "Nebeneinander1", QStringLiteral("&Nebeneinander"));
    Fenster1->addSeparator()->setObjectName(QStringLiteral("N3"));
    setWindowMenu(Fenster1);

    Hilfe1 = menu("Hilfe1", QStringLiteral("&Hilfe"));
    Info1 = item(Hilfe1, "Info1", QStringLiteral("&Info"));

    StatusBar = new platform::ui::StatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->addPanel(125, QStringLiteral("ZEB Zugdaten"));
    StatusBar->addPanel(50);
    setStatusBar(StatusBar);
}

void TFMain::wire()
{
    auto on = [this](QAction *action, void (TFMain::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(Schliessen1, &TFMain::Schliessen1Click);
    on(Beenden1, &TFMain::Beenden1Click);
    on(Stammdaten1, &TFMain::Stammdaten1Click);
    on(Zeitplan1, &TFMain::Zeitplan1Click);
    on(tagesbericht1, &TFMain::tagesbericht1Click);
    on(Wochenauswertung1, &TFMain::Wochenauswertung1Click);
    on(AnzahlZge1, &TFMain::AnzahlZge1Click);
    on(berlappend1, &TFMain::berlappend1Click);
    on(Nebeneinander1, &TFMain::Nebeneinander1Click);
    on(Info1, &TFMain::Info1Click);
}

void TFMain::FormCreate()
{
    EditorMode = false;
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
    ExportPath = ini.ReadString(QStringLiteral("Pfade"), QStringLiteral("Export"), platform::sys::environmentValue(QStringLiteral("temp")));

    Berichte1->menuAction()->setVisible(EditorMode || ReportMode);
    if (!EditorMode) {
        setWindowTitle(QStringLiteral("Trassel (Anzeigemodus)"));
        Stammdaten1->setVisible(false);
    }
}

void TFMain::ShowMainWindow()
{
    if (m_size1024) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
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
    if (fzug)
        fzug->PrintDailyReport(true);
}

void TFMain::Wochenauswertung1Click()
{
    ShowChild(FWochenauswertung, [this] { return new TFWochenauswertung(this); });
}

void TFMain::AnzahlZge1Click()
{
    auto zeitraum = std::make_unique<Tfzeitraum>(this);
    if (zeitraum->ShowModal() != platform::ui::mrOk)
        return;
    auto bericht = std::make_unique<Tbanzahlzuege>(this);
    platform::db::Query *tabelle = bericht->Tabelle;
    tabelle->Close();
    tabelle->SQL().Clear();
    tabelle->SQL().LoadFromFile(common::SqlDir + QStringLiteral("anzahlzuege.sql"));
    tabelle->SQL().Add(platform::sys::Format(
        QStringLiteral("and aktiv and tagesdaten.Datum >= %s and tagesdaten.datum <= %s"),
        {common::DateToSqlLiteral(zeitraum->von->Text()), common::DateToSqlLiteral(zeitraum->bis->Text())}));
    tabelle->SQL().Add(QStringLiteral("ORDER BY Stamm_Terminal.Zug,stamm_terminal.terminal"));
    tabelle->Open();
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
    info->lStart->setVisible(false);
    info->Progress->setVisible(false);
    info->closebt->setVisible(true);
    info->show();
}

} // namespace trassel
