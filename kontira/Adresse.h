#pragma once
// TFAdresse: customers and contractors, each with its net prices per place. One address at a time
// on the page "Details" (with its price list), all addresses of the chosen kind on "Übersicht".

#include "platform/ui/mdi.h"

#include <QPointer>

class QGroupBox;
class QLabel;

namespace platform::ui {
class ComboBox;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class PageControl;
class StatusBar;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace kontira {

class TFAdresse : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFAdresse(QWidget *parent = nullptr);
    ~TFAdresse() override;

    platform::ui::ToolBar *ToolBar1;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::ToolButton *ToolButton3;
    platform::ui::ToolButton *ToolButton4;
    platform::ui::DBNavigator *DBNavigator2;
    platform::ui::ComboBox *Modus;
    platform::ui::ComboBox *typBox;

    platform::ui::PageControl *PageControl1;
    QWidget *Eingabe;
    QWidget *Uebersicht;
    QLabel *Hinweis;

    QGroupBox *GroupBox1; // "Adresse"
    platform::ui::DBEdit *edName;
    platform::ui::DBEdit *edStrasse;
    platform::ui::DBEdit *edPLZ;
    platform::ui::DBEdit *edOrt;
    platform::ui::DBEdit *edTelefon;
    platform::ui::DBEdit *edSTDsatz;
    platform::ui::DBEdit *DBEdit1;
    platform::ui::DBCheckBox *edUnternehmer;
    QLabel *lbMatchcode;
    platform::ui::DBEdit *edMatchcode;

    QGroupBox *GroupBox2; // "Ziele"
    platform::ui::ToolBar *ToolBar2;
    platform::ui::ToolButton *ToolButton6;
    platform::ui::ToolButton *ToolButton8;
    platform::ui::DBNavigator *DBNavigator3;
    platform::ui::DBGrid *DBGrid2;

    platform::ui::DBGrid *DBGrid1;
    platform::ui::StatusBar *StatusBar1;

    void FormCreate();
    void typBoxChange();
    void ModusChange();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton6Click();
    void ToolButton8Click();

protected:
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;

private:
    void buildForm();
};

// The address window while it exists.
extern QPointer<TFAdresse> FAdresse;

} // namespace kontira
