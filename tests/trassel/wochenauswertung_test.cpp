// The weekly lateness evaluation: week bounds, the evaluation over a small week, the window.
#include "fixture.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"
#include "trassel/Zug.h"
#include "trassel/wochenauswertung.h"

#include "platform/sys/clock.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

using namespace trasseltest;
using testsupport::messages;
using trassel::FMain;
using trassel::FWochenauswertung;

namespace {

// Makes the window the program's focus window, as the window system does when it is shown.
void focus(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The signal is emitted by hand, standing in for the window system's focus change.
    // ClosesWhenAnotherWindowOfTheProgramBecomesActive depends on it to tell which window became
    // active.
    emit qGuiApp->focusWindowChanged(window->windowHandle());
}

// Reads the five cells of row r of the result grid; row 0 is the header.
QStringList row(const trassel::TFWochenauswertung *w, int r)
{
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << w->gitter->Cells(c, r);
    return cells;
}

class Wochenauswertung : public TrasselTest
{
protected:
    // Starts the program and opens the evaluation from the main window's menu entry.
    // FWochenauswertung then points at the new window, or is null if it did not open.
    trassel::TFWochenauswertung *open()
    {
        start();
        EXPECT_TRUE(testsupport::click(FMain, "Wochenauswertung1"));
        EXPECT_TRUE(FWochenauswertung);
        return FWochenauswertung;
    }
    // Sets both bounds as given and presses the evaluate button, without widening them to a week.
    void evaluate(trassel::TFWochenauswertung *w, const QDate &from, const QDate &to)
    {
        w->start->setDate(from);
        w->stop->setDate(to);
        ASSERT_TRUE(testsupport::click(w, "SpeedButton2"));
    }
};

} // namespace

TEST(WeekOf, MondayToSundayOfTheDaysWeekAndTheNextWeekForASunday)
{
    struct Case
    {
        QDate day, first, last;
    } cases[] = {
        {{2007, 3, 5}, {2007, 3, 5}, {2007, 3, 11}},   // Monday
        {{2007, 3, 7}, {2007, 3, 5}, {2007, 3, 11}},   // Wednesday
        {{2007, 3, 10}, {2007, 3, 5}, {2007, 3, 11}},  // Saturday
        {{2007, 3, 11}, {2007, 3, 12}, {2007, 3, 18}}, // Sunday: the week that begins the next day
        {{2008, 12, 31}, {2008, 12, 29}, {2009, 1, 4}}, // across the year's end
        {{2009, 1, 3}, {2008, 12, 29}, {2009, 1, 4}},
        {{2008, 12, 28}, {2008, 12, 29}, {2009, 1, 4}},
    };
    // A Sunday maps to the Monday to Sunday that follows it; any other day maps to the week that
    // holds it, even when that week spans the year's end.
    for (const Case &c : cases) {
        const trassel::Week w = trassel::WeekOf(c.day);
        EXPECT_EQ(w.first, c.first) << c.day.toString().toStdString();
        EXPECT_EQ(w.last, c.last) << c.day.toString().toStdString();
    }
}

TEST_F(Wochenauswertung, OpensOnThisWeekAndTheFirstGroup)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), "Wochenauswertung");
    // The bounds open on the current week, Monday 14.05 to Sunday 20.05.2007.
    EXPECT_EQ(w->start->Date(), QDate(2007, 5, 14));
    EXPECT_EQ(w->stop->Date(), QDate(2007, 5, 20));
    EXPECT_EQ(w->box->Items(), (QStringList{"Nord", "Süd", "Ost"}));
    EXPECT_EQ(w->box->ItemIndex(), 0);
    // The header row plus one empty row, before any evaluation.
    EXPECT_EQ(w->gitter->RowCount(), 2);
    EXPECT_EQ(w->gitter->FixedRows(), 1);
    EXPECT_EQ(row(w, 0), (QStringList{"Datum", "Terminal", "Sollzeit", "Istzeit", "Verspätung"}));
    EXPECT_EQ(w->gitter->columnWidth(1), 134);
    EXPECT_EQ(w->gitter->rowHeight(1), 18);
    // Opening the window runs no query.
    EXPECT_FALSE(trassel::Data->query1->Active());

    // "Woche" takes the week of the first day; a Sunday gives the next week.
    w->start->setDate(QDate(2007, 5, 27));
    // 27.05.2007 is a Sunday, so Woche gives 28.05 to 03.06.
    ASSERT_TRUE(testsupport::click(w, "SpeedButton1"));
    EXPECT_EQ(w->start->Date(), QDate(2007, 5, 28));
    EXPECT_EQ(w->stop->Date(), QDate(2007, 6, 3));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(Wochenauswertung, ListsLateStatisticsTrainsOfTheGroupAndPeriodByDate)
{
    // Train 103 of group 1 with statistik 0; its late row must not be listed.
    exec("INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv)"
         " VALUES (103, 'Lübeck', '1899-12-30 09:00:00', 1, 0, 1)");
    addDaily(102, "2007-05-20 00:00:00", "1899-12-30 07:00:00", "1899-12-30 07:10:00"); // last day: 10
    addDaily(101, "2007-05-16 00:00:00", "1899-12-30 23:45:00", "1899-12-31 00:15:00"); // next day: 30
    addDaily(102, "2007-05-15 00:00:00", "1899-12-30 10:00:00", "1899-12-30 10:04:00"); // 4
    addDaily(101, "2007-05-14 00:00:00", "1899-12-30 08:00:00", "1899-12-30 08:00:59"); // under a minute
    addDaily(102, "2007-05-14 00:00:00", "1899-12-30 07:00:00", "1899-12-30 06:58:00"); // early
    addDaily(101, "2007-05-17 00:00:00", "1899-12-30 09:00:00");                        // no actual time
    addDaily(103, "2007-05-15 00:00:00", "1899-12-30 09:00:00", "1899-12-30 10:00:00"); // no statistics
    addDaily(301, "2007-05-15 00:00:00", "1899-12-30 10:00:00", "1899-12-30 10:20:00"); // other group
    addDaily(101, "2007-05-13 00:00:00", "1899-12-30 09:00:00", "1899-12-30 09:30:00"); // before
    addDaily(101, "2007-05-21 00:00:00", "1899-12-30 09:00:00", "1899-12-30 09:30:00"); // after

    auto *w = open();
    evaluate(w, {2007, 5, 14}, {2007, 5, 20});
    // The header plus three late rows. The rows before and after the range, the other group, the
    // row without statistics, the row without actual time, the 59-second row and the early row are
    // all left out.
    ASSERT_EQ(w->gitter->RowCount(), 4);
    EXPECT_EQ(row(w, 1), (QStringList{"15.05.2007", "Kiel", "10:00", "10:04", "4"}));
    // An actual time on the following day, 00:15 for 23:45, counts as 30 minutes late, not as
    // early.
    EXPECT_EQ(row(w, 2), (QStringList{"16.05.2007", "Hamburg", "23:45", "00:15", "30"}));
    EXPECT_EQ(row(w, 3), (QStringList{"20.05.2007", "Kiel", "07:00", "07:10", "10"}));
    // The total adds the listed delays: 4 + 30 + 10 = 44.
    EXPECT_EQ(w->StatusBar1->panelText(0), "Gesamtverspätung: 44 Minuten");
    EXPECT_EQ(w->gitter->FixedRows(), 1);

    // One late train or none: two rows, the second emptied.
    evaluate(w, {2007, 5, 15}, {2007, 5, 15});
    EXPECT_EQ(w->gitter->RowCount(), 2);
    EXPECT_EQ(row(w, 1), (QStringList{"15.05.2007", "Kiel", "10:00", "10:04", "4"}));
    EXPECT_EQ(w->StatusBar1->panelText(0), "Gesamtverspätung: 4 Minuten");
    evaluate(w, {2007, 5, 17}, {2007, 5, 19});
    EXPECT_EQ(w->gitter->RowCount(), 2);
    // With no late train the grid keeps one data row, with its cells emptied.
    EXPECT_EQ(row(w, 1), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(w->StatusBar1->panelText(0), "Gesamtverspätung: 0 Minuten");
    // The first day after the last: nothing.
    evaluate(w, {2007, 5, 20}, {2007, 5, 14});
    EXPECT_EQ(w->StatusBar1->panelText(0), "Gesamtverspätung: 0 Minuten");
    // The query is closed again after each evaluation.
    EXPECT_FALSE(trassel::Data->query1->Active());
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(Wochenauswertung, AsksForTheIdOfTheChosenGroup)
{
    // With "Süd" gone, "Ost" is second in the list and keeps its id 3.
    exec("DELETE FROM Stamm_Gruppen WHERE Gruppe = 'Süd'");
    addDaily(301, "2007-05-15 00:00:00", "1899-12-30 10:00:00", "1899-12-30 10:20:00");
    auto *w = open();
    ASSERT_EQ(w->box->Items(), (QStringList{"Nord", "Ost"}));
    w->box->setItemIndex(1);
    evaluate(w, {2007, 5, 14}, {2007, 5, 20});
    // Train 301 of group 3 is found, which index + 1 = 2 would miss.
    EXPECT_EQ(row(w, 1), (QStringList{"15.05.2007", "Leipzig", "10:00", "10:20", "20"}));
    EXPECT_EQ(w->GroupId(), 3);
}

TEST_F(Wochenauswertung, AFailingSelectLeavesTheHeaderAndTheWindow)
{
    addDaily(102, "2007-05-15 00:00:00", "1899-12-30 10:00:00", "1899-12-30 10:04:00");
    auto *w = open();
    evaluate(w, {2007, 5, 14}, {2007, 5, 20});
    ASSERT_EQ(w->gitter->RowCount(), 2);

    struct Case
    {
        const char *file; // the text of tagesdaten.sql, nullptr: no file
        const char *message;
    } cases[] = {{nullptr, "tagesdaten.sql"}, {"SELECT nichts FROM nirgends", "nirgends"}};
    for (const Case &c : cases) {
        messages().clear();
        const QString path = m_dir->file("sql/tagesdaten.sql");
        if (c.file)
            m_dir->writeText("sql/tagesdaten.sql", c.file);
        else
            QFile::remove(path);
        ASSERT_TRUE(testsupport::click(w, "SpeedButton2"));
        ASSERT_EQ(messages().count(), 1);
        EXPECT_TRUE(messages().last().text.contains(c.message)) << messages().last().text.toStdString();
        // Deletions still pending are run first, so a window that closed itself would already be
        // null at the next check.
        flushDeletes();
        ASSERT_TRUE(FWochenauswertung);
        // The grid is cut back to the header alone, and the query is left closed.
        EXPECT_EQ(w->gitter->RowCount(), 1);
        EXPECT_EQ(w->gitter->Cells(0, 0), "Datum");
        EXPECT_FALSE(trassel::Data->query1->Active());
    }
}

TEST_F(Wochenauswertung, ClosesWhenAnotherWindowOfTheProgramBecomesActive)
{
    const char *const others[] = {"Zeitplan1", "Info1"};
    for (const char *other : others) {
        SCOPED_TRACE(other);
        auto *w = open();
        // Its calendar, a message box and another program leave it open.
        trassel::TFWochenauswertung *eval = w;
        // Sized to its hint, so a click near the right edge hits the button that opens the
        // calendar popup.
        eval->start->resize(eval->start->sizeHint());
        QTest::mouseClick(eval->start, Qt::LeftButton, {},
                          QPoint(eval->start->width() - 4, eval->start->height() / 2));
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup);
        focus(popup);
        popup->close();
        focus(FMain);
        // A message box owned by the window, a null focus window for another program, and the main
        // window again: none of these may close the evaluation.
        auto *box = new QMessageBox(QMessageBox::Critical, "Trassel", "Datei nicht gefunden", QMessageBox::Ok, eval);
        box->open();
        focus(box);
        delete box;
        focus(FMain);
        emit qGuiApp->focusWindowChanged(nullptr);
        focus(FMain);
        flushDeletes();
        ASSERT_TRUE(FWochenauswertung);

        // Opening the schedule or the info window makes it active. The loop gives focus to any
        // visible info window, as the window system would.
        ASSERT_TRUE(testsupport::click(FMain, other));
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != FMain && top->isVisible() && top->inherits("common::TFinfo"))
                focus(top);
        flushDeletes();
        // The evaluation has closed itself, while the train window remains.
        EXPECT_FALSE(FWochenauswertung);
        ASSERT_TRUE(trassel::fzug);
        // Shut down so the next round starts afresh; m_started is cleared to match.
        trassel::ShutDown();
        m_started = false;
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(Wochenauswertung, EvaluatesTheDemoData)
{
    // The demo database is evaluated with the clock at the real current time.
    platform::sys::Clock::set(QDateTime::currentDateTime());
    m_db = makeDatabase("demo.db", {"data/demo.sql"});
    writeIni(m_db);
    auto *w = open();
    // A date seven days back, which Woche widens to its Monday to Sunday.
    w->start->setDate(QDate::currentDate().addDays(-7));
    ASSERT_TRUE(testsupport::click(w, "SpeedButton1"));
    ASSERT_TRUE(testsupport::click(w, "SpeedButton2"));
    EXPECT_GE(w->gitter->RowCount(), 3);
    EXPECT_FALSE(w->gitter->Cells(4, 1).isEmpty());
    EXPECT_NE(w->StatusBar1->panelText(0), "Gesamtverspätung: 0 Minuten");
    // Headings and terminal names are shown whole; a column narrower than the given width never.
    const int given[] = {90, 134, 64, 64, 64};
    for (int c = 0; c < 5; ++c) {
        EXPECT_GE(w->gitter->columnWidth(c), given[c]);
        for (int r = 0; r < w->gitter->RowCount(); ++r) {
            const QTableWidgetItem *cell = w->gitter->item(r, c);
            if (!cell)
                continue;
            // The cell's font is resolved against the grid's font, so any attribute the cell does
            // not set comes from the grid.
            const QFontMetrics metrics(cell->font().resolve(w->gitter->font()));
            EXPECT_LE(metrics.horizontalAdvance(cell->text()) + 6, w->gitter->columnWidth(c))
                << cell->text().toStdString();
        }
    }
    EXPECT_EQ(messages().count(), 0);
}
