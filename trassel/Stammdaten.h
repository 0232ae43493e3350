#pragma once
// TFStammdaten: the timetable master data window. Groups, the scheduled trains with their weekdays,
// flags and timetable period, and the mail's recipient lists, subject and body.

#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/mdi.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QList>
#include <QPointer>

class QGroupBox;
class QLabel;

namespace trassel {

class TFStammdaten : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFStammdaten(QWidget *parent = nullptr);
    ~TFStammdaten() override;

    platform::ui::PageControl *PageControl;

    QWidget *TabGruppen;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::DBGrid *DBGrid1;

    QWidget *TabTerminal;
    QGroupBox *GroupBox1;
    platform::ui::DBText *DBText1;
    QList<platform::ui::DBCheckBox *> DayBoxes; // Mo .. So
    platform::ui::DBCheckBox *DBCheckBox8;      // statistik
    platform::ui::DBCheckBox *DBCheckBox9;      // aktiv
    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *ToolButton1;
    platform::ui::ToolButton *ToolButton3;
    platform::ui::DBNavigator *DBNavigator2;
    platform::ui::CheckBox *aktivezuege;
    platform::ui::TabControl *ZugTab;
    platform::ui::DBGrid *DBGrid2;

    QWidget *TabEmail;
    QGroupBox *GroupBox2;
    platform::ui::Memo *editempfaenger;
    platform::ui::ToolButton *SpeedButton2;
    QGroupBox *GroupBox3;
    platform::ui::Memo *editempfaenger2;
    platform::ui::ToolButton *SpeedButton4;
    QGroupBox *GroupBox4;
    platform::ui::Edit *editBetreff;
    platform::ui::ToolButton *SpeedButton3;
    QGroupBox *GroupBox5;
    platform::ui::Memo *editbody;
    platform::ui::ToolButton *SpeedButton1;
    QLabel *Label1;

    void FormCreate();
    void ApplyTrainFilter();
    void aktivezuegeClick();
    void ZugTabChange();
    void ToolButton1Click();
    void ToolButton3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // The group ids of the group tabs of ZugTab (tab i + 1), read with their names.
    const QList<int> &GroupIds() const { return m_groupIds; }

protected:
    void FormClose() override;

private:
    void buildForm();
    QWidget *buildGroups();
    QWidget *buildTrains();
    QWidget *buildMail();

    QList<int> m_groupIds;
};

// The master data window while it exists.
extern QPointer<TFStammdaten> FStammdaten;

} // namespace trassel
