// The daily report: its pages, the filter while the preview is open, printing after the set-up,
// and closing the timetable window or the program during a preview.
#include "fixture.h"

#include "support/pdftext.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Zug.h"

#include "common/Report.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace trasseltest;
using namespace platform::report;
using testsupport::pdfText;
using trassel::Data;
using trassel::FMain;
using trassel::fzug;

namespace {

const QString LongRemark = QStringLiteral(
    "Lok defekt, Ersatzlok aus Maschen angefordert, Weiterfahrt erst nach Rangierfahrt und Bremsprobe");

class DailyReportTest : public TrasselTest
{
protected:
    QTemporaryDir out;
    PdfPrinterService printers{out.filePath("print.pdf"), {"Drucker A"}};
    CallbackPreviewHost host;

    // Monday 05.03.2007 of group Nord: three statistics trains late by 4, not at all (no actual
    // time) and 11 minutes, and one train that does not count.
    void SetUp() override
    {
        TrasselTest::SetUp();
        exec("INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, statistik, aktiv) VALUES"
             " (103, 'Bremerhaven Containerterminal Wilhelmshaven Süd', '1899-12-30 11:00:00', 1, 1, 1),"
             " (104, 'Lübeck', '1899-12-30 08:00:00', 1, 0, 1)");
        addDaily(101, "2007-03-05 00:00:00", "1899-12-30 09:00:00", "1899-12-30 09:04:00");
        addDaily(102, "2007-03-05 00:00:00", "1899-12-30 07:00:00");
        addDaily(103, "2007-03-05 00:00:00", "1899-12-30 11:00:00", "1899-12-30 11:11:00");
        addDaily(104, "2007-03-05 00:00:00", "1899-12-30 08:00:00", "1899-12-30 08:30:00");
        exec("UPDATE Tagesdaten SET Bemerkung = '" + LongRemark + "' WHERE Sollzeit = '1899-12-30 11:00:00'");
        setPrinterService(&printers);
        setPreviewHost(&host);
        start();
        fzug->setDatum->setDate(QDate(2007, 3, 5));
        fzug->setDatumChange();
    }
    void TearDown() override
    {
        setPreviewHost(nullptr);
        setPrinterService(nullptr);
        TrasselTest::TearDown();
    }

    int gridRows() const { return fzug->Gitter->dataModel()->rowCount(); }
};

} // namespace

TEST_F(DailyReportTest, PreviewShowsTheStatisticsRowsAndTheirSum)
{
    ASSERT_EQ(gridRows(), 4);
    int gridDuringPreview = -1;
    PageList pages;
    host.onPreview = [&](ReportPrinter &printer) {
        pages = printer.Pages();
        gridDuringPreview = gridRows();
        ASSERT_TRUE(common::PrevForm);
    };
    // The main menu's item always previews.
    ASSERT_TRUE(testsupport::click(FMain, "tagesbericht1"));
    ASSERT_EQ(host.runs, 1);
    EXPECT_TRUE(printers.jobs().isEmpty());

    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.pages[0].textsOfBand("TitleBand1"), QStringList{"Tagesbericht vom 05.03.2007 (Nord)"});
    EXPECT_EQ(pages.pages[0].textsOfBand("ColumnHeaderBand1"),
              (QStringList{"Datum", "Zug", "Terminal", "Sollzeit", "Istzeit", "Verspätung", "Bemerkung"}));
    EXPECT_EQ(pages.textsOfItem("Zug"), (QStringList{"102", "101", "103"}));
    EXPECT_EQ(pages.textsOfItem("Sollzeit"), (QStringList{"07:00", "09:00", "11:00"}));
    EXPECT_EQ(pages.textsOfItem("Istzeit"), (QStringList{"", "09:04", "11:11"}));
    EXPECT_EQ(pages.textsOfItem("Verspaetung"), (QStringList{"", "4", "11"}));
    EXPECT_EQ(pages.textsOfItem("Datum"), (QStringList{"05.03.2007", "05.03.2007", "05.03.2007"}));
    EXPECT_EQ(pages.textsOfItem("Summe"), QStringList{"15"});
    for (const PageItem &item : pages.pages[0].items) {
        if (item.name == "Terminal" && item.text.startsWith("Bremerhaven")) {
            EXPECT_TRUE(item.clip);
            EXPECT_EQ(item.lines.size(), 1);
        }
        if (item.name == "Bemerkung" && item.text == LongRemark)
            EXPECT_GT(item.lines.size(), 1); // wraps, the band grows
    }

    // While the preview was open the grid showed the statistics rows only; now all rows again,
    // the filter switched off with its text kept.
    EXPECT_EQ(gridDuringPreview, 3);
    EXPECT_EQ(gridRows(), 4);
    EXPECT_FALSE(Data->Tagesdaten->Filtered());
    EXPECT_EQ(Data->Tagesdaten->Filter(), "statistik");
}

TEST_F(DailyReportTest, PrintsOnlyAfterTheSetUpWasConfirmed)
{
    testsupport::modals().expect([](QDialog *) { return int(QDialog::Rejected); }, "PrintDialog");
    fzug->btbericht->setDown(true);
    ASSERT_TRUE(testsupport::click(fzug, "Ausdruck1"));
    EXPECT_TRUE(printers.jobs().isEmpty());
    EXPECT_FALSE(fzug->btbericht->isDown());
    EXPECT_EQ(host.runs, 0);
    EXPECT_FALSE(Data->Tagesdaten->Filtered());

    testsupport::modals().expect([](QDialog *) { return int(QDialog::Accepted); }, "PrintDialog");
    ASSERT_TRUE(testsupport::click(fzug, "btbericht"));
    ASSERT_EQ(printers.jobs().size(), 1);
    EXPECT_EQ(printers.jobs()[0].title, "Tagesbericht vom 05.03.2007 (Nord)");
    const QString text = pdfText(printers.pdfPath());
    EXPECT_TRUE(text.contains("Tagesbericht vom 05.03.2007 (Nord)")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\b15\\s*$", QRegularExpression::MultilineOption))) << text.toStdString();
    EXPECT_FALSE(text.contains("Lübeck")) << text.toStdString();
    EXPECT_FALSE(Data->Tagesdaten->Filtered());
    EXPECT_EQ(gridRows(), 4);
}

// Closing the timetable window, or the whole program, while the preview is open closes the
// preview first; the report ends and nothing is freed under it, though the window is gone.
TEST_F(DailyReportTest, ClosingDuringThePreviewClosesItFirst)
{
    for (const char *closing : {"fzug", "FMain"}) {
        SCOPED_TRACE(closing);
        testsupport::messages().clear();
        if (!fzug)
            FMain->Zeitplan1Click();
        bool previewGone = false;
        host.onPreview = [&](ReportPrinter &printer) {
            const QPointer<common::TPrevForm> preview = common::PrevForm;
            ASSERT_TRUE(preview);
            if (QByteArray(closing) == "fzug")
                EXPECT_TRUE(fzug->Close());
            else
                EXPECT_TRUE(FMain->close());
            EXPECT_FALSE(Data->Tagesdaten->Filtered());
            // What the preview's own event loop would do next: free what was closed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            previewGone = !preview && !printer.previewAttached();
            EXPECT_FALSE(fzug);
        };
        ASSERT_TRUE(testsupport::click(fzug, "Vorschau1"));
        EXPECT_TRUE(previewGone);
        EXPECT_FALSE(FMain->tagesbericht1->isEnabled());
        EXPECT_FALSE(Data->Tagesdaten->Filtered());
        // Only the preview's printer setting, never chosen yet, is reported.
        EXPECT_EQ(testsupport::messages().texts(), QStringList{"Fehler beim Holen der Daten für 'PrinterIndex'"});
    }
}
