#pragma once
// TFMain: Velmora's MDI frame with its menus, tool bar, window menu and status bar. Opens every
// data window, dialog and report of the program, and carries the VAT factor MwstFaktor.

#include "platform/ui/mdi.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QPointer>

namespace velmora {

class TFMain : public platform::ui::MdiFrame
{
    Q_OBJECT
public:
    explicit TFMain(QWidget *parent = nullptr);
    ~TFMain() override;

    // The VAT factor at a moment: 1.16 before 01.01.2007, 1.19 from that moment on.
    double MwstFaktor(const QDateTime &datum) const;

    // Components
    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *ToolButton1; // "Fahrzeuge"
    platform::ui::ToolButton *ToolButton2; // "Verbrauch"
    platform::ui::ToolButton *ToolButton3; // "Reparaturen"
    platform::ui::ToolButton *ToolButton5; // "Graphische Auswertung Verbrauch"
    platform::ui::ToolButton *ToolButton6; // "Berichte aufrufen" (drop-down)
    platform::ui::ToolButton *ToolButton8; // "Info zum Programm"
    platform::ui::StatusBar *Status;

    QMenuBar *MainMenu1;
    QMenu *Datei1;
    QAction *Schlieen1;
    QAction *Beenden1;
    QMenu *Formulare1;
    QAction *Fahrzeuge1;
    QAction *HerstellerVerbrauchsstoffe1;
    QAction *ErsatzteilKategorien1;
    QAction *Verbrauch1;
    QAction *Reparaturen1;
    QAction *Einzelteile1;
    QMenu *Auswertung1;
    QAction *GrafikVerbrauch1;
    QAction *BerichtVerbrauch1;
    QAction *BerichtReparaturen1;
    QAction *BerichtReparaturbersicht1;
    QAction *BerichtReparaturSummen1;
    QAction *EinzelteilenachKategorien2;
    QMenu *Fenster1;
    QAction *Nebeneinander1;
    QAction *bereinander1;
    QAction *berlappend1;
    QMenu *Hilfe1;
    QAction *Info1;
    QAction *DatenbankUpdate1;

    // The pop-up menu of the tool button "Berichte aufrufen".
    QMenu *Berichtmenu;
    QAction *Verbrauch2;
    QAction *Rechnungen1;
    QAction *ReparaturListe1;
    QAction *ReparaturSummen1;
    QAction *EinzelteilenachKategorien1;

    void FormCreate();
    void Schlieen1Click();
    void Beenden1Click();
    void Fahrzeuge1Click();
    void HerstellerVerbrauchsstoffe1Click();
    void ErsatzteilKategorien1Click();
    void Verbrauch1Click();
    void Reparaturen1Click();
    void Einzelteile1Click();
    void GrafikVerbrauch1Click();
    void BerichtVerbrauch1Click();
    void BerichtReparaturen1Click();
    void BerichtReparaturbersicht1Click();
    void BerichtReparaturSummen1Click();
    void EinzelteilenachKategorien1Click();
    void Nebeneinander1Click();
    void bereinander1Click();
    void berlappend1Click();
    void Info1Click();
    void DatenbankUpdate1Click();

private:
    void buildForm();
    void wire();
};

// The main window of the running program.
extern QPointer<TFMain> FMain;

// The program block: the application title, the preview's settings, the main window, the data module and the dialogs
// kept for the run, in this order. The main window is not shown yet.
void CreateForms();
// Frees what CreateForms made, the main window (with its children) first.
void FreeForms();

} // namespace velmora
