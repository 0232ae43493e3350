/*
 * Sets up the date picker and month calendar with the German locale and Monday as the first
 * weekday, and turns Qt's date signals into the class library's events. The picker counts
 * code-driven setDate calls in m_silent, so dateChanged from code raises no OnChange. The calendar
 * maps clicked to OnClick and activated to OnDblClick, both guarded.
 */
#include "datepicker.h"

#include "application.h"
#include "germanlocale.h"

#include "platform/sys/clock.h"
#include "platform/sys/formats.h"

#include <QTextCharFormat>

namespace platform::ui {

DateTimePicker::DateTimePicker(QWidget *parent) : QDateEdit(parent)
{
    setLocale(germanLocale());
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    if (auto *cal = calendarWidget()) {
        cal->setLocale(germanLocale());
        cal->setFirstDayOfWeek(Qt::Monday);
    }
    // Starts at today. The OnChange connection below is made afterwards, so this raises nothing.
    setDate(platform::sys::Clock::today());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_silent)
            guarded([this] { emit OnChange(); });
    });
}

void DateTimePicker::setDate(const QDate &date)
{
    // A counter rather than a flag, so nested calls stay silent until the outermost one returns.
    ++m_silent;
    QDateEdit::setDate(date);
    --m_silent;
}

void DateTimePicker::setDateTime(const QDateTime &dateTime)
{
    // Only the time is kept aside; the date goes through setDate and so stays silent.
    m_time = dateTime.time();
    setDate(dateTime.date());
}

QString DateTimePicker::Text() const
{
    return platform::sys::DateToStr(date());
}

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setLocale(germanLocale());
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(ISOWeekNumbers);
    setGridVisible(false);
    connect(this, &QCalendarWidget::clicked, this, [this] { guarded([this] { emit OnClick(); }); });
    connect(this, &QCalendarWidget::activated, this, [this] { guarded([this] { emit OnDblClick(); }); });
}

void MonthCalendar::setDate(const QDate &date)
{
    setSelectedDate(date);
}

void MonthCalendar::setWeekNumbers(bool on)
{
    setVerticalHeaderFormat(on ? ISOWeekNumbers : NoVerticalHeader);
}

void MonthCalendar::setShowToday(bool on)
{
    m_showToday = on;
    // The previously bolded day is reset first, so switching off, or switching on again on a later
    // day, leaves no stale bold date.
    if (m_marked.isValid())
        setDateTextFormat(m_marked, QTextCharFormat());
    m_marked = {};
    if (on) {
        m_marked = platform::sys::Clock::today();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        setDateTextFormat(m_marked, bold);
    }
}

} // namespace platform::ui
