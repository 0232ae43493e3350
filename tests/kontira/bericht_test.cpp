// The report dialog, report production and the statement and profit report layouts.
#include "reports.h"

#include "kontira/BContainer.h"
#include "kontira/Bericht.h"
#include "kontira/Daten.h"
#include "kontira/Abrechnung.h"
#include "kontira/main.h"

#include "platform/ui/application.h"
#include "platform/sys/clock.h"
#include "platform/sys/inifile.h"

#include <QFile>
#include "platform/sys/textfile.h"
#include <QRadioButton>

using namespace kontiratest;
using namespace platform::report;
using kontira::Fmain;
using kontira::TFBericht;
using testsupport::messages;
using testsupport::modals;

namespace {

// The longest customer name in the report data, compared in full with the texts of the report
// sections in several tests below.
const QString Baltic = QStringLiteral("Baltic Papierwerke und Verpackungsmaschinen Vertriebsgesellsc");

// Each request adds to previews, previewTitles and printers, so the tests count them after every
// step to see whether a step produced anything.
class BerichtTest : public ReportTest
{
protected:
    QString stored(const char *key) const
    {
        return platform::sys::IniFile(m_dir->file(QStringLiteral("kontira.ini")))
            .ReadString(QStringLiteral("Bericht"), QLatin1String(key), QStringLiteral("<none>"));
    }
    // Runs a menu item; fill sets up the dialog before "&OK" (shown receives the title it opened with).
    void viaMenu(const char *item, const std::function<void(TFBericht *)> &fill = {}, QString *shown = nullptr)
    {
        // The answer is queued before the click because the dialog opens modally inside it. The
        // title is read before fill runs, so shown holds what the dialog opened with, not what
        // fill typed.
        modals().expect(testsupport::ModalDouble::press("OKBtn",
                                                        [fill, shown](QDialog *d) {
                                                            auto *dialog = static_cast<TFBericht *>(d);
                                                            if (shown)
                                                                *shown = dialog->edTitel->Text();
                                                            if (fill)
                                                                fill(dialog);
                                                        }),
                        "FBericht");
        // An ASSERT in this void helper only ends the helper, so callers check the outcome again
        // through previews and stored.
        ASSERT_TRUE(testsupport::click(Fmain, item));
    }
    // Passes type, details and output straight to BerichtErstellen, so no dialog appears. The
    // default period is March 2004, which the expected jobs of the statement tests fall in.
    void produce(int type, int details, int output, QDate from = {2004, 3, 1}, QDate to = {2004, 3, 31})
    {
        platform::ui::guarded([&] { Fmain->BerichtErstellen(true, type, from, to, details, output); });
    }
};

} // namespace

TEST_F(BerichtTest, DialogPeriodFromMonthListAndYearArrows)
{
    // Fixing the clock makes a new dialog open on November 2026, with the first and last day of
    // that month as its period.
    platform::sys::Clock::set(QDateTime(QDate(2026, 11, 10), QTime(9, 0)));
    {
        TFBericht dialog;
        EXPECT_EQ(dialog.windowTitle(), "Bericht erstellen");
        EXPECT_EQ(dialog.Monatbox->Items().size(), 12);
        EXPECT_EQ(dialog.Monatbox->Text(), "November");
        EXPECT_EQ(dialog.Jahredit->text(), "2026");
        EXPECT_EQ(dialog.von->Text(), "01.11.2026");
        EXPECT_EQ(dialog.bis->Text(), "30.11.2026");
        EXPECT_EQ(dialog.Typ->ItemIndex(), 0);
        EXPECT_EQ(dialog.Ziel->ItemIndex(), 0);
        EXPECT_EQ(dialog.Details->ItemIndex(), 0);
    }
    // Each case is a typed year and chosen month with the period the dialog must derive. February
    // covers the leap years 2000, 2004 and 2008 (29 days) and the common year 2005 (28 days);
    // April gives 30 days.
    struct Case
    {
        int month, year;
        const char *von, *bis;
    } cases[] = {
        {1, 2000, "01.01.2000", "31.01.2000"}, {2, 2000, "01.02.2000", "29.02.2000"},
        {4, 2000, "01.04.2000", "30.04.2000"}, {1, 2004, "01.01.2004", "31.01.2004"},
        {2, 2004, "01.02.2004", "29.02.2004"}, {4, 2004, "01.04.2004", "30.04.2004"},
        {2, 2005, "01.02.2005", "28.02.2005"}, {4, 2005, "01.04.2005", "30.04.2005"},
        {2, 2008, "01.02.2008", "29.02.2008"}, {11, 2008, "01.11.2008", "30.11.2008"},
    };
    TFBericht dialog;
    // One dialog is reused for all cases: each sets the year text and the 0-based month index
    // (month 1 is index 0), then emits OnChange, the signal the period is recalculated from.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.month).arg(c.year).toStdString());
        dialog.Jahredit->setText(QString::number(c.year));
        dialog.Monatbox->setItemIndex(c.month - 1);
        emit dialog.Monatbox->OnChange();
        EXPECT_EQ(dialog.von->Text(), c.von);
        EXPECT_EQ(dialog.bis->Text(), c.bis);
    }
    // An arrow gives the whole year, whatever the month; the month list keeps its choice.
    dialog.Jahredit->setText("2004");
    dialog.Monatbox->setItemIndex(1);
    // Year 2004 with February chosen: btNext moves to 2005 and sets the period to the whole of
    // 2005, 01.01.2005 to 31.12.2005.
    dialog.Jahr->Click(platform::ui::UDBtnType::btNext);
    EXPECT_EQ(dialog.von->Text(), "01.01.2005");
    EXPECT_EQ(dialog.bis->Text(), "31.12.2005");
    EXPECT_EQ(dialog.Monatbox->ItemIndex(), 1);
    // A year outside 2000 to 2099, or no number, leaves the spinner on its last year.
    for (const char *typed : {"1999", "2100", "20x5", ""}) {
        dialog.Jahredit->setText(typed);
        emit dialog.Monatbox->OnChange();
        EXPECT_EQ(dialog.von->Text(), "01.02.2005") << typed;
    }
    // No message box may appear for any of the invalid years.
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, TitlesPerTypeAskedAndChosen)
{
    // start() brings up the main window with the fixture data, and the menu items used below exist
    // only after it.
    start();
    // No title stored: the default; OK stores it under the type.
    QString shown;
    // The item "Kundenabrechung1" opens the dialog on type 0, the customer statement.
    viaMenu("Kundenabrechung1", {}, &shown);
    EXPECT_EQ(shown, "Anlage zur Rechnung");
    EXPECT_EQ(stored("0"), "Anlage zur Rechnung");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previewTitles.last(), "Abrechnung-Kunden");

    // Asked from "Gewinn FERK", switched to "Kunde": the profit report's title on a customer
    // statement, stored under "0".
    viaMenu("GewinnFERK1",
            [](TFBericht *d) {
                // The profit item opened the dialog with "Gewinn FERK". Switching Typ to 0 keeps
                // that title, so it is written under key "0" and key "2" stays unwritten.
                d->Typ->setItemIndex(0);
                d->von->setDate({2004, 3, 1});
                d->bis->setDate({2004, 3, 31});
            },
            &shown);
    EXPECT_EQ(shown, "Gewinn FERK");
    EXPECT_EQ(stored("0"), "Gewinn FERK");
    EXPECT_EQ(stored("2"), "<none>");
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previewTitles.last(), "Abrechnung-Kunden");
    // The preview's window title follows the chosen type, while the printed Titel1 item carries
    // the text from the dialog.
    EXPECT_EQ(previews.last().textsOfItem("Titel1").value(0), "Gewinn FERK");

    // A stored title is shown; "Abbruch" produces and writes nothing.
    platform::sys::IniFile(m_dir->file("kontira.ini")).WriteString("Bericht", "1", "Gutschrift März");
    // The cancel callback first reads the stored title, then types "verworfen". If the title were
    // written on cancel, that text would show up in the ini file.
    modals().expect(testsupport::ModalDouble::press("CancelBtn",
                                                    [&shown](QDialog *d) {
                                                        auto *dialog = static_cast<TFBericht *>(d);
                                                        shown = dialog->edTitel->Text();
                                                        dialog->edTitel->setText("verworfen");
                                                    }),
                    "FBericht");
    // "Unternehmerabrechung1" opens on type 1, whose key holds the title written just above.
    ASSERT_TRUE(testsupport::click(Fmain, "Unternehmerabrechung1"));
    EXPECT_EQ(shown, "Gutschrift März");
    EXPECT_EQ(stored("1"), "Gutschrift März");
    EXPECT_EQ(previews.size(), 2);
    // The hidden dialog of the start-up is still there and was never shown.
    ASSERT_TRUE(kontira::FBericht);
    // Every dialog in these tests was answered by the modal double. The start-up instance
    // kontira::FBericht must still exist and never have been made visible.
    EXPECT_FALSE(kontira::FBericht->isVisible());
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, GivenValuesTellDetailsAndOutputApart)
{
    start();
    // Details "Erweitert", output "Vorschau": no dialog, a preview with the remarks band.
    produce(0, 1, 0);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0].bandNames().contains("BandErweitert"));
    EXPECT_TRUE(printers.jobs().isEmpty());

    // Details "Standard", output "Ausdruck": the set-up, then printing without remarks.
    modals().expect([](QDialog *) { return int(QDialog::Accepted); }, "PrintDialog");
    produce(0, 0, 1);
    EXPECT_EQ(previews.size(), 1);
    ASSERT_EQ(printers.jobs().size(), 1);
    EXPECT_EQ(printers.jobs()[0].title, "Abrechnung-Kunden");
    const QString text = pdfText(printers.pdfPath());
    EXPECT_TRUE(text.contains("Hansa Logistik")) << text.toStdString();
    // Details 0 leaves out the remarks band, so the text "Besonderheiten" is absent from the
    // print.
    EXPECT_FALSE(text.contains("Besonderheiten")) << text.toStdString();

    // A cancelled set-up prints nothing; the title is stored all the same.
    modals().expect([](QDialog *) { return int(QDialog::Rejected); }, "PrintDialog");
    // Type 2 with a rejected set-up: the job count stays 1, yet key "2" now holds the default
    // "Gewinn FERK", so the title is stored before printing.
    produce(2, 0, 1);
    EXPECT_EQ(printers.jobs().size(), 1);
    EXPECT_EQ(stored("2"), "Gewinn FERK");
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, CustomerStatementOneSectionPerCustomer)
{
    start();
    produce(0, 1, 0);
    ASSERT_EQ(previews.size(), 1);
    const PageList &pages = previews[0];
    // Two customers have jobs in March 2004, giving one section and one page each, with Baltic
    // before Hansa. The layout is landscape.
    ASSERT_EQ(pages.count(), 2);
    EXPECT_TRUE(pages.landscape);
    const QStringList headings{"Datum", "Pos-nr", "Fuss", "Ctr", "Nr", "Gewicht", "Aufnahme", "Aktion", "Adresse",
                               "Rückgabe", "VB", "ÜZ [h]", "ÜZ [€]", "Gesamt"};
    for (const Page &page : pages.pages) {
        EXPECT_EQ(page.textsOfItem("Titel1"), QStringList{"Anlage zur Rechnung"});
        EXPECT_EQ(page.textsOfItem("Zeitraum"), QStringList{"01.03.2004 - 31.03.2004"});
        EXPECT_EQ(page.textsOfBand("ChildBand1"), headings);
        EXPECT_FALSE(page.bandNames().contains("QRBand1"));
    }
    const Page &baltic = pages.pages[0];
    EXPECT_EQ(baltic.textsOfItem("lGruppe"), QStringList{Baltic});
    EXPECT_EQ(baltic.textsOfItem("PosNr"), QStringList{"A2"});
    // Baltic's only job, A2, has no overtime, 0,0 h and 0,00 €, so its total equals its net amount
    // of 200,00 €.
    EXPECT_EQ(baltic.textsOfItem("lUezeit"), QStringList{"0,0 h"});
    EXPECT_EQ(baltic.textsOfItem("lUezeitEUR"), QStringList{"0,00 €"});
    EXPECT_EQ(baltic.textsOfItem("lGesamt"), QStringList{"200,00 €"});
    // The footer lists the net sum, overtime hours, overtime amount and total. With a single job
    // these equal that job's own values.
    EXPECT_EQ(baltic.textsOfBand("PageFooterBand1"), (QStringList{"200,00 €", "0,0 h", "0,00 €", "200,00 €"}));

    const Page &hansa = pages.pages[1];
    EXPECT_EQ(hansa.textsOfItem("lGruppe"), QStringList{"Hansa Logistik"});
    EXPECT_EQ(hansa.textsOfItem("PosNr"), (QStringList{"A1", "A3"}));
    EXPECT_EQ(hansa.textsOfItem("Datum"), (QStringList{"01.03.2004", "31.03.2004"}));
    EXPECT_EQ(hansa.textsOfItem("lNetto"), (QStringList{"100,00 €", "50,00 €"}));
    // A1 has 2,0 h of overtime charged at 90,00 € on top of 100,00 €, giving 190,00 €. A3 has no
    // hours, shown as an empty text, with 0,00 € and a total of 50,00 €.
    EXPECT_EQ(hansa.textsOfItem("lUezeit"), (QStringList{"2,0 h", ""}));
    EXPECT_EQ(hansa.textsOfItem("lUezeitEUR"), (QStringList{"90,00 €", "0,00 €"}));
    EXPECT_EQ(hansa.textsOfItem("lGesamt"), (QStringList{"190,00 €", "50,00 €"}));
    // "Erweitert": the remarks band under every job, also without a remark.
    EXPECT_EQ(hansa.bandNames().count("BandErweitert"), 2);
    // A3's remarks band is still printed, with an empty text.
    EXPECT_EQ(hansa.textsOfItem("DBbesonderheiten"), (QStringList{"Rampe 3", ""}));
    // Footer: net 100 + 50 = 150,00 €, 2,0 h, 90,00 € of overtime, and a total of 190 + 50 =
    // 240,00 €.
    EXPECT_EQ(hansa.textsOfBand("PageFooterBand1"), (QStringList{"150,00 €", "2,0 h", "90,00 €", "240,00 €"}));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, ContractorStatementGroupsAndSumsTheContractorsSide)
{
    start();
    // "Kunden1" opens the dialog; Typ 1 and Details 1 turn it into the extended contractor
    // statement for March 2004.
    modals().expect(testsupport::ModalDouble::press("OKBtn",
                                                    [](QDialog *d) {
                                                        auto *dialog = static_cast<TFBericht *>(d);
                                                        dialog->von->setDate({2004, 3, 1});
                                                        dialog->bis->setDate({2004, 3, 31});
                                                        dialog->Typ->setItemIndex(1);
                                                        dialog->Details->setItemIndex(1);
                                                    }),
                    "FBericht");
    ASSERT_TRUE(testsupport::click(Fmain, "Kunden1"));
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previewTitles[0], "Abrechnung-Unternehmer");
    // Key "1" gets the default title, because no title was stored for type 1 before.
    EXPECT_EQ(stored("1"), "Anlage zur Rechnung");
    const PageList &pages = previews[0];
    ASSERT_EQ(pages.count(), 2);
    const Page &becker = pages.pages[0];
    EXPECT_EQ(becker.textsOfItem("lGruppe"), QStringList{"Becker Transporte"});
    EXPECT_EQ(becker.textsOfItem("PosNr"), (QStringList{"A1", "A2"}));
    EXPECT_EQ(becker.textsOfItem("lNetto"), (QStringList{"80,00 €", "150,00 €"}));
    EXPECT_EQ(becker.textsOfItem("lUezeit"), (QStringList{"1,0 h", "0,0 h"}));
    EXPECT_EQ(becker.textsOfItem("lUezeitEUR"), (QStringList{"30,00 €", "0,00 €"}));
    EXPECT_EQ(becker.textsOfItem("lGesamt"), (QStringList{"110,00 €", "150,00 €"}));
    EXPECT_EQ(becker.textsOfItem("DBbesonderheiten"), (QStringList{"Schlüssel holen", ""}));
    // Becker: net 80 + 150 = 230,00 €, and 1,0 h worth 30,00 € on A1, so the total is 110 + 150 =
    // 260,00 €.
    EXPECT_EQ(becker.textsOfBand("PageFooterBand1"), (QStringList{"230,00 €", "1,0 h", "30,00 €", "260,00 €"}));
    const Page &oezdemir = pages.pages[1];
    EXPECT_EQ(oezdemir.textsOfItem("lGruppe"), QStringList{"Özdemir Containerdienst"});
    EXPECT_EQ(oezdemir.textsOfBand("PageFooterBand1"), (QStringList{"40,00 €", "0,0 h", "0,00 €", "40,00 €"}));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, ProfitReportPerJobWithSummaryAndPageNumber)
{
    start();
    // The profit report (type 2) puts all three jobs on one page, each with its customer and
    // contractor.
    produce(2, 1, 0);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previewTitles[0], "Gewinn FERK");
    const PageList &pages = previews[0];
    ASSERT_EQ(pages.count(), 1);
    const Page &page = pages.pages[0];
    EXPECT_EQ(page.textsOfItem("QRSysData1"), QStringList{"Gewinn FERK"});
    EXPECT_EQ(page.textsOfItem("Zeitraum"), QStringList{"01.03.2004 - 31.03.2004"});
    EXPECT_EQ(page.textsOfItem("PosNr"), (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(page.textsOfItem("Kunde"), (QStringList{"Hansa Logistik", Baltic, "Hansa Logistik"}));
    EXPECT_EQ(page.textsOfItem("Unternehmer"),
              (QStringList{"Becker Transporte", "Becker Transporte", "Özdemir Containerdienst"}));
    // QRExpr2 holds the customer totals, QRExpr4 the contractor totals and QRExpr5 their
    // difference: 190 − 110 = 80, 200 − 150 = 50, 50 − 40 = 10.
    EXPECT_EQ(page.textsOfItem("QRExpr2"), (QStringList{"190,00 €", "200,00 €", "50,00 €"}));
    EXPECT_EQ(page.textsOfItem("QRExpr4"), (QStringList{"110,00 €", "150,00 €", "40,00 €"}));
    EXPECT_EQ(page.textsOfItem("QRExpr5"), (QStringList{"80,00 €", "50,00 €", "10,00 €"}));
    // Summary: customer net 100 + 200 + 50 = 350, overtime 90, total 440; contractor net 80 + 150
    // + 40 = 270, overtime 30, total 300; profit 440 − 300 = 140.
    EXPECT_EQ(page.textsOfBand("SummaryBand1"),
              (QStringList{"350,00 €", "90,00 €", "440,00 €", "270,00 €", "30,00 €", "300,00 €", "140,00 €"}));
    // The page-number item shows "- 1" on the single page.
    EXPECT_EQ(page.textsOfItem("QRSysData2"), QStringList{"- 1"});

    // A period without jobs: header, zero sums and the page number; an empty statement page.
    produce(2, 0, 0, {2003, 1, 1}, {2003, 1, 31});
    ASSERT_EQ(previews.size(), 2);
    ASSERT_EQ(previews[1].count(), 1);
    const Page &empty = previews[1].pages[0];
    EXPECT_TRUE(empty.textsOfBand("PageHeaderBand1").contains("Gewinn ZEB"));
    EXPECT_EQ(empty.textsOfItem("QRExpr12"), QStringList{"0,00 €"});
    EXPECT_EQ(empty.textsOfItem("QRSysData2"), QStringList{"- 1"});
    // The customer statement for the same empty period still produces one page.
    produce(0, 0, 0, {2003, 1, 1}, {2003, 1, 31});
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(previews[2].count(), 1);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, BadSqlFilesEndTheRequestWithAMessage)
{
    start();
    // Without the profit query file the request ends with one message naming that file, and no
    // preview is made.
    QFile::remove(m_dir->file("sql/berichtzeb.txt"));
    produce(2, 0, 0);
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("berichtzeb.txt")) << messages().last().text.toStdString();

    // A statement without a column the report needs.
    m_dir->writeText("sql/berichtcontainer.txt",
                     platform::sys::readTextFile(sourceFile("sql/berichtcontainer.txt")).remove(", dispo.Gewicht"));
    // The statement query now lacks the column dispo.Gewicht, and the message names the missing
    // column.
    produce(0, 0, 0);
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(messages().count(), 2);
    EXPECT_TRUE(messages().last().text.contains("Gewicht")) << messages().last().text.toStdString();
    // The title was stored before the report failed.
    EXPECT_EQ(stored("0"), "Anlage zur Rechnung");
}

TEST_F(BerichtTest, JobOfADeletedAddressIsReportedWithoutName)
{
    // Address 3 is the customer of A2. It is deleted before start, so the application loads
    // without it.
    exec("DELETE FROM Adresse WHERE id = 3");
    start();
    produce(0, 0, 0);
    ASSERT_EQ(previews.size(), 1);
    ASSERT_EQ(previews[0].count(), 2);
    // A2's section is still reported and comes first, with an empty group name.
    EXPECT_EQ(previews[0].pages[0].textsOfItem("lGruppe"), QStringList{""});
    EXPECT_EQ(previews[0].pages[0].textsOfItem("PosNr"), QStringList{"A2"});
    EXPECT_EQ(messages().count(), 0);
}

// The demo folder: the billing window lists jobs of the current month and a statement previews.
TEST_F(BerichtTest, DemoFolderListsTheCurrentMonthAndPreviewsAStatement)
{
    // Replaces the fixture database with the one from KONTIRA_RUN_DIR and copies its three query
    // files into sql/ of the test folder.
    const QString run = QStringLiteral(KONTIRA_RUN_DIR);
    QFile::remove(m_db);
    ASSERT_TRUE(QFile::copy(run + "/kontira.db", m_db));
    for (const char *name : {"AbrechnungErstellen.txt", "berichtcontainer.txt", "berichtzeb.txt"})
        m_dir->writeText(QString("sql/") + name, platform::sys::readTextFile(run + "/sql/" + name));
    start();
    // The toolbar button opens the billing window. Pending deletions are processed before its
    // pointer is used.
    ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
    flushDeletes();
    ASSERT_TRUE(kontira::Fabrechnung);
    const QDate today = platform::sys::Clock::today();
    // The billing window opens on the first day of the current month by the clock. RecordCount > 0
    // therefore needs demo jobs in that month.
    EXPECT_EQ(kontira::Fabrechnung->von->Date(), QDate(today.year(), today.month(), 1));
    EXPECT_GT(kontira::Fabrechnung->Q_Abrechnung->RecordCount(), 0);
    produce(0, 1, 0, kontira::Fabrechnung->von->Date(), kontira::Fabrechnung->bis->Date());
    ASSERT_EQ(previews.size(), 1);
    EXPECT_GE(previews[0].count(), 1);
    EXPECT_FALSE(previews[0].textsOfItem("PosNr").isEmpty());
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(BerichtTest, LongSectionContinuesWithoutRepeatingItsHeader)
{
    // Sixty jobs, B01 to B60, on 3 May 2004 for customer 1 and contractor 2, each with a net
    // amount of 10 for the customer.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
         " INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, NettoKunde, NettoUnternehmer)"
         " SELECT '2004-05-03 00:00:00', printf('B%02d', i), 1, 2, 10, 5 FROM n");
    start();
    produce(0, 0, 0, {2004, 5, 1}, {2004, 5, 31});
    ASSERT_EQ(previews.size(), 1);
    const PageList &pages = previews[0];
    ASSERT_GE(pages.count(), 2);
    // The items of all pages are combined: the group heading appears once, although the section
    // runs over at least two pages.
    EXPECT_EQ(pages.textsOfItem("lGruppe"), QStringList{"Hansa Logistik"});
    EXPECT_EQ(pages.textsOfItem("PosNr").size(), 60);
    // The column headings in ChildBand1 are not repeated on the continuation page.
    EXPECT_FALSE(pages.pages[1].bandNames().contains("ChildBand1"));
    // 60 × 10,00 € = 600,00 €, printed as a single sum for the whole section.
    EXPECT_EQ(pages.textsOfItem("SumNetto"), QStringList{"600,00 €"});
}
