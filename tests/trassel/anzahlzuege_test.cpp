// The monthly count of trains: the period dialog, the launcher and the report's pages.
#include "fixture.h"

#include "support/pdftext.h"

#include "trassel/Main.h"
#include "trassel/Zeitraum.h"
#include "trassel/beAnzahlzuege.h"
#include "trassel/wochenauswertung.h"

#include "common/Report.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/sys/clock.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

using namespace trasseltest;
using namespace platform::report;
using testsupport::messages;
using testsupport::pdfText;
using testsupport::modals;
using trassel::FMain;
using trassel::Tfzeitraum;

namespace {

// Fixture for the train-count report: previews go to a callback host that records the pages and
// the preview window's title instead of showing a window.
class AnzahlZuege : public TrasselTest
{
protected:
    void SetUp() override
    {
        TrasselTest::SetUp();
        setPreviewHost(&host);
        // The callback runs while the preview form still exists, so its title can be read there;
        // tests may replace it.
        host.onPreview = [this](ReportPrinter &printer) {
            pages = printer.Pages();
            if (common::PrevForm)
                title = common::PrevForm->windowTitle();
        };
    }
    void TearDown() override
    {
        // The preview host is detached before the base fixture shuts the program down.
        setPreviewHost(nullptr);
        TrasselTest::TearDown();
    }

    // May 2007: train 101 on 22 days, 102 at two terminals, 201 on the last day; an inactive
    // train and days outside the month.
    void addMay()
    {
        // Train 401 is marked aktiv = 0, so its rows on 2 and 3 May must not be counted.
        exec("INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES"
             " (102, 'Flensburg', '1899-12-30 11:00:00', 1, 1, 1),"
             " (401, 'Rostock', '1899-12-30 12:00:00', 1, 1, 0)");
        for (int day = 1; day <= 22; ++day)
            addDaily(101, QString("2007-05-%1 00:00:00").arg(day, 2, 10, QChar('0')), "1899-12-30 09:00:00");
        // The insert reaches every terminal of train 102, and the delete below removes Kiel's row
        // for the 11th. That leaves Flensburg with the 10th and 11th and Kiel with only the 10th,
        // which gives the expected "2 Einträge" and "1 Eintrag".
        exec("INSERT INTO Tagesdaten (Datum, Zugid, Sollzeit) SELECT '2007-05-10 00:00:00', ID, Zeit"
             " FROM Stamm_Terminal WHERE Zug = 102");
        addDaily(102, "2007-05-11 00:00:00", "1899-12-30 11:00:00");
        exec("DELETE FROM Tagesdaten WHERE Datum = '2007-05-11 00:00:00' AND Zugid ="
             " (SELECT ID FROM Stamm_Terminal WHERE Terminal = 'Kiel')");
        addDaily(201, "2007-05-31 00:00:00", "1899-12-30 08:00:00");
        for (const char *d : {"2007-05-02", "2007-05-03", "2007-06-01"})
            addDaily(401, QString(d) + " 00:00:00", "1899-12-30 12:00:00");
        // Rows on 30 April and 1 June lie just outside May; they check both ends of the period.
        addDaily(101, "2007-04-30 00:00:00", "1899-12-30 09:00:00");
        addDaily(101, "2007-06-01 00:00:00", "1899-12-30 09:00:00");
    }

    // Runs the menu item; fill sets up the dialog before "OK".
    void count(const std::function<void(Tfzeitraum *)> &fill = {})
    {
        // Pages are cleared so a run that shows no preview cannot pass on pages from an earlier
        // call.
        pages = {};
        // The handler is bound to the dialog named "fzeitraum"; it fills the dialog and presses
        // Button1, after which the menu item "AnzahlZge1" continues to the report.
        modals().expect(testsupport::ModalDouble::press("Button1", [fill](QDialog *d) {
                            if (fill)
                                fill(static_cast<Tfzeitraum *>(d));
                        }),
                        "fzeitraum");
        ASSERT_TRUE(testsupport::click(FMain, "AnzahlZge1"));
    }

    CallbackPreviewHost host;
    PageList pages;
    QString title;
};

} // namespace

TEST_F(AnzahlZuege, MonthButtonsSetPeriodAndTitle)
{
    // Each case fixes "today" through the clock double and clicks SpeedButton1 or SpeedButton2 to
    // move by months. For example, 31 Jan 2007 with one click back gives December 2006, crossing
    // the year. February 2008 checks the leap day (29.02.2008), and 24 Dec 2007 with one click
    // forward gives January 2008.
    struct Case
    {
        QDate today;
        int previous, next; // clicks
        const char *von, *bis;
    } cases[] = {
        {{2007, 3, 15}, 0, 0, "01.03.2007", "31.03.2007"},
        {{2007, 3, 15}, 0, 2, "01.05.2007", "31.05.2007"},
        {{2007, 1, 31}, 1, 0, "01.12.2006", "31.12.2006"},
        {{2008, 2, 1}, 0, 0, "01.02.2008", "29.02.2008"},
        {{2007, 12, 24}, 0, 1, "01.01.2008", "31.01.2008"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        platform::sys::Clock::set(QDateTime(c.today, QTime(12, 0)));
        Tfzeitraum dialog;
        EXPECT_EQ(dialog.windowTitle(), "Zeitraum wählen");
        EXPECT_FALSE(dialog.detail->Checked());
        for (int i = 0; i < c.previous; ++i)
            ASSERT_TRUE(testsupport::click(&dialog, "SpeedButton1"));
        for (int i = 0; i < c.next; ++i)
            ASSERT_TRUE(testsupport::click(&dialog, "SpeedButton2"));
        EXPECT_EQ(dialog.von->Text(), c.von);
        EXPECT_EQ(dialog.bis->Text(), c.bis);
        EXPECT_EQ(dialog.Titel->Text(), QString("Anzahl der Züge %1 - %2").arg(c.von, c.bis));
    }
    // Dates changed by hand keep the title; the buttons work from the month of "von".
    Tfzeitraum dialog;
    dialog.Titel->setText("Mein Titel");
    // Setting von by hand to 20 July leaves the custom title alone; the next click then moves from
    // July to August and writes the generated title again.
    dialog.von->setDate({2007, 7, 20});
    EXPECT_EQ(dialog.Titel->Text(), "Mein Titel");
    ASSERT_TRUE(testsupport::click(&dialog, "SpeedButton2"));
    EXPECT_EQ(dialog.von->Text(), "01.08.2007");
    EXPECT_EQ(dialog.Titel->Text(), "Anzahl der Züge 01.08.2007 - 31.08.2007");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(AnzahlZuege, PreviewComesToTheFrontOverTheWeeklyEvaluation)
{
    addMay();
    start({"/editor"});
    // FMain is activated and the weekly evaluation opened first, so the preview has to take the
    // activation from another window.
    FMain->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(testsupport::click(FMain, "Wochenauswertung1"));
    ASSERT_TRUE(trassel::FWochenauswertung);
    QApplication::processEvents();
    QPointer<QWidget> preview, active, focus;
    host.onPreview = [&](ReportPrinter &) {
        // What the user sees once the window system has done its part.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        preview = common::PrevForm.data();
        active = QApplication::activeWindow();
        focus = QApplication::focusWidget();
    };
    count();
    ASSERT_EQ(host.runs, 1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(active, preview);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->window(), preview.data());
}

TEST_F(AnzahlZuege, SummaryViewCountsEachTrainAndTerminal)
{
    addMay();
    start();
    count([](Tfzeitraum *d) { d->Titel->setText("Züge im Mai"); });
    ASSERT_EQ(host.runs, 1);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(title, "Züge im Mai");
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Züge im Mai"});
    // The counts follow addMay: 101 on 22 days, Flensburg 2, Kiel 1, München 1. The inactive 401
    // and the April and June rows are left out.
    EXPECT_EQ(pages.textsOfItem("anzlabel"), (QStringList{"22 Einträge", "2 Einträge", "1 Eintrag", "1 Eintrag"}));
    EXPECT_EQ(pages.textsOfItem("exp"), (QStringList{"Hamburg (101)", "Flensburg (102)", "Kiel (102)", "München (201)"}));
    // No date, no heading.
    EXPECT_EQ(pages.bandNames().filter("details").size() + pages.bandNames().filter("QRGroup1").size(), 0);
    EXPECT_FALSE(pages.bandNames().contains("header"));
    EXPECT_EQ(messages().count(), 1); // the preview's printer setting, read before it was chosen
}

TEST_F(AnzahlZuege, DetailViewListsTheDatesUnderEachTrain)
{
    addMay();
    start();
    count([](Tfzeitraum *d) { d->detail->setChecked(true); });
    ASSERT_EQ(host.runs, 1);
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Anzahl der Züge 01.05.2007 - 31.05.2007"});
    EXPECT_EQ(pages.textsOfItem("QRExpr1"),
              (QStringList{"Hamburg (101)", "Flensburg (102)", "Kiel (102)", "München (201)"}));
    const QStringList dates = pages.textsOfItem("QRDBText1");
    // 26 dates are 22 + 2 + 1 + 1. From index 22 come Flensburg's 10th and 11th, Kiel's 10th and
    // München's 31st, in the same train order as the summary.
    ASSERT_EQ(dates.size(), 26);
    EXPECT_EQ(dates.first(), "01.05.2007");
    EXPECT_EQ(dates.mid(22), (QStringList{"10.05.2007", "11.05.2007", "10.05.2007", "31.05.2007"}));
    EXPECT_EQ(pages.textsOfItem("anzlabel"), (QStringList{"22 Einträge", "2 Einträge", "1 Eintrag", "1 Eintrag"}));
    EXPECT_TRUE(pages.textsOfItem("exp").isEmpty());
    EXPECT_FALSE(pages.bandNames().contains("header"));
}

TEST_F(AnzahlZuege, NoRowsOrAFailingSelectShowNoReport)
{
    addMay();
    start();
    struct Case
    {
        std::function<void(Tfzeitraum *)> fill;
        const char *message;
    } cases[] = {
        {[](Tfzeitraum *d) { d->von->setDate({2007, 5, 31}), d->bis->setDate({2007, 5, 1}); }, "Keine Daten vorhanden"},
        // June has rows of an inactive train only, and one of 101.
        {[](Tfzeitraum *d) { d->von->setDate({2007, 6, 2}), d->bis->setDate({2007, 6, 30}); }, "Keine Daten vorhanden"},
        {[this](Tfzeitraum *) { QFile::remove(m_dir->file("sql/anzahlzuege.sql")); }, "anzahlzuege.sql"},
    };
    for (const Case &c : cases) {
        // Clearing before each case makes the single expected message belong to that case alone.
        messages().clear();
        count(c.fill);
        ASSERT_EQ(messages().count(), 1);
        EXPECT_TRUE(messages().last().text.contains(c.message)) << messages().last().text.toStdString();
    }
    // No case may reach the preview host.
    EXPECT_EQ(host.runs, 0);
}

TEST_F(AnzahlZuege, PrintsFromThePreview)
{
    addMay();
    start();
    QTemporaryDir dir;
    PdfPrinterService printers(dir.filePath("anzahl.pdf"), {"Drucker A"});
    setPrinterService(&printers);
    // Clicking T8 inside the callback prints while the preview is open; the PDF printer service
    // writes the job so its text can be checked.
    host.onPreview = [](ReportPrinter &) {
        ASSERT_TRUE(common::PrevForm);
        common::PrevForm->T8->click();
    };
    count();
    ASSERT_EQ(printers.jobs().size(), 1);
    const QString text = pdfText(printers.pdfPath());
    EXPECT_TRUE(text.contains("Anzahl der Züge 01.05.2007 - 31.05.2007")) << text.toStdString();
    EXPECT_TRUE(text.contains("22 Einträge")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kiel (102)")) << text.toStdString();
}

TEST_F(AnzahlZuege, CountsTheDemoData)
{
    // The demo data are used with the real current time; SpeedButton1 moves the period one month
    // back from the current month before OK.
    platform::sys::Clock::set(QDateTime::currentDateTime());
    m_db = makeDatabase("demo.db", {"data/demo.sql"});
    writeIni(m_db);
    start();
    modals().expect(testsupport::ModalDouble::press("Button1", [](QDialog *d) {
                        testsupport::click(d, "SpeedButton1");
                    }),
                    "fzeitraum");
    ASSERT_TRUE(testsupport::click(FMain, "AnzahlZge1"));
    ASSERT_EQ(host.runs, 1);
    // Only lower bounds and one known terminal are checked, so changes elsewhere in the demo data
    // do not break the test.
    EXPECT_GT(pages.textsOfItem("anzlabel").size(), 10);
    EXPECT_TRUE(pages.textsOfItem("exp").contains("Hamburg-Waltershof (41017)"));
}
