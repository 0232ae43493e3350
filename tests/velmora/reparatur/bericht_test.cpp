// The repair reports through their menu items: the invoice report, the list, the sums, the parts
// by category; the current invoice from the repair window; printing; the demo folder.
#include "reparatur_fixture.h"

#include "velmora/BReparatur.h"
#include "velmora/BReparatursumme.h"
#include "velmora/FilterEteil.h"
#include "velmora/FilterREP.h"
#include "velmora/FilterREP2.h"
#include "velmora/Reparaturen1.h"
#include "velmora/main.h"

#include "platform/db/table.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/updown.h"

#include <QDir>
#include <QFile>

using namespace velmoratest;
using namespace platform::report;
using testsupport::click;
using testsupport::messages;
using testsupport::modals;
using velmora::FFilterREP;
using velmora::FFilterREP2;
using velmora::FMain;
using velmora::TFFilterEteilkat;

namespace {

// The item texts of one band name, page after page.
QStringList bandTexts(const PageList &pages, const QString &band)
{
    // Band names that occur on no page add nothing, so the result may be empty.
    QStringList out;
    for (const Page &p : pages.pages)
        out << p.textsOfBand(band);
    return out;
}

// Returns the first item, in page and then item order, whose name and text both match, or null.
// The pointer refers into pages and stays valid only while pages is unchanged.
const PageItem *findItem(const PageList &pages, const QString &name, const QString &text)
{
    for (const Page &p : pages.pages)
        for (const PageItem &i : p.items)
            if (i.name == name && i.text == text)
                return &i;
    return nullptr;
}

// Works on the FFilterREP global and not on its argument, which may be null as in the printer
// test. It clicks dball and Falle, the choices that print as (alle Daten) and (alle Fahrzeuge).
void allInvoices(QDialog *)
{
    click(FFilterREP->dball);
    click(FFilterREP->Falle);
}

} // namespace

TEST_F(ReparaturTest, InvoiceReportPrintsInvoicesByDateWithTheirParts)
{
    start();
    // Runs the menu item with the FFilterREP dialog set by allInvoices; the result is read from
    // pages and previewTitle.
    ASSERT_TRUE(report("BerichtReparaturen1", "FFilterREP", allInvoices));
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(previewTitle, "Bericht über Reparaturen");
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Bericht über Reparaturen"});
    EXPECT_EQ(pages.textsOfItem("QRSysData2"), QStringList{"15.06.2007"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"(alle Daten)"});
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), QStringList{"(alle Fahrzeuge)"});
    // The nine invoices in date order by Rec-Nr; later checks refer to them by position.
    EXPECT_EQ(pages.textsOfItem("RecNr"),
              QStringList({"R-09", "S-1", "R-17", "A-1", "R-20", "R-21", "N-1", "W-1", "S-2"}));
    EXPECT_EQ(pages.textsOfItem("Datum").first(), "15.12.2006");
    EXPECT_EQ(pages.textsOfItem("betrag").mid(0, 3), QStringList({"100,00 €", "30,00 €", "100,00 €"}));
    EXPECT_EQ(pages.textsOfItem("lDatum").size(), 9); // a heading line over each invoice
    // Parts under their invoice, the heading only above parts: have none.
    const QStringList bands = pages.bandNames();
    // Finds R-20's position among the invoices. Each invoice prints one DetailBand1, so the
    // matching band is found by counting DetailBand1 names in band order.
    const int r20 = int(pages.textsOfItem("RecNr").indexOf("R-20"));
    QStringList afterR20;
    int detail = -1;
    for (int i = 0; i < bands.size(); ++i) {
        // The prefix increment counts each DetailBand1 before the comparison, so the first one is
        // index 0, like r20.
        if (bands[i] == "DetailBand1" && ++detail == r20)
            afterR20 = bands.mid(i, 5);
    }
    // From R-20's band on, R-20 and R-21 each print a ChildBand1 and no QRSubDetail1 before the
    // next invoice starts.
    EXPECT_EQ(afterR20, QStringList({"DetailBand1", "ChildBand1", "DetailBand1", "ChildBand1", "DetailBand1"}));
    EXPECT_EQ(bands.count("QRBand1"), 7);
    EXPECT_EQ(bands.count("QRSubDetail1"), 10);
    EXPECT_EQ(pages.textsOfItem("Ersatzteil").mid(0, 4), QStringList({"Schlauch", "Bremsbelag", "Ölfilter", "Motoröl"}));
    EXPECT_EQ(pages.textsOfItem("Notiz").at(3), "7 Liter");
    // The long description wraps and its band grows.
    const PageItem *text = nullptr;
    for (const Page &p : pages.pages)
        for (const PageItem &i : p.items)
            if (i.name == "Beschreibung" && i.text.startsWith("Inspektion"))
                text = &i;
    ASSERT_TRUE(text);
    EXPECT_GT(text->lines.size(), 1);
    // The wrapped lines joined with spaces give the full text, so wrapping breaks only at spaces
    // and loses no word.
    EXPECT_EQ(text->lines.join(' '), text->text);
    // The sum of all printed net amounts.
    EXPECT_EQ(pages.textsOfItem("sumbetrag"), QStringList{"365,00 €"});
    EXPECT_EQ(pages.textsOfItem("QRSysData3"), QStringList({"Seite: 1", "Seite: 2"}));
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ReparaturTest, InvoiceReportOfOneVehicleAndYear)
{
    start();
    // The second "Transporter"; its invoice of 31.12.2007 is inside the year.
    ASSERT_TRUE(report("Rechnungen1", "FFilterREP", [](QDialog *) {
        click(FFilterREP->Fein);
        // Index 4 of the vehicle box is the vehicle with fid 5, as the filter below shows.
        pick(FFilterREP->Fahrbox, 4);
    }));
    EXPECT_EQ(pages.textsOfItem("RecNr"), QStringList{"S-2"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"01.01.2007 - 31.12.2007"});
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), QStringList{"Transporter"});
    EXPECT_EQ(pages.textsOfItem("sumbetrag"), QStringList{"20,00 €"});
    // The dataset filter holds the vehicle id and both year bounds as dd.MM.yyyy strings.
    EXPECT_EQ(velmora::BeReparatur->Reparaturen->Filter(), "fid = 5 and Datum >= '01.01.2007' and Datum <= '31.12.2007'");

    // Nothing in the period: nothing of the report prints.
    ASSERT_TRUE(report("Rechnungen1", "FFilterREP", [](QDialog *) { FFilterREP->jahr->setText("1995"); }));
    // With no invoice in 1995 there is no page at all, not even a title.
    EXPECT_EQ(pages.count(), 0);
}

TEST_F(ReparaturTest, RepairListHasOneLinePerInvoice)
{
    start();
    ASSERT_TRUE(report("BerichtReparaturbersicht1", "FFilterREP", allInvoices));
    ASSERT_EQ(pages.count(), 1);
    // The first page starts with the title, the column headings and the first detail line.
    EXPECT_EQ(pages.pages[0].bandNames().mid(0, 3), QStringList({"TitleBand1", "ColumnHeaderBand1", "DetailBand1"}));
    EXPECT_EQ(bandTexts(pages, "ColumnHeaderBand1"), QStringList({"Datum", "Rec-Nr", "Firma", "Kurztitel", "Betrag"}));
    EXPECT_EQ(pages.bandNames().count("DetailBand1"), 9);
    EXPECT_EQ(pages.textsOfItem("Firma").first(), "Krause");
    // The sixth invoice is a credit of -50,00 €, and it is part of the 365,00 € total.
    EXPECT_EQ(pages.textsOfItem("betrag").at(5), "-50,00 €");
    EXPECT_EQ(pages.textsOfItem("SUMBETRAG"), QStringList{"365,00 €"});
    EXPECT_EQ(pages.textsOfItem("QRSysData3"), QStringList{"Seite: 1"});
    // Left margin 20 mm.
    EXPECT_DOUBLE_EQ(findItem(pages, "Datum", "15.12.2006")->rect.left(), 20);
}

TEST_F(ReparaturTest, RepairSumsPerVehicle)
{
    start();
    // All vehicles, all dates: Kran's invoices add up to zero, invoice 17 belongs to no vehicle.
    ASSERT_TRUE(report("BerichtReparaturSummen1", "FFilterREP2", [](QDialog *) {
        click(FFilterREP2->Falle);
        click(FFilterREP2->dball);
    }));
    ASSERT_EQ(pages.count(), 1);
    // One line per vehicle, not per name: two vehicles called Transporter print separately.
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), QStringList({"Bagger", "Alt", "Transporter", "Transporter", "O'Brien"}));
    EXPECT_EQ(pages.textsOfItem("lsumme"), QStringList({"200,00 €", "80,00 €", "30,00 €", "20,00 €", "25,00 €"}));
    // Gross is not one fixed factor of net: 80,00 € gives 95,20 € (19 %), but 30,00 € gives 34,80
    // € (16 %).
    EXPECT_EQ(pages.textsOfItem("lbrutto"), QStringList({"235,00 €", "95,20 €", "34,80 €", "23,80 €", "29,75 €"}));
    EXPECT_EQ(pages.textsOfItem("lnettoG"), QStringList{"355,00 €"});
    // The grand totals are 200 + 80 + 30 + 20 + 25 = 355,00 € net and 235 + 95,20 + 34,80 + 23,80
    // + 29,75 = 418,55 € gross.
    EXPECT_EQ(pages.textsOfItem("lbruttoG"), QStringList{"418,55 €"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"(alle Daten)"});
    // The vehicle label stays empty when all vehicles are chosen.
    EXPECT_EQ(pages.textsOfItem("lfahrzeug"), QStringList{""});
    EXPECT_EQ(bandTexts(pages, "ColumnHeaderBand1"), QStringList({"Fahrzeug", "Netto", "Brutto"}));
    EXPECT_FALSE(pages.bandNames().contains("PageFooterBand1"));

    // Preparing again (as printing from the preview does) starts the totals from zero.
    velmora::bereparatursumme->bericht->Prepare();
    // A second Prepare gives the same totals, so they are reset and not added twice, which would
    // give 710,00 €.
    EXPECT_EQ(velmora::bereparatursumme->bericht->Pages().textsOfItem("lnettoG"), QStringList{"355,00 €"});
    EXPECT_EQ(velmora::bereparatursumme->bericht->Pages().textsOfItem("lbruttoG"), QStringList{"418,55 €"});

    // Active vehicles in 2007: the inactive ones and the one without flag are left out.
    ASSERT_TRUE(report("ReparaturSummen1", "FFilterREP2", [](QDialog *) {
        click(FFilterREP2->faktiv);
        click(FFilterREP2->dbvb);
    }));
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), QStringList({"Bagger", "O'Brien"}));
    EXPECT_EQ(pages.textsOfItem("lsumme"), QStringList({"100,00 €", "25,00 €"}));
    EXPECT_EQ(pages.textsOfItem("lbrutto"), QStringList({"119,00 €", "29,75 €"}));
    // The label reads aktiv for the active-only choice.
    EXPECT_EQ(pages.textsOfItem("lfahrzeug"), QStringList{"aktiv"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"01.01.2007 - 31.12.2007"});

    // Nothing in the period: title, headings and zero totals.
    ASSERT_TRUE(report("ReparaturSummen1", "FFilterREP2", [](QDialog *) { FFilterREP2->jahr->setText("1995"); }));
    ASSERT_EQ(pages.count(), 1);
    // The summary band prints even with no detail line.
    EXPECT_EQ(pages.bandNames(), QStringList({"TitleBand1", "ColumnHeaderBand1", "SummaryBand1"}));
    EXPECT_EQ(pages.textsOfItem("lnettoG"), QStringList{"0,00 €"});
    EXPECT_EQ(pages.textsOfItem("lbruttoG"), QStringList{"0,00 €"});
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ReparaturTest, PartsByCategory)
{
    start();
    struct Case
    {
        const char *name;
        // Each case sets the FFilterEteilkat dialog through its setter before the report runs. The
        // first setter changes nothing, so it shows the dialog's defaults.
        std::function<void(TFFilterEteilkat *)> set;
        QStringList groups, parts, sums;
        const char *zeitraum;
    } cases[] = {
        {"first showing: all dates, active vehicles", [](TFFilterEteilkat *) {},
         {"Bremse", "Getriebe", "Motor"},
         {"Bremsbelag", "Schlauch", "Ölfilter", "Motoröl", "Glühbirne"},
         {"30,00 €", "100,00 €", "125,00 €"}, "(alle Daten)"},
        {"all vehicles", [](TFFilterEteilkat *d) { click(d->Falle); },
         {"Bremse", "Getriebe", "Motor"},
         {"Bremsbelag", "Bremsbelag", "Bremsscheibe", "Schlauch", "Ölfilter", "Motoröl", "Glühbirne"},
         {"130,00 €", "100,00 €", "125,00 €"}, "(alle Daten)"},
        {"a period", [](TFFilterEteilkat *d) {
             click(d->dbvb);
             d->von->setDate(QDate(2007, 1, 1));
             d->bis->setDate(QDate(2007, 4, 1));
         },
         {"Motor"}, {"Ölfilter", "Motoröl", "Glühbirne"}, {"125,00 €"}, "01.01.2007 - 01.04.2007"},
        {"one year", [](TFFilterEteilkat *d) {
             click(d->dbjahr);
             // Steps the year down by one; the expected 2006 range shows the year starts at 2007.
             d->jupdown->Click(platform::ui::UDBtnType::btPrev);
             click(d->Falle);
         },
         {"Bremse", "Getriebe"}, {"Bremsbelag", "Schlauch"}, {"30,00 €", "100,00 €"}, "01.01.2006 - 31.12.2006"},
        {"a name with a quote", [](TFFilterEteilkat *d) {
             click(d->Fein);
             // Index 5 picks the vehicle with a quote in its name; its one part, Glühbirne,
             // prints.
             pick(d->Fahrbox, 5);
         },
         {"Motor"}, {"Glühbirne"}, {"25,00 €"}, "(alle Daten)"},
        {"two vehicles of one name", [](TFFilterEteilkat *d) {
             click(d->Fein);
             // Index 3: its Bremse parts sum to 50,00 €, against 130,00 € for Bremse over all
             // vehicles.
             pick(d->Fahrbox, 3);
         },
         {"Bremse"}, {"Bremsbelag", "Bremsscheibe"}, {"50,00 €"}, "(alle Daten)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The static_cast relies on report handing over the dialog named FFilterEteilkat.
        ASSERT_TRUE(report("EinzelteilenachKategorien2", "FFilterEteilkat",
                           [&c](QDialog *d) { c.set(static_cast<TFFilterEteilkat *>(d)); }));
        EXPECT_EQ(pages.textsOfItem("Kategorie"), c.groups);
        EXPECT_EQ(pages.textsOfItem("Ersatzteil"), c.parts);
        EXPECT_EQ(pages.textsOfItem("sumbetrag"), c.sums);
        EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{c.zeitraum});
        // Each category ends with its sum; nothing follows the last one but the page footer.
        EXPECT_EQ(pages.bandNames().mid(pages.bandNames().size() - 2), QStringList({"Footer", "PageFooterBand1"}));
        // A single page, numbered 1.
        EXPECT_EQ(pages.textsOfItem("QRSysData3"), QStringList{"1"});
    }
    // Nothing matches: nothing prints; the report form is freed after each run.
    ASSERT_TRUE(report("EinzelteilenachKategorien1", "FFilterEteilkat", [](QDialog *d) {
        click(static_cast<TFFilterEteilkat *>(d)->dbvb);
        static_cast<TFFilterEteilkat *>(d)->von->setDate(QDate(1995, 1, 1));
        static_cast<TFFilterEteilkat *>(d)->bis->setDate(QDate(1995, 1, 1));
    }));
    EXPECT_EQ(pages.count(), 0);
    // No object named BeEteilkat remains under the main window after the run.
    EXPECT_FALSE(FMain->findChild<QObject *>("BeEteilkat"));
    // Each run made its own dialog, kept hidden.
    EXPECT_EQ(FMain->findChildren<TFFilterEteilkat *>().size(), 7);
    EXPECT_EQ(messages().count(), 0);
}

// A category's parts come by invoice date; the vehicle's name beside each.
TEST_F(ReparaturTest, PartsByCategoryRunByDate)
{
    start();
    ASSERT_TRUE(report("EinzelteilenachKategorien2", "FFilterEteilkat",
                       [](QDialog *d) { click(static_cast<TFFilterEteilkat *>(d)->Falle); }));
    // Dates restart with each category: three Bremse parts from 31.12.2006, then Getriebe on
    // 15.12.2006, then three Motor parts. Sorting is therefore by date within category.
    EXPECT_EQ(pages.textsOfItem("datum"), QStringList({"31.12.2006", "10.02.2007", "31.12.2007", "15.12.2006",
                                                       "15.01.2007", "15.01.2007", "01.04.2007"}));
    EXPECT_EQ(pages.textsOfItem("Fahrzeug").mid(0, 3), QStringList({"Transporter", "Alt", "Transporter"}));
    EXPECT_EQ(pages.textsOfItem("Betrag").first(), "30,00 €");
}

TEST_F(ReparaturTest, CurrentInvoiceFromTheRepairWindow)
{
    start();
    click(FMain, "Reparaturen1");
    ASSERT_TRUE(velmora::Freparatur);
    velmora::TFreparatur *w = velmora::Freparatur;
    ASSERT_TRUE(w->Fahrzeug->Locate("Id", 1));
    ASSERT_TRUE(w->Reparatur->Locate("Id", 10));
    // A pending edit is posted first, so the report shows what the window shows.
    w->Reparatur->Edit();
    w->Reparatur->FieldByName("Kurztitel")->SetAsString("Große Inspektion");
    // host.runs counts report runs, so the click below must add exactly one.
    const int runs = host.runs;
    ASSERT_TRUE(click(w, "aktuelleRechnung1"));
    ASSERT_EQ(host.runs, runs + 1);
    EXPECT_EQ(pages.textsOfItem("RecNr"), QStringList{"R-17"});
    EXPECT_EQ(pages.textsOfItem("Kurztitel"), QStringList{"Große Inspektion"});
    // The title names the invoice and its firm, and the preview uses it as its caption.
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Rechnung: R-17 Meyer"});
    EXPECT_EQ(previewTitle, "Rechnung: R-17 Meyer");
    // The period and vehicle items keep their design texts, since no filter dialog fills them.
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"Zeitraum"});
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"), QStringList{"Fahrzeug"});
    EXPECT_EQ(pages.textsOfItem("Ersatzteil"), QStringList({"Ölfilter", "Motoröl"}));
    // The dataset is filtered to the one invoice by its Id.
    EXPECT_EQ(velmora::BeReparatur->Reparaturen->Filter(), "ID = 10");

    // Without an invoice nothing happens.
    ASSERT_TRUE(w->Fahrzeug->Locate("Id", 7));
    // Vehicle 7 has no invoices, so the current-invoice item runs no report.
    ASSERT_TRUE(w->Reparatur->IsEmpty());
    ASSERT_TRUE(click(w, "aktuelleRechnung1"));
    EXPECT_EQ(host.runs, runs + 1);

    // The other two items run the main window's launchers.
    modals().expect(testsupport::ModalDouble::press("Button2"), "FFilterREP");
    // Each queued Button2 press answers one FFilterREP dialog; pending 0 shows that both dialogs
    // opened.
    ASSERT_TRUE(click(w, "Rechnungen1"));
    modals().expect(testsupport::ModalDouble::press("Button2"), "FFilterREP");
    ASSERT_TRUE(click(w, "ReparaturListe1"));
    EXPECT_EQ(modals().pending(), 0);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(ReparaturTest, PrinterPrintsAfterAConfirmedSetUp)
{
    start();
    // The set-up dialog follows the option dialog.
    auto toPrinter = [](int setUp) {
        return [setUp](QDialog *) {
            allInvoices(nullptr);
            FFilterREP->Ziel->setItemIndex(1);
            modals().expect([setUp](QDialog *) { return setUp; }, "PrintDialog");
        };
    };
    // report returns false in both runs; a rejected set-up prints nothing.
    EXPECT_FALSE(report("BerichtReparaturbersicht1", "FFilterREP", toPrinter(QDialog::Rejected)));
    EXPECT_TRUE(printers->jobs().isEmpty());

    // An accepted set-up prints one job of one page, titled with the report's title.
    EXPECT_FALSE(report("BerichtReparaturbersicht1", "FFilterREP", toPrinter(QDialog::Accepted)));
    ASSERT_EQ(printers->jobs().size(), 1);
    EXPECT_EQ(printers->jobs()[0].title, "Bericht über Reparaturen");
    EXPECT_EQ(printers->jobs()[0].pagesPrinted, 1);
    EXPECT_EQ(modals().pending(), 0);
}

// A copy of the built demo folder: each report previews from its menu item, without a message.
TEST_F(ReparaturTest, DemoDataPreviewsEveryReport)
{
    const QString from = QStringLiteral(VELMORA_DEMO_DIR "/daten/zeb.db");
    // The demo database replaces the fixture's file before start, so the program opens the demo
    // data.
    QFile::remove(m_db);
    ASSERT_TRUE(QFile::copy(from, m_db));
    start();
    // The sums report object exists right after start.
    EXPECT_TRUE(velmora::bereparatursumme);
    ASSERT_TRUE(report("BerichtReparaturen1", "FFilterREP", allInvoices));
    EXPECT_EQ(pages.textsOfItem("RecNr").size(), 7);
    ASSERT_TRUE(report("BerichtReparaturbersicht1", "FFilterREP"));
    EXPECT_EQ(pages.textsOfItem("RecNr").size(), 7); // the choices of the first run
    ASSERT_TRUE(report("BerichtReparaturSummen1", "FFilterREP2", [](QDialog *) { click(FFilterREP2->dball); }));
    EXPECT_FALSE(pages.textsOfItem("lsumme").isEmpty());
    ASSERT_TRUE(report("EinzelteilenachKategorien2", "FFilterEteilkat"));
    // The demo's categories, in alphabetical order.
    EXPECT_EQ(pages.textsOfItem("Kategorie"), QStringList({"Elektrik", "Hydraulik", "Verschleißteile"}));
    // Messages are joined so that any message appears in the failure output.
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('|').toStdString();
}
