/*
 * Implements the modal calendar picker: a month calendar with week numbers and OK / Abbruch
 * buttons in a tool window that stays above other windows. OK, or a double click on a day, stores
 * the day as short date text in Auswahl and ends with mrOk. Abbruch clears Auswahl and ends with
 * mrCancel. Closing schedules deleteLater, so the global Kalenderform pointer reads null once the
 * dialog is gone. F1 while OK has focus opens the help file at the OK context.
 */
#include "velmora/Kalender.h"

#include "platform/db/field.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/shell.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;

// QPointer clears itself when the dialog is destroyed, so after FormClose's deleteLater has run it
// reads null instead of dangling.
QPointer<TKalenderform> Kalenderform;

TKalenderform::TKalenderform(QWidget *owner) : Dialog(owner)
{
    named(this, "Kalenderform");
    setWindowTitle(QStringLiteral("Kalender"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint
                   | Qt::WindowCloseButtonHint);

    Kalender = make<MonthCalendar>(this, "Kalender");
    Kalender->setWeekNumbers(true);
    Kalender->setShowToday(false);
    BTOK = makeOkButton(this, "BTOK", QStringLiteral("&OK"));
    BTAbbruch = makeCancelButton(this, "BTAbbruch", QStringLiteral("&Abbruch"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTOK);
    buttons->addWidget(BTAbbruch);
    auto *box = new QVBoxLayout(this);
    box->addWidget(Kalender);
    box->addLayout(buttons);
    adjustSize();
    centreOnScreen(this);

    on(BTOK, &Button::OnClick, this, &TKalenderform::BTOKClick);
    // A double click on a day accepts it exactly as OK does.
    on(Kalender, &MonthCalendar::OnDblClick, this, &TKalenderform::BTOKClick);
    on(BTAbbruch, &Button::OnClick, this, &TKalenderform::BTAbbruchClick);
    on(this, &Dialog::OnClose, this, &TKalenderform::FormClose);
    // FormCreate opens on today; a caller's StartAt can move the calendar afterwards.
    platform::ui::guarded([this] { FormCreate(); });
}

QString TKalenderform::HelpFile()
{
    // No separator is inserted, so the path relies on programFolder ending in one.
    return platform::sys::programFolder() + QStringLiteral("Kalender.hlp");
}

void TKalenderform::FormCreate()
{
    Kalender->setDate(platform::sys::Clock::today());
}

void TKalenderform::StartAt(const platform::db::Field *field)
{
    // A null field pointer, a null field value or a value that gives no valid date all fall back
    // to today.
    const QDate date = field && !field->IsNull() ? field->AsDateTime().date() : QDate();
    Kalender->setDate(date.isValid() ? date : platform::sys::Clock::today());
}

void TKalenderform::BTOKClick()
{
    // DateToStr gives the short date text (dd.mm.yyyy) that callers read from Auswahl.
    Auswahl = platform::sys::DateToStr(Kalender->Date());
    setModalResult(mrOk);
}

void TKalenderform::BTAbbruchClick()
{
    // Clearing Auswahl lets the caller tell a cancel from a choice by emptiness alone.
    Auswahl.clear();
    setModalResult(mrCancel);
}

void TKalenderform::FormClose()
{
    // Freed once the caller has read Auswahl and control is back in the event loop.
    deleteLater();
}

void TKalenderform::keyPressEvent(QKeyEvent *event)
{
    // Only F1 with the focus on OK is taken here; every other key, and F1 elsewhere, goes on to
    // the base dialog.
    if (event->key() == Qt::Key_F1 && focusWidget() == BTOK) {
        platform::ui::shellServices().help(HelpFile(), OKHelpContext);
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace velmora
