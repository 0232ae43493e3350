#pragma once
// TFVerbrauch: the consumption records of one vehicle at a time (date, consumable, litres,
// operating hours, price per litre), with presets for new records and one price per litre set
// on many records at once.

#include "velmora/Verbrauchfenster.h"

#include <QList>
#include <QPointer>

class QGroupBox;
class QLabel;

namespace platform::ui {
class Button;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class PageControl;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace velmora {

class TFVerbrauch : public TVerbrauchFenster
{
    Q_OBJECT
public:
    explicit TFVerbrauch(QWidget *parent = nullptr);
    ~TFVerbrauch() override;

    // Datasets beside the shared ones
    platform::db::DataSource *TypSQL1 = nullptr;
    platform::db::Field *VerbrauchPreis = nullptr;
    platform::db::Field *VerbrauchGesamtpreis = nullptr;
    // The consumable ids in the order of the entries of vbox.
    QList<int> VerbrauchsIds;

    // Navigator, tool bar and presets
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::ToolBar *ToolBar1 = nullptr;
    platform::ui::ToolButton *ToolButton1 = nullptr; // "Datensatz hinzufügen"
    platform::ui::ToolButton *ToolButton2 = nullptr; // "Datensatz löschen"
    platform::ui::ToolButton *ToolButton3 = nullptr; // "Datensatz sichern"
    platform::ui::ToolButton *ToolButton4 = nullptr; // "Bericht Drucken"
    QGroupBox *Panel2 = nullptr; // " Preisvorgabe"
    platform::ui::Edit *vPreis = nullptr;
    platform::ui::CheckBox *tdatum = nullptr;
    // Pages
    platform::ui::PageControl *Control = nullptr;
    QWidget *TabSheet1 = nullptr; // "Übersicht"
    platform::ui::DBGrid *DBGrid2 = nullptr;
    QWidget *TabSheet2 = nullptr; // "Eingabe"
    QGroupBox *GroupBox2 = nullptr;
    platform::ui::DBEdit *EditDatum = nullptr;
    platform::ui::ToolButton *SpeedButton1 = nullptr;
    platform::ui::DBLookupComboBox *DBLookupComboBox1 = nullptr;
    platform::ui::DBEdit *EditMenge = nullptr;
    platform::ui::DBEdit *Editstd = nullptr;
    platform::ui::DBEdit *EditPreis = nullptr;
    platform::ui::DBGrid *DBGrid3 = nullptr;
    QWidget *TabSheet3 = nullptr; // "Preis eingeben"
    QGroupBox *GroupBox3 = nullptr;
    platform::ui::DateTimePicker *von = nullptr;
    platform::ui::DateTimePicker *bis = nullptr;
    platform::ui::ComboBox *vbox = nullptr;
    platform::ui::Edit *Preis = nullptr;
    platform::ui::Button *Button1 = nullptr; // "&Ausführung!"
    platform::ui::DBGrid *DBGrid4 = nullptr;

    void FormCreate();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void SpeedButton1Click();
    void Button1Click();
    void VerbrauchCalcFields(platform::db::DataSet &dataSet);

protected:
    void FormClose() override;

private:
    void createDataSets();
    QWidget *createToolBar();
    QWidget *createOverviewPage();
    QWidget *createInputPage();
    QWidget *createPricePage();
    platform::ui::DBGrid *createRecordGrid(QWidget *parent, const char *name, bool withPriceTitle);
    // The record grid below an entry group, filling the rest of the page.
    platform::ui::DBGrid *createEntryGrid(QWidget *page, QWidget *entry, const char *name);
    void wire();
};

// The consumption window while it exists.
extern QPointer<TFVerbrauch> FVerbrauch;

} // namespace velmora
