/*
 * Runs the program's main frame. It builds the menus, tool bar and status bar, sends each menu
 * item, report-menu item and tool button to a handler, and opens the child windows, dialogs and
 * reports behind them. Child windows live in global QPointers that are handed to ShowChild or
 * CreateChild together with a factory. The consumption report is put together here from the shared
 * filter dialog's settings, while the other reports are left to their own functions. CreateForms
 * builds the frame, the data module and the filter dialogs at start-up, and FreeForms deletes them
 * at the end.
 */
#include "velmora/main.h"

#include "velmora/BEteilkat.h"
#include "velmora/BReparatur.h"
#include "velmora/BReparaturListe.h"
#include "velmora/BReparatursumme.h"
#include "velmora/BVerbrauch.h"
#include "velmora/BVerbrauchdurchschnitt.h"
#include "velmora/BVerbrauchmon.h"
#include "velmora/Daten.h"
#include "velmora/Einzelteile.h"
#include "velmora/Fahrzeug.h"
#include "velmora/FilterREP.h"
#include "velmora/FilterREP2.h"
#include "velmora/FilterVB.h"
#include "velmora/Info.h"
#include "velmora/Kategorien.h"
#include "velmora/Reparaturen1.h"
#include "velmora/Typen.h"
#include "velmora/Update.h"
#include "velmora/Verbrauch1.h"
#include "velmora/Verbrauchgraph.h"

#include "common/Report.h"
#include "common/ReportForm.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"

#include <QMenuBar>
#include <QStyle>

#include <utility>

namespace velmora {

using namespace platform::ui;

// Set by TFMain's own constructor; CreateForms does not keep the pointer that new returns.
QPointer<TFMain> FMain;

namespace {
// Every report form made during the run; they stay until the program ends.
QList<QPointer<QWidget>> reportForms;
} // namespace

TFMain::TFMain(QWidget *parent) : MdiFrame(parent)
{
    named(this, "FMain");
    // Assigned before the menus are built and before FormCreate runs, so any code reached from
    // those steps already finds the frame in FMain.
    FMain = this;
    buildForm();
    wire();
    platform::ui::guarded([this] { FormCreate(); });
}

TFMain::~TFMain() = default;

void TFMain::buildForm()
{
    setWindowTitle(QStringLiteral("ZEB Velmora"));
    resize(1024, 768);
    mdiArea()->setBackground(palette().brush(QPalette::Dark));

    MainMenu1 = named(menuBar(), "MainMenu1");

    Datei1 = addMenu(MainMenu1, "Datei1", QStringLiteral("&Datei"));
    Schlieen1 = addItem(Datei1, "Schlieen1", QStringLiteral("&Schließen"));
    addSeparator(Datei1, "N1");
    Beenden1 = addItem(Datei1, "Beenden1", QStringLiteral("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4));

    Formulare1 = addMenu(MainMenu1, "Formulare1", QStringLiteral("&Formulare"));
    Fahrzeuge1 = addItem(Formulare1, "Fahrzeuge1", QStringLiteral("&Fahrzeuge"), QKeySequence(Qt::CTRL | Qt::Key_F));
    HerstellerVerbrauchsstoffe1 = addItem(Formulare1, "HerstellerVerbrauchsstoffe1",
                                          QStringLiteral("&Hersteller / Verbrauchsstoffe"));
    ErsatzteilKategorien1 = addItem(Formulare1, "ErsatzteilKategorien1", QStringLiteral("Ersatzteil-&Kategorien"));
    addSeparator(Formulare1, "N2");
    Verbrauch1 = addItem(Formulare1, "Verbrauch1", QStringLiteral("&Verbrauch"), QKeySequence(Qt::CTRL | Qt::Key_V));
    Reparaturen1 = addItem(Formulare1, "Reparaturen1", QStringLiteral("&Reparaturen"), QKeySequence(Qt::CTRL | Qt::Key_R));
    Einzelteile1 = addItem(Formulare1, "Einzelteile1", QStringLiteral("&Einzelteile"), QKeySequence(Qt::CTRL | Qt::Key_E));

    Auswertung1 = addMenu(MainMenu1, "Auswertung1", QStringLiteral("&Auswertung"));
    GrafikVerbrauch1 = addItem(Auswertung1, "GrafikVerbrauch1", QStringLiteral("&Grafik Verbrauch"));
    BerichtVerbrauch1 = addItem(Auswertung1, "BerichtVerbrauch1", QStringLiteral("Bericht Verbrauch"));
    addSeparator(Auswertung1, "N3");
    BerichtReparaturen1 = addItem(Auswertung1, "BerichtReparaturen1", QStringLiteral("Bericht Reparaturen"));
    BerichtReparaturbersicht1 = addItem(Auswertung1, "BerichtReparaturbersicht1",
                                        QStringLiteral("Bericht Reparaturübersicht"));
    BerichtReparaturSummen1 = addItem(Auswertung1, "BerichtReparaturSummen1", QStringLiteral("Bericht Reparatur-Summen"));
    EinzelteilenachKategorien2 = addItem(Auswertung1, "EinzelteilenachKategorien2",
                                         QStringLiteral("Bericht Einzelteile (kategorisiert)"));

    Fenster1 = addMenu(MainMenu1, "Fenster1", QStringLiteral("&Fenster"));
    Nebeneinander1 = addItem(Fenster1, "Nebeneinander1", QStringLiteral("&Nebeneinander"));
    bereinander1 = addItem(Fenster1, "bereinander1", QStringLiteral("Über&einander"));
    berlappend1 = addItem(Fenster1, "berlappend1", QStringLiteral("Ü&berlappend"));
    setWindowMenu(Fenster1);

    Hilfe1 = addMenu(MainMenu1, "Hilfe1", QStringLiteral("&Hilfe"));
    Info1 = addItem(Hilfe1, "Info1", QStringLiteral("In&fo..."));
    DatenbankUpdate1 = addItem(Hilfe1, "DatenbankUpdate1", QStringLiteral("&Datenbank-Update"));
    // Nothing in the program enables it.
    DatenbankUpdate1->setEnabled(false);

    // Not on the menu bar. It becomes ToolButton6's menu below, and its items repeat reports from
    // the Auswertung menu.
    Berichtmenu = make<QMenu>(this, "Berichtmenu");
    Verbrauch2 = addItem(Berichtmenu, "Verbrauch2", QStringLiteral("&Verbrauch"));
    Rechnungen1 = addItem(Berichtmenu, "Rechnungen1", QStringLiteral("&Reparaturen"));
    ReparaturListe1 = addItem(Berichtmenu, "ReparaturListe1", QStringLiteral("Reparatur-&Liste"));
    ReparaturSummen1 = addItem(Berichtmenu, "ReparaturSummen1", QStringLiteral("&Reparatur-Summen"));
    addSeparator(Berichtmenu, "N4");
    EinzelteilenachKategorien1 = addItem(Berichtmenu, "EinzelteilenachKategorien1",
                                         QStringLiteral("Einzelteile nach Kategorien"));

    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(false);
    ToolBar1->setFlat(true);
    ToolBar1->setMovable(false);
    // Icons come from the current style's standard pixmaps.
    const auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("Fahrzeuge"),
                                      QStringLiteral("Fahrzeuge"), icon(QStyle::SP_FileDialogListView));
    ToolButton2 = ToolBar1->addButton(QStringLiteral("ToolButton2"), QStringLiteral("Verbrauch"),
                                      QStringLiteral("Verbrauch"), icon(QStyle::SP_DriveHDIcon));
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("Reparaturen"),
                                      QStringLiteral("Reparaturen"), icon(QStyle::SP_BrowserReload));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton4"));
    ToolButton5 = ToolBar1->addButton(QStringLiteral("ToolButton5"), QStringLiteral("Graphische Auswertung Verbrauch"),
                                      QStringLiteral("Graphische Auswertung Verbrauch"),
                                      icon(QStyle::SP_FileDialogContentsView));
    // Its own click is wired to the consumption report, and Berichtmenu is passed as its menu.
    ToolButton6 = ToolBar1->addDropdownButton(QStringLiteral("ToolButton6"), QStringLiteral("Berichte aufrufen"),
                                              Berichtmenu, QStringLiteral("Berichte aufrufen"),
                                              icon(QStyle::SP_FileIcon));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton7"));
    ToolButton8 = ToolBar1->addButton(QStringLiteral("ToolButton8"), QStringLiteral("Info zum Programm"),
                                      QStringLiteral("Info zum Programm"), icon(QStyle::SP_MessageBoxInformation));
    addToolBar(ToolBar1);

    Status = make<StatusBar>(this, "Status");
    Status->addPanel(200, QStringLiteral("ZEB Fuhrpark"));
    Status->addPanel(50);
    setStatusBar(Status);
}

void TFMain::wire()
{
    // Menu items, report-menu items and tool buttons share handlers, so each window or report
    // opens the same way from every place.
    on(Schlieen1, &QAction::triggered, this, &TFMain::Schlieen1Click);
    on(Beenden1, &QAction::triggered, this, &TFMain::Beenden1Click);
    on(Fahrzeuge1, &QAction::triggered, this, &TFMain::Fahrzeuge1Click);
    on(HerstellerVerbrauchsstoffe1, &QAction::triggered, this, &TFMain::HerstellerVerbrauchsstoffe1Click);
    on(ErsatzteilKategorien1, &QAction::triggered, this, &TFMain::ErsatzteilKategorien1Click);
    on(Verbrauch1, &QAction::triggered, this, &TFMain::Verbrauch1Click);
    on(Reparaturen1, &QAction::triggered, this, &TFMain::Reparaturen1Click);
    on(Einzelteile1, &QAction::triggered, this, &TFMain::Einzelteile1Click);
    on(GrafikVerbrauch1, &QAction::triggered, this, &TFMain::GrafikVerbrauch1Click);
    on(BerichtVerbrauch1, &QAction::triggered, this, &TFMain::BerichtVerbrauch1Click);
    on(BerichtReparaturen1, &QAction::triggered, this, &TFMain::BerichtReparaturen1Click);
    on(BerichtReparaturbersicht1, &QAction::triggered, this, &TFMain::BerichtReparaturbersicht1Click);
    on(BerichtReparaturSummen1, &QAction::triggered, this, &TFMain::BerichtReparaturSummen1Click);
    // The Auswertung item and the report-menu item both reach EinzelteilenachKategorien1Click.
    on(EinzelteilenachKategorien2, &QAction::triggered, this, &TFMain::EinzelteilenachKategorien1Click);
    on(Nebeneinander1, &QAction::triggered, this, &TFMain::Nebeneinander1Click);
    on(bereinander1, &QAction::triggered, this, &TFMain::bereinander1Click);
    on(berlappend1, &QAction::triggered, this, &TFMain::berlappend1Click);
    on(Info1, &QAction::triggered, this, &TFMain::Info1Click);
    on(DatenbankUpdate1, &QAction::triggered, this, &TFMain::DatenbankUpdate1Click);

    on(Verbrauch2, &QAction::triggered, this, &TFMain::BerichtVerbrauch1Click);
    on(Rechnungen1, &QAction::triggered, this, &TFMain::BerichtReparaturen1Click);
    on(ReparaturListe1, &QAction::triggered, this, &TFMain::BerichtReparaturbersicht1Click);
    on(ReparaturSummen1, &QAction::triggered, this, &TFMain::BerichtReparaturSummen1Click);
    on(EinzelteilenachKategorien1, &QAction::triggered, this, &TFMain::EinzelteilenachKategorien1Click);

    on(ToolButton1, &ToolButton::OnClick, this, &TFMain::Fahrzeuge1Click);
    on(ToolButton2, &ToolButton::OnClick, this, &TFMain::Verbrauch1Click);
    on(ToolButton3, &ToolButton::OnClick, this, &TFMain::Reparaturen1Click);
    on(ToolButton5, &ToolButton::OnClick, this, &TFMain::GrafikVerbrauch1Click);
    // The drop-down button's own click goes straight to the consumption report.
    on(ToolButton6, &ToolButton::OnClick, this, &TFMain::BerichtVerbrauch1Click);
    on(ToolButton8, &ToolButton::OnClick, this, &TFMain::Info1Click);
}

double TFMain::MwstFaktor(const QDateTime &datum) const
{
    // Passes the date on unchanged to MwstFaktorAm.
    return MwstFaktorAm(datum);
}

void TFMain::FormCreate()
{
}

void TFMain::Schlieen1Click()
{
    CloseActiveChild();
}

void TFMain::Beenden1Click()
{
    // Closing the frame runs every child's closing steps, so no pending edit is lost; a child
    // whose post fails stays open with its message.
    close();
}

void TFMain::Fahrzeuge1Click()
{
    ShowChild(FFahrzeug, [] { return new TFFahrzeug; });
}

void TFMain::HerstellerVerbrauchsstoffe1Click()
{
    ShowChild(FTypen, [] { return new TFTypen; });
}

void TFMain::ErsatzteilKategorien1Click()
{
    // A modal dialog on the stack, made on each call and destroyed when this method returns.
    TFkategorie dialog;
    dialog.ShowModal();
}

void TFMain::Verbrauch1Click()
{
    ShowChild(FVerbrauch, [] { return new TFVerbrauch; }, true);
}

void TFMain::Reparaturen1Click()
{
    ShowChild(Freparatur, [] { return new TFreparatur; }, true);
}

void TFMain::Einzelteile1Click()
{
    // An open parts window is left where it is.
    CreateChild(Feinzelteile, [] { return new TFeinzelteile; }, true);
}

void TFMain::GrafikVerbrauch1Click()
{
    ShowChild(FVerbrauchgraph, [] { return new TFVerbrauchgraph; });
}

void TFMain::BerichtVerbrauch1Click()
{
    // The filter dialog made in CreateForms; if it does not exist, nothing happens.
    TFFilterVB *dialog = FFilterVB;
    if (!dialog)
        return;
    // The title is set before each showing and is read back below as the report's title.
    dialog->Titel->setText(QStringLiteral("Bericht: Fahrzeugverbrauch"));
    // Any result other than OK leaves without making a report.
    if (dialog->ShowModal() != mrOk)
        return;

    // Each table filter is switched on, an empty text filtering nothing out.
    const auto filter = [](platform::db::DataSet *table, const QString &text) {
        table->SetFilter(text);
        table->SetFiltered(true);
    };
    platform::report::Report *bericht = nullptr;
    // Btyp picks the report: 0 is the consumption report, 1 the monthly one, and 2 the one whose
    // kfz line shows the vehicle name.
    switch (dialog->Btyp->ItemIndex()) {
    case 0: {
        // A new report form on each run. It is kept both in the global and in reportForms, so
        // earlier forms stay alive until FreeForms.
        auto *form = new TBe_Verbrauch(nullptr);
        Be_Verbrauch = form;
        reportForms.append(form);
        // Consumption rows and vehicles are filtered separately, in their own tables.
        filter(form->DetailTable, dialog->VerbrauchFilter);
        filter(form->MasterTable, dialog->FahrzeugFilter);
        form->Zeitraum->setCaption(dialog->ZeitraumText);
        if (dialog->Bein->Checked())
            form->group->setEnabled(false);
        bericht = form->Bericht;
        break;
    }
    case 1: {
        auto *form = new TBe_Verbrauchmon(nullptr);
        Be_Verbrauchmon = form;
        reportForms.append(form);
        filter(form->DetailTable, dialog->VerbrauchFilter);
        filter(form->MasterTable, dialog->FahrzeugFilter);
        form->Zeitraum->setCaption(dialog->ZeitraumText);
        bericht = form->Bericht;
        break;
    }
    case 2: {
        auto *form = new TBe_VerbrauchDS(nullptr);
        Be_VerbrauchDS = form;
        reportForms.append(form);
        // This report filters one table, so both filters are joined. Example: with VerbrauchFilter
        // "A" and FahrzeugFilter "id = 3", the table gets "A and fid = 3".
        filter(form->DetailTable, dialog->VerbrauchFilter + QStringLiteral(" and f") + dialog->FahrzeugFilter);
        form->Zeitraum->setCaption(dialog->ZeitraumText);
        form->kfz->setCaption(dialog->FahrzeugName);
        bericht = form->Bericht;
        break;
    }
    default:
        // No form is created for any other index, so nothing is added to reportForms.
        return;
    }
    // Titel is read back here, so the text shown in the dialog heads the report.
    bericht->setReportTitle(dialog->Titel->Text());
    // The first Ziel entry passes false; every other entry passes true.
    common::PreviewOrPrint(bericht, dialog->Ziel->ItemIndex() != 0);
}

void TFMain::BerichtReparaturen1Click()
{
    // The repair reports are put together in their own functions, which are given this frame.
    BerichtReparaturen(this);
}

void TFMain::BerichtReparaturbersicht1Click()
{
    BerichtReparaturListe(this);
}

void TFMain::BerichtReparaturSummen1Click()
{
    BerichtReparaturSummen(this);
}

void TFMain::EinzelteilenachKategorien1Click()
{
    EinzelteileNachKategorien(this);
}

void TFMain::Nebeneinander1Click()
{
    // The horizontal tile mode stacks the children, each the full width.
    TileHorizontal();
}

void TFMain::bereinander1Click()
{
    // The vertical tile mode sets them side by side.
    TileVertical();
}

void TFMain::berlappend1Click()
{
    Cascade();
}

void TFMain::Info1Click()
{
    // Modal on the stack and destroyed on return.
    TfInfobox box(this);
    box.ShowModal();
}

void TFMain::DatenbankUpdate1Click()
{
    // A new dialog on each call; Fupdate keeps the latest one so that FreeForms can delete it.
    // buildForm disables the menu item, so the menu does not reach this handler.
    Fupdate = new TFupdate;
    Fupdate->ShowModal();
}

void CreateForms()
{
    platform::ui::setApplicationTitle(QStringLiteral("Velmora ZEB"));
    // Report previews open at 150 percent and fit the page width once the report is complete.
    common::setPreviewSettings({.initialZoom = 150, .fitWidthWhenComplete = true});
    // The frame comes first because its constructor sets FMain, which the last step below hands
    // on.
    new TFMain;
    Data = new TData;
    FFilterVB = new TFFilterVB;
    FFilterREP2 = new TFFilterREP2;
    FFilterREP = new TFFilterREP;
    // A table that cannot be opened shows its error; start-up goes on.
    platform::ui::guarded([] { Tbereparatursumme::Create(FMain); });
}

void FreeForms()
{
    // The frame goes first, so whatever it owns is destroyed while Data still exists.
    delete FMain.data();
    delete FFilterREP.data();
    delete FFilterREP2.data();
    // Deleting the null data() of a QPointer does nothing, so forms that were never made, such as
    // Fupdate, are skipped.
    delete Fupdate.data();
    // std::exchange empties reportForms before the loop, and forms already destroyed elsewhere
    // come out as null.
    for (const QPointer<QWidget> &form : std::exchange(reportForms, {}))
        delete form.data();
    delete FFilterVB.data();
    // Deleted last, after every form that may use its tables.
    delete Data.data();
}

} // namespace velmora
