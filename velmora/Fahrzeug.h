#pragma once
// TFFahrzeug: the vehicle window over the data module's vehicle table: details with the maker
// pick list, the vehicle type lookup and a calendar for the purchase date, and the vehicle list.

#include "platform/db/query.h"
#include "platform/ui/mdi.h"

#include <QPointer>

class QGroupBox;
class QLabel;

namespace platform::ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBNavigator;
class ToolButton;
}

namespace velmora {

class TFFahrzeug : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFFahrzeug(QWidget *parent = nullptr);
    ~TFFahrzeug() override;

    platform::db::Query *herstSQL;
    QWidget *Panel1;
    platform::ui::DBNavigator *DBNavigator1;
    QGroupBox *GroupBox1; // "Details"
    QLabel *Label1;
    platform::ui::DBEdit *DBEdit1;        // Fahrzeug
    QLabel *Label2;
    platform::ui::DBMemo *DBMemo1;        // Beschreibung
    QLabel *Label3;
    platform::ui::DBComboBox *herbox;     // Hersteller
    QLabel *Label4;
    platform::ui::DBLookupComboBox *DBLookupComboBox1; // typname
    QLabel *Label5;
    platform::ui::DBEdit *DBEdit2;        // Kaufdatum
    platform::ui::ToolButton *SpeedButton2;
    platform::ui::DBCheckBox *DBCheckBox1; // Aktiv
    platform::ui::DBGrid *DBGrid1;

    void FormCreate();
    void SpeedButton2Click();

protected:
    // Stores a pending vehicle edit; a failing post keeps the window open.
    void FormClose() override;
};

extern QPointer<TFFahrzeug> FFahrzeug;

} // namespace velmora
