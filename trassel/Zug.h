#pragma once
// Tfzug: the daily timetable window. Shows the trains of one day and one group with scheduled
// time, actual time and lateness; sets actual times; starts and deletes a day and adds special
// trains. In display mode it is read-only and reloads itself on a timer.

#include "platform/db/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/mdi.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/updown.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QMenu;
class QAction;
class QTimer;

namespace trassel {

class TBeTag;

class Tfzug : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit Tfzug(QWidget *parent = nullptr);
    ~Tfzug() override;

    // The column after "order by " in the day's statement.
    QString OrderColumn;

    QWidget *CoolBar1;
    platform::ui::DBNavigator *DBNavigator1;
    QLabel *Label1;
    platform::ui::DateTimePicker *setDatum;
    QWidget *ToolBar1;
    platform::ui::ToolButton *Tagesbeginn;
    platform::ui::ToolButton *tagloeschen;
    platform::ui::ToolButton *btbericht;
    QMenu *Berichtmenu;
    QAction *Vorschau1;
    QAction *Ausdruck1;
    platform::ui::ToolButton *Exportieren;
    platform::ui::ToolButton *Mail;
    platform::ui::ToolButton *ankunft;
    platform::ui::ToolButton *Folgetag;
    platform::ui::ToolButton *Sonderzug;
    QWidget *Aktualisierung;
    QLabel *Label2;
    platform::ui::Edit *refreshtime;
    platform::ui::UpDown *UpDown1;
    platform::ui::ToolButton *SpeedButton1;
    platform::ui::TabControl *Control;
    platform::ui::DBGrid *Gitter;
    platform::ui::Memo *Memo;
    QTimer *Timer1;
    platform::db::Table *Sonderzug1;

    void FormCreate();
    // Loads the day of the picker and the selected tab; reads the groups into the tabs first
    // while they have not been read.
    void LoadDay();
    void PostPendingEdit();
    void setDatumChange();
    void refreshtimeChange();
    void Timer1Timer();
    void ankunftClick();
    void FolgetagClick();
    void TagesbeginnClick();
    void tagloeschenClick();
    void SonderzugClick();
    void PrintDailyReport(bool preview);
    void btberichtClick();
    void Vorschau1Click();
    void Ausdruck1Click();
    // Writes the CSV file of the shown group and day; returns its path.
    QString ExportDayCsv();
    void ExportierenClick();
    void MailClick();

    // The id of the group of the selected tab (read with the group's name); 0 without groups.
    int GroupId() const;
    // The group ids in the order of the tabs.
    const QList<int> &GroupIds() const { return m_groupIds; }

protected:
    void FormClose() override;

private:
    void buildForm();
    QWidget *createCoolBar();
    QLayout *createDayBand();
    QWidget *createButtonRows();
    QWidget *createRefreshPanel();
    QWidget *createGrid();
    void createHiddenComponents();
    void wire();
    void fillTabs();
    bool editorMode() const;
    void setUpDisplayMode();
    // The day chosen in the picker as a query date literal.
    QString dayLiteral() const;
    // Reopens the day's dataset with its current statement (loads the day when it has none).
    void requeryDay();
    // Shows the exception in flight in the status bar (call inside a catch block).
    void showFailure();
    // Runs "tagesstart.sql" with the condition, then gives every daily row without a date the
    // chosen day.
    void insertDailyRows(const QString &condition);
    void addSpecialTrain(qint64 zug, const QString &terminal, const QTime &zeit);

    // Loads the day of a group given by its id.
    void loadDay(int groupId);
    QString exportDayCsv(const QString &group);
    // Closes the previews of daily reports still running, so that nothing is freed under them.
    void closeDailyReports();

    QList<int> m_groupIds;
    QList<QPointer<TBeTag>> m_reports;
    // The day and tab whose rows the grid shows.
    QDate m_shownDate;
    int m_shownTab = -1;
    // The groups have been read into the tabs (not yet when the database could not be opened).
    bool m_tabsFilled = false;
    // The day's dataset holds the statement of the shown day and group.
    bool m_dayStatement = false;
};

// The daily timetable window while it exists.
extern QPointer<Tfzug> fzug;

} // namespace trassel
