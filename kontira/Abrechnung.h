#pragma once
// TFabrechnung: the billing run. Lists the jobs of a period (month, year or free dates), marks
// all listed jobs as billed after a question and then offers to print the customer statement,
// the contractor statement and the profit report of that period.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/mdi.h"

#include <QPointer>

class QGroupBox;
class QLabel;

namespace platform::ui {
class Button;
class ComboBox;
class DateTimePicker;
class DBGrid;
class Edit;
class UpDown;
} // namespace platform::ui

namespace kontira {

class TFabrechnung : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFabrechnung(QWidget *parent = nullptr);
    ~TFabrechnung() override;

    platform::db::Query *Q_Abrechnung;
    platform::db::DataSource *Q_Abrechnung1;

    QWidget *Panel1;
    QGroupBox *GroupBox1;
    QLabel *Label1;
    platform::ui::ComboBox *Monatbox;
    QLabel *Label2;
    platform::ui::Edit *Jahredit;
    platform::ui::UpDown *Jahr;
    QGroupBox *GroupBox2;
    QLabel *Label3;
    platform::ui::DateTimePicker *von;
    QLabel *Label4;
    platform::ui::DateTimePicker *bis;
    platform::ui::Button *Button1;
    platform::ui::DBGrid *DBGrid1;

    void RefreshAbrechnung();
    void FormCreate();
    void MonatboxChange();
    void JahrClick();
    void vonChange();
    void Button1Click();

protected:
    void FormClose() override;

private:
    // Marks every listed job as billed in one write transaction; a row that cannot be saved
    // ends the run there, the rows before it stay marked.
    void markListed();
};

// The billing window while it exists.
extern QPointer<TFabrechnung> Fabrechnung;

} // namespace kontira
