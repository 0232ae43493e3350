// Qt's own texts in the controls (context menus, the calendar pop-up) are German.
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Opens the context menu of w with the right mouse button, as a user does; returns its entries
// (without shortcuts) and closes it. Some menus run their own loop, so it is read from a timer.
QStringList contextMenu(QWidget *w)
{
    QStringList entries;
    bool read = false;
    // Fires inside the menu's own loop if it runs one, otherwise in the processEvents loop below.
    // read is set first so the loop also ends when no menu opened, giving an empty list.
    QTimer::singleShot(0, [&] {
        read = true;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text().section(u'\t', 0, 0);
        menu->close();
    });
    // The local position (5,5) is mapped to global coordinates for placing the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &event);
    while (!read)
        QCoreApplication::processEvents();
    return entries;
}

TEST(QtTexts, ContextMenusOfEditsAndMemosAreGerman)
{
    const QStringList english{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    Edit edit;
    edit.setText("Kennzeichen");
    Memo memo;
    memo.setText("Bemerkung");
    DateTimePicker picker;
    struct Case
    {
        const char *name;
        QWidget *widget;
        QWidget *target;
        QStringList expected;
    } cases[] = {
        {"edit", &edit, &edit, {"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen", "Löschen", "Alles auswählen"}},
        {"memo", &memo, memo.viewport(), {"&Rückgängig", "&Kopieren", "Alles auswählen"}},
        {"date picker", &picker, &picker, {"&Alles auswählen", "&Inkrementieren"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->show();
        const QStringList entries = contextMenu(c.target);
        ASSERT_FALSE(entries.isEmpty()) << "no context menu";
        for (const QString &e : c.expected)
            EXPECT_TRUE(entries.contains(e)) << e.toStdString() << " in " << entries.join(" | ").toStdString();
        // Each entry is checked against the English texts, so one untranslated entry fails even
        // when all expected German ones are present.
        for (const QString &e : entries)
            EXPECT_FALSE(english.contains(e)) << e.toStdString();
    }
}

TEST(QtTexts, TheCalendarPopUpIsGerman)
{
    DateTimePicker picker;
    // A March date, so the month button must show the German name of March.
    picker.setDate(QDate(2007, 3, 5));
    picker.show();
    QCalendarWidget *cal = picker.calendarWidget();
    ASSERT_TRUE(cal);
    // The month button is the child with this object name; its menu lists the months in order.
    auto *month = cal->findChild<QToolButton *>("qt_calendar_monthbutton");
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), "März");
    ASSERT_TRUE(month->menu());
    QStringList months;
    for (QAction *a : month->menu()->actions())
        months << a->text();
    // value() gives an empty string when the menu has fewer entries, so the check fails instead of
    // reading out of range.
    EXPECT_EQ(months.value(0), "Januar");
    EXPECT_EQ(months.value(11), "Dezember");
}

} // namespace
