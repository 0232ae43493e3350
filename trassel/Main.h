#pragma once
// TFMain: Trassel's MDI frame with menus, window menu and status bar. Decides at start-up
// between editing mode and the read-only display, and reads the mail and export settings.

#include "platform/ui/mdi.h"
#include "platform/ui/statusbar.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>

namespace trassel {

class TFMain : public platform::ui::MdiFrame
{
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // Set once at creation.
    QString Empfaenger2File;
    QString EmpfaengerFile;
    QString BodyFile;
    QString ExportPath;
    bool EditorMode = false;
    bool ReportMode = false;

    QMenuBar *MainMenu1;
    QMenu *Datei1;
    QAction *Schliessen1;
    QAction *Beenden1;
    QMenu *Formulare1;
    QAction *Stammdaten1;
    QAction *Zeitplan1;
    QMenu *Berichte1;
    QAction *tagesbericht1;
    QAction *Wochenauswertung1;
    QAction *AnzahlZge1;
    QMenu *Fenster1;
    QAction *berlappend1;
    QAction *Nebeneinander1;
    QMenu *Hilfe1;
    QAction *Info1;
    platform::ui::StatusBar *StatusBar;

    void FormCreate();
    void Schliessen1Click();
    void Beenden1Click();
    void Stammdaten1Click();
    void Zeitplan1Click();
    void tagesbericht1Click();
    void Wochenauswertung1Click();
    void AnzahlZge1Click();
    void berlappend1Click();
    void Nebeneinander1Click();
    void Info1Click();

    // Shows the window as its creation decided: maximised, or 1024 by 768 centred.
    void ShowMainWindow();

    // The daily report item follows the timetable window: enabled while it is open.
    void setDayReportEnabled(bool enabled);
    // Shows a line in the status bar's second panel (the user at start, the timetable's refresh).
    void showStatus(const QString &text);

private:
    void buildForm();
    void createMenus();
    void createStatusBar();
    void wire();
    bool m_size1024 = false;
};

// The main window of the running program.
extern QPointer<TFMain> FMain;

} // namespace trassel
