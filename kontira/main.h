#pragma once
// TFmain: Kontira's MDI frame with tool bar, menus and status bar, from which every data window,
// report and dialog is reached; and the program block that creates the forms of the run.

#include "platform/ui/mdi.h"

#include <QDate>
#include <QPointer>

class QAction;
class QMenu;

namespace platform::ui {
class StatusBar;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace kontira {

class TFmain : public platform::ui::MdiFrame
{
    Q_OBJECT
public:
    explicit TFmain(QWidget *parent = nullptr);
    ~TFmain() override;

    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *TBAdressen;
    platform::ui::ToolButton *TBCtr;
    platform::ui::ToolButton *TBAbrechnung;
    platform::ui::ToolButton *TBDrucken;
    QMenu *BerichtMenu;
    QAction *Kunden1;
    QAction *Unternehmer1;
    QAction *GewinnFERK1;

    QMenuBar *MainMenu1;
    QMenu *Datei1;
    QAction *Beenden1;
    QMenu *Bearbeiten1;
    QAction *Adressen1;
    QAction *Container1;
    QMenu *Berichte1;
    QAction *Kundenabrechung1;
    QAction *Unternehmerabrechung1;
    QAction *Statistiken1;
    QMenu *Abrechung1;
    QAction *Erstellen1;
    QMenu *Extras1;
    QAction *Ortebearbeiten1;
    QAction *DBInformation1;
    QAction *Optionen1;
    QMenu *Hilfe1;
    QAction *Info1;
    QAction *InternetUpdate1;

    platform::ui::StatusBar *Status;

    void FormCreate();
    void Beenden1Click();
    void Adressen1Click();
    void Container1Click();
    void TBAbrechnungClick();
    void Kundenabrechung1Click();
    void Unternehmerabrechung1Click();
    void Statistiken1Click();
    void Ortebearbeiten1Click();
    void DBInformation1Click();
    void Optionen1Click();
    void Info1Click();
    void InternetUpdate1Click();

    // Report production: the report dialog asks for period, type, output, details and title,
    // unless the caller gives them (given true: only the title is looked up); then the report is
    // previewed or printed. type 0 customer statement, 1 contractor statement, 2 profit report;
    // details 0 "Standard", 1 "Erweitert"; output 0 "Vorschau", 1 "Ausdruck".
    void BerichtErstellen(bool given, int type, const QDate &from, const QDate &to, int details, int output);

    // Shows the window as its creation decided: maximised, or 800 by 600 centred.
    void ShowMainWindow();

private:
    bool m_size800 = false;
};

// The main window of the run.
extern QPointer<TFmain> Fmain;

// The program block: splash, data module, main window, job window; the splash closes before the
// message loop. False when no database is configured: the program ends with exit code 1 and a line
// on standard error, before any window but the splash.
bool CreateForms();
// Frees what CreateForms made.
void FreeForms();

} // namespace kontira
