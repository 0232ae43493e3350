#pragma once
// TFreparatur: the repair invoices of one vehicle with their parts; the net amount follows the
// parts, the gross amount the VAT factor of the invoice date; an invoice can move to another
// vehicle.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/mdi.h"

#include <QPointer>

class QAction;
class QGroupBox;
class QMenu;

namespace platform::ui {
class CheckBox;
class DBEdit;
class DBGrid;
class DBMemo;
class DBNavigator;
class DBText;
class PageControl;
class StatusBar;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace velmora {

class TFreparatur : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFreparatur(QWidget *parent = nullptr);
    ~TFreparatur() override;

    // Datasets
    platform::db::Table *Fahrzeug = nullptr;
    platform::db::DataSource *Fahrzeug1 = nullptr;
    platform::db::Table *Reparatur = nullptr;
    platform::db::DataSource *Reparatur1 = nullptr;
    platform::db::Table *Ersatzteil = nullptr;
    platform::db::DataSource *Ersatzteil1 = nullptr;
    platform::db::Table *TKategorie = nullptr;
    platform::db::Query *Summe = nullptr;
    platform::db::Field *ReparaturId = nullptr;
    platform::db::Field *ReparaturFid = nullptr;
    platform::db::Field *ReparaturDatum = nullptr;
    platform::db::Field *ReparaturBetrag = nullptr;
    platform::db::Field *Reparaturbrutto = nullptr;
    platform::db::Field *ErsatzteilRid = nullptr;
    platform::db::Field *ErsatzteilErsatzteil = nullptr;
    platform::db::Field *ErsatzteilTyp = nullptr;
    platform::db::Field *TKategorieNr = nullptr;
    platform::db::Field *TKategorieReihe = nullptr;

    // Top panel
    QWidget *Panel1 = nullptr;
    platform::ui::ToolButton *SpeedButton1 = nullptr; // "Fahrzeug wählen"
    platform::ui::DBNavigator *DBNavigator2 = nullptr;
    platform::ui::DBText *DBText1 = nullptr;
    platform::ui::CheckBox *aktivbox = nullptr;
    // Pages
    platform::ui::PageControl *Control = nullptr;
    QWidget *TabSheet1 = nullptr; // "Fahrzeug"
    platform::ui::DBGrid *DBGrid1 = nullptr;
    QWidget *TabSheet2 = nullptr; // "Übersicht"
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::DBGrid *DBGrid2 = nullptr;
    platform::ui::StatusBar *StatusBar1 = nullptr;
    QWidget *TabSheet3 = nullptr; // "Eingabe"
    platform::ui::ToolBar *ToolBar1 = nullptr;
    platform::ui::ToolButton *ToolButton2 = nullptr; // "Drucken"
    platform::ui::ToolButton *ToolButton1 = nullptr; // "Verschieben"
    platform::ui::DBNavigator *DBNavigator3 = nullptr;
    QGroupBox *GroupBox1 = nullptr; // "Reparatur eingeben"
    platform::ui::DBEdit *DBEdit1 = nullptr; // Datum
    platform::ui::DBEdit *DBEdit2 = nullptr; // Firma
    platform::ui::DBEdit *DBEdit3 = nullptr; // Rec-Nr
    platform::ui::DBEdit *DBEdit4 = nullptr; // Kurztitel
    platform::ui::DBEdit *DBEdit5 = nullptr; // Betrag
    platform::ui::DBText *DBText2 = nullptr; // brutto
    QGroupBox *GroupBox2 = nullptr;          // "Beschreibung"
    platform::ui::DBMemo *DBMemo1 = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "Einzelteile"
    platform::ui::ToolButton *SpeedButton2 = nullptr; // "Einzelteile hinzufügen / bearbeiten"
    platform::ui::ToolButton *SpeedButton3 = nullptr; // "Einzelteil löschen"
    platform::ui::DBGrid *TabelleEinzelteile = nullptr;
    // Print menu
    QMenu *Berichtmenu = nullptr;
    QAction *aktuelleRechnung1 = nullptr;
    QAction *Rechnungen1 = nullptr;
    QAction *ReparaturListe1 = nullptr;

    void FormCreate();
    void aktivboxClick();
    void SpeedButton1Click();
    void DBGrid1CellClick();
    void ControlChange();
    void ReparaturCalcFields(platform::db::DataSet &dataSet);
    void ReparaturBeforeDelete(platform::db::DataSet &dataSet);
    void SpeedButton2Click();
    void TabelleEinzelteileDblClick();
    void SpeedButton3Click();
    void ToolButton1Click();
    void aktuelleRechnung1Click();
    void Rechnungen1Click();
    void ReparaturListe1Click();

    // Sets the invoice's net amount to the sum of its parts and posts the invoice.
    void BetragNeuBerechnen();
    // Shows the parts dialog on the current invoice, first with a new part if asked.
    void EinzelteileBearbeiten(bool neu);
    // There is an invoice to work on (a new one being typed counts).
    bool HasInvoice() const;

protected:
    void FormClose() override;

private:
    void createDataSets();
    QWidget *createTopPanel();
    QWidget *createVehiclePage();
    QWidget *createOverviewPage();
    QWidget *createInputPage();
    void wire();
};

// The repair window while it exists.
extern QPointer<TFreparatur> Freparatur;

} // namespace velmora
