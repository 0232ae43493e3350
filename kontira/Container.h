#pragma once
// TFContainer: the container jobs window. One job at a time on the page "Details", all jobs in a
// grid on the page "Übersicht"; places chosen from the places list fill the net amounts from the
// price lists of customer and contractor.

#include "platform/ui/mdi.h"

#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace platform::ui {
class Button;
class ComboBox;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBNavigator;
class DBText;
class PageControl;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace kontira {

class TFContainer : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFContainer(QWidget *parent = nullptr);
    ~TFContainer() override;

    platform::ui::ToolBar *ToolBar1;
    platform::ui::DBNavigator *DBNavigator2;
    platform::ui::ToolButton *tbinsert;
    platform::ui::ToolButton *tbdelete;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::ComboBox *Modus;

    QMenu *Container2; // "&Container", merged into the main window's menu bar
    QAction *Anlegen1;
    QAction *Speichern1;
    QAction *Loeschen1;
    QAction *DropDownaktualisieren1;

    platform::ui::PageControl *PageControl1;
    QWidget *Eingabe;
    QWidget *Uebersicht;
    QLabel *Hinweis;

    platform::ui::DBEdit *edDatum;
    platform::ui::DBEdit *edPosnr;
    platform::ui::DBLookupComboBox *edKundeName;
    platform::ui::DBLookupComboBox *edUNname;
    // Option fields: an editable drop-down over the option list; its line edit carries the
    // edit's name (edFuss, edcontainer, edaufnahme, edaktion, edRueckgabe).
    platform::ui::DBComboBox *edFuss1;
    platform::ui::DBComboBox *edCtrtyp1;
    platform::ui::DBComboBox *edAufnahme1;
    platform::ui::DBComboBox *edAktion1;
    platform::ui::DBComboBox *edRueckgabe1;
    platform::ui::ToolButton *SpeedButton1;
    platform::ui::ToolButton *SpeedButton2;
    platform::ui::ToolButton *SpeedButton3;
    platform::ui::ToolButton *SpeedButton4;
    platform::ui::ToolButton *SpeedButton5;
    platform::ui::DBEdit *edCtrNr;
    platform::ui::DBMemo *edAdresse;
    platform::ui::Button *Ort1;
    platform::ui::DBEdit *edGewicht;
    platform::ui::DBEdit *edProdukt;
    platform::ui::DBMemo *edBestimmungsort;
    platform::ui::Button *Ort2;
    platform::ui::DBEdit *edNettoKunde;
    platform::ui::DBEdit *edNettoUN;
    platform::ui::Button *HCAufschlag;
    platform::ui::DBEdit *edUeberzeit;
    platform::ui::DBEdit *edUeberzeitUN;
    platform::ui::DBText *sGesamtKunde;
    platform::ui::DBText *sGesamtUN;
    platform::ui::DBMemo *edBesKunde;
    platform::ui::DBMemo *edBesUN;
    platform::ui::DBCheckBox *DBCheckBox1;

    platform::ui::DBGrid *DBGrid1;

    // Reloads the option lists and the customer and contractor lists behind the drop-downs.
    void RefreshDropDowns();

    void FormCreate();
    void ModusChange();
    void tbinsertClick();
    void tbdeleteClick();
    void Speichern1Click();
    void DropDownaktualisieren1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Ort1Click();
    void Ort2Click();
    void HCAufschlagClick();

protected:
    void FormCloseQuery(bool &canClose) override;

private:
    void buildForm();
    // The edit of an option field.
    static QLineEdit *optionEdit(platform::ui::DBComboBox *field);
    // Fills each option drop-down with its list's values.
    void fillOptionLists();
};

// The job window while it exists.
extern QPointer<TFContainer> FContainer;

} // namespace kontira
