#pragma once
// Tfzeitraum: asks for the period and title of the monthly count; starts on the current month,
// the arrow buttons step a month back or forth from the month of "von".

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/toolbar.h"

class QLabel;

namespace trassel {

class Tfzeitraum : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit Tfzeitraum(QWidget *owner = nullptr);

    QLabel *Label1;
    platform::ui::Edit *Titel;
    QLabel *Label2;
    platform::ui::DateTimePicker *von;
    QLabel *Label3;
    platform::ui::DateTimePicker *bis;
    platform::ui::ToolButton *SpeedButton1;
    platform::ui::ToolButton *SpeedButton2;
    platform::ui::CheckBox *detail;
    platform::ui::Button *Button1;
    platform::ui::Button *Button2;
    platform::ui::StatusBar *StatusBar1;

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    // Month m of year y in von and bis, and its title.
    void SetMonth(int m, int y);
};

} // namespace trassel
