#pragma once
// TFWochenauswertung: the weekly lateness evaluation. Lists, for one group and a period (by
// default a week from Monday to Sunday), every late arrival of a train that counts for
// statistics, and shows the total lateness in its status bar. Closes when another window of
// the program becomes active.

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/mdi.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/toolbar.h"

#include <QDate>
#include <QPointer>

class QLabel;

namespace trassel {

struct Week
{
    QDate first;
    QDate last;
};

// The week of a day: the Monday on or before it to the Sunday after; a Sunday gives the week
// that begins the next day.
Week WeekOf(const QDate &day);

class TFWochenauswertung : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFWochenauswertung(QWidget *parent = nullptr);
    ~TFWochenauswertung() override;

    QWidget *Panel1;
    QLabel *Label1;
    platform::ui::DateTimePicker *start;
    QLabel *Label2;
    platform::ui::DateTimePicker *stop;
    platform::ui::ToolButton *SpeedButton1;
    platform::ui::ComboBox *box;
    platform::ui::ToolButton *SpeedButton2;
    platform::ui::StringGrid *gitter;
    platform::ui::StatusBar *StatusBar1;

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // The id of the group chosen in box (read with its name); 0 without groups.
    int GroupId() const;

protected:
    // Another child or another window of the program became active: the window closes.
    void FormDeactivate() override;
    void FormClose() override;

private:
    void setWeek(const QDate &day);
    // Header row only, every cell below it emptied.
    void resetGrid();
    // Columns at the widths given, widened where a heading or a cell needs more.
    void fitColumns();
};

// The weekly evaluation window while it exists.
extern QPointer<TFWochenauswertung> FWochenauswertung;

} // namespace trassel
