#pragma once
// TKalenderform: the modal calendar. The chosen day comes back as short date text in Auswahl
// (empty when the user cancelled); the dialog frees itself once control returns to the event
// loop, so the caller reads Auswahl right after the modal call.

#include "platform/ui/dialog.h"

#include <QPointer>
#include <QString>

namespace platform::db {
class Field;
}

namespace platform::ui {
class Button;
class MonthCalendar;
}

namespace velmora {

class TKalenderform : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TKalenderform(QWidget *owner = nullptr);

    // The help file named by the dialog, beside the program, and the OK button's context.
    static QString HelpFile();
    static constexpr int OKHelpContext = 1005;

    // The chosen date (dd.mm.yyyy), or empty.
    QString Auswahl;

    platform::ui::MonthCalendar *Kalender;
    platform::ui::Button *BTOK;
    platform::ui::Button *BTAbbruch;

    void FormCreate();
    // Opens on the date a field holds (its last valid one), or today when it holds none.
    void StartAt(const platform::db::Field *field);
    void BTOKClick();
    void BTAbbruchClick();
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The calendar of the last caller.
extern QPointer<TKalenderform> Kalenderform;

} // namespace velmora
