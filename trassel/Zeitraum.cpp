/*
 * Builds the period dialog: a title field, the von and bis date pickers with two month arrows, a
 * detail box, OK and Abbruch, and a status bar along the bottom edge. Every month change goes
 * through SetMonth, which sets both pickers to the whole month and writes the title from their
 * text.
 */
#include "trassel/Zeitraum.h"

#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace trassel {

using namespace platform::ui;
using platform::sys::Format;

Tfzeitraum::Tfzeitraum(QWidget *owner) : Dialog(owner)
{
    named(this, "fzeitraum");
    setWindowTitle(QStringLiteral("Zeitraum wählen"));

    Label1 = make<QLabel>(this, "Label1", QStringLiteral("Titel"));
    Titel = make<Edit>(this, "Titel");
    Titel->setMinimumWidth(300);
    Label2 = make<QLabel>(this, "Label2", QStringLiteral("von:"));
    von = make<DateTimePicker>(this, "von");
    Label3 = make<QLabel>(this, "Label3", QStringLiteral("bis"));
    bis = make<DateTimePicker>(this, "bis");
    SpeedButton1 = make<ToolButton>(this, "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SpeedButton2 = make<ToolButton>(this, "SpeedButton2");
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    detail = make<CheckBox>(this, "detail", QStringLiteral("Detailansicht"));
    Button1 = makeOkButton(this, "Button1", QStringLiteral("OK"));
    Button2 = makeCancelButton(this, "Button2", QStringLiteral("Abbruch"));
    StatusBar1 = make<StatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    Label1->setBuddy(Titel);
    Label2->setBuddy(von);
    Label3->setBuddy(bis);

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Titel, 0, 1, 1, 5);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(von, 1, 1);
    fields->addWidget(Label3, 1, 2);
    fields->addWidget(bis, 1, 3);
    fields->addWidget(SpeedButton1, 1, 4);
    fields->addWidget(SpeedButton2, 1, 5);
    fields->addWidget(detail, 2, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *form = new QVBoxLayout(this);
    // No outer margin, so the status bar spans the bottom edge; the fields and buttons get their 8
    // pixel margin from the inner layout.
    form->setContentsMargins(0, 0, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(fields);
    body->addLayout(buttons);
    form->addLayout(body);
    form->addWidget(StatusBar1);

    on(SpeedButton1, &ToolButton::OnClick, this, &Tfzeitraum::SpeedButton1Click);
    on(SpeedButton2, &ToolButton::OnClick, this, &Tfzeitraum::SpeedButton2Click);

    platform::ui::guarded([this] { FormCreate(); });
}

void Tfzeitraum::FormCreate()
{
    const QDate today = platform::sys::Clock::today();
    SetMonth(today.month(), today.year());
}

void Tfzeitraum::SetMonth(int m, int y)
{
    // The month's first day is built as the text day.month.year and parsed by StrToDate.
    const QDate first = platform::sys::StrToDate(Format(QStringLiteral("1.%d.%d"),
                                                        {QString::number(m), QString::number(y)}));
    von->setDate(first);
    // One month on, one day back: for m = 2 in a leap year bis becomes the 29th, and for m = 4 the
    // 30th.
    bis->setDate(first.addMonths(1).addDays(-1));
    // Uses the pickers' text, so the title shows the dates as the pickers display them; a typed
    // title is overwritten on every month change.
    Titel->setText(Format(QStringLiteral("Anzahl der Züge %s - %s"), {von->Text(), bis->Text()}));
}

void Tfzeitraum::SpeedButton1Click()
{
    const QDate d = von->Date();
    // Steps from the month of von, whatever bis holds; January goes to December of the year
    // before.
    if (d.month() == 1)
        SetMonth(12, d.year() - 1);
    else
        SetMonth(d.month() - 1, d.year());
}

void Tfzeitraum::SpeedButton2Click()
{
    const QDate d = von->Date();
    // December goes to January of the next year.
    if (d.month() == 12)
        SetMonth(1, d.year() + 1);
    else
        SetMonth(d.month() + 1, d.year());
}

} // namespace trassel
