#pragma once
// Date picker (dd.MM.yyyy with a drop-down calendar) and month calendar with week numbers.
// German month and weekday names whatever the machine's locale.

#include <QCalendarWidget>
#include <QDateEdit>

namespace platform::ui {

// The date picker. OnChange runs on user action only (typing, arrows, the calendar);
// setDate() from code stays silent.
class DateTimePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    QDate Date() const { return date(); }
    void setDate(const QDate &date);
    // The picker keeps a time of day beside the date, as the class library's picker does.
    QDateTime DateTime() const { return QDateTime(date(), m_time); }
    void setDateTime(const QDateTime &dateTime);
    // The date as short date text, dd.mm.yyyy.
    QString Text() const;

signals:
    void OnChange();

private:
    int m_silent = 0;
    QTime m_time = QTime(0, 0);
};

// Month calendar. OnDblClick runs on a double click on a day (and on Enter).
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    QDate Date() const { return selectedDate(); }
    void setDate(const QDate &date);
    bool WeekNumbers() const { return verticalHeaderFormat() == ISOWeekNumbers; }
    void setWeekNumbers(bool on);
    // Marks today in bold; off by default.
    bool ShowToday() const { return m_showToday; }
    void setShowToday(bool on);

signals:
    void OnClick();
    void OnDblClick();

private:
    bool m_showToday = false;
    QDate m_marked;
};

} // namespace platform::ui
