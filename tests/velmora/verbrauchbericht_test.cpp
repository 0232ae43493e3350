// The consumption reports: the options dialog, its filters, the launcher and the pages of the
// daily, monthly and average reports.
#include "fixture.h"

#include "velmora/BVerbrauch.h"
#include "velmora/BVerbrauchdurchschnitt.h"
#include "velmora/BVerbrauchmon.h"
#include "velmora/FilterVB.h"
#include "velmora/main.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/updown.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using namespace velmoratest;
using namespace platform::report;
using testsupport::messages;
using testsupport::modals;
using velmora::FFilterVB;
using velmora::TFFilterVB;
using velmora::VerbrauchAuswahl;

namespace {

// Adds consumption rows to the base database, routes previews and printing to local doubles, and
// creates the forms before each test.
class VerbrauchBericht : public VelmoraTest
{
protected:
    // Radlader (1, active): Diesel in March, oil in April. Bagger 210 (4, active): Diesel, oil,
    // Diesel in May, Diesel in June without hours. Bagger 320 (2) is inactive, without records.
    void SetUp() override
    {
        VelmoraTest::SetUp();
        // Worked totals: Radlader, March Diesel: 60 + 30 = 90 L over 10 + 5 = 15 h, and only the
        // first row has a price (60 €). Bagger 210, May Diesel: 60 + 40 = 100 L, 40 h, 72 + 48 =
        // 120 €.
        exec("INSERT INTO Verbrauch (Fid, Datum, Vtyp, Menge, Std, Preis) VALUES"
             " (1, '2006-03-05 00:00:00', 1, 60, 10, 1.0),"
             " (1, '2006-03-20 00:00:00', 1, 30, 5, NULL),"
             " (1, '2006-04-10 00:00:00', 4, 2, 0, NULL),"
             " (4, '2006-05-01 00:00:00', 1, 60, 40, 1.2),"
             " (4, '2006-05-02 00:00:00', 4, 1, 0, 4.0),"
             " (4, '2006-05-03 00:00:00', 1, 40, 0, 1.2),"
             " (4, '2006-06-01 00:00:00', 1, 5, 0, NULL)");
        // The host and the printer are installed before start(), so the forms are created with
        // them in place.
        setPreviewHost(&host);
        setPrinterService(&printers);
        host.onPreview = [this](ReportPrinter &printer) { pages = printer.Pages(); };
        // Tests that need other data call FreeForms, change the tables and call start() again.
        start();
        ASSERT_TRUE(FFilterVB);
    }
    void TearDown() override
    {
        // The global services are cleared before the base TearDown runs.
        setPreviewHost(nullptr);
        setPrinterService(nullptr);
        VelmoraTest::TearDown();
    }

    // Runs "Bericht Verbrauch"; fill sets up the dialog before "&OK".
    // With printSetUp set, the printer set-up that follows is accepted or cancelled.
    void launch(const std::function<void(TFFilterVB *)> &fill, std::optional<bool> printSetUp = {})
    {
        // Cleared so that a run without a preview leaves no pages from an earlier launch.
        pages = {};
        // The double receives the dialog, casts it to TFFilterVB, runs fill and presses "&OK".
        modals().expect(testsupport::ModalDouble::press("Button1", [fill](QDialog *d) {
                            fill(static_cast<TFFilterVB *>(d));
                        }),
                        "FFilterVB");
        // Only when printSetUp is given does a second double answer the "PrintDialog" with
        // Accepted or Rejected.
        if (printSetUp)
            modals().expect([ok = *printSetUp](QDialog *) { return int(ok ? QDialog::Accepted : QDialog::Rejected); },
                            "PrintDialog");
        // An ASSERT here ends only launch itself; the calling test goes on and checks host.runs.
        ASSERT_TRUE(testsupport::click(velmora::FMain, "BerichtVerbrauch1"));
    }
    static void chooseVehicle(TFFilterVB *d, const QString &name)
    {
        d->Fein->setChecked(true);
        d->Fahrbox->setItemIndex(d->Fahrbox->findText(name));
        // The change handler is called after setting the index, so the dialog takes the vehicle as
        // a user's choice would.
        d->FahrboxChange();
    }
    static void chooseConsumable(TFFilterVB *d, const QString &name)
    {
        d->Bein->setChecked(true);
        d->Mittelbox->setItemIndex(d->Mittelbox->findText(name));
        // Likewise for the consumable: the handler sets the chosen consumable's Id.
        d->MittelboxChange();
    }

    // out is declared before printers because printers' initialiser calls out.filePath; members
    // are initialised in declaration order.
    QTemporaryDir out;
    PdfPrinterService printers{out.filePath("print.pdf"), {"Drucker A"}};
    CallbackPreviewHost host;
    PageList pages;
};

} // namespace

// ComposeVerbrauchFilter is checked without any dialog. "Ein" consumable adds "Vtyp = 4". Both
// "Bereich" and "Jahr" take the dates from von and bis. Active vehicles give "aktiv", one vehicle
// gives "id = 7", and all vehicles give nothing.
TEST(VerbrauchFilter, ComposesFiltersAndLabels)
{
    using A = VerbrauchAuswahl;
    struct Case
    {
        A::Mittel mittel;
        A::Fahrzeuge fahrzeuge;
        A::Zeitraum zeitraum;
        bool durchschnitt;
        const char *verbrauch, *fahrzeug, *zeitraumText, *name;
    } cases[] = {
        {A::Mittel::Alle, A::Fahrzeuge::Aktiv, A::Zeitraum::Alle, false, "", "aktiv", "(alle Daten)", ""},
        {A::Mittel::Ein, A::Fahrzeuge::Ein, A::Zeitraum::Bereich, false,
         "Vtyp = 4 and Datum >= '01.03.2006' and Datum <= '31.03.2006'", "id = 7", "01.03.2006 - 31.03.2006", ""},
        {A::Mittel::Ein, A::Fahrzeuge::Alle, A::Zeitraum::Jahr, false,
         "Vtyp = 4 and Datum >= '01.03.2006' and Datum <= '31.03.2006'", "", "01.03.2006 - 31.03.2006", ""},
        {A::Mittel::Alle, A::Fahrzeuge::Alle, A::Zeitraum::Bereich, false,
         "Datum >= '01.03.2006' and Datum <= '31.03.2006'", "", "01.03.2006 - 31.03.2006", ""},
        {A::Mittel::Ein, A::Fahrzeuge::Ein, A::Zeitraum::Alle, true, "Vtyp = 4", "id = 7", "(alle Daten)", "Bag'ger"},
    };
    for (const Case &c : cases) {
        // The trace names the expected filter; for the first case it is empty.
        SCOPED_TRACE(c.verbrauch);
        A a;
        a.mittel = c.mittel;
        a.fahrzeuge = c.fahrzeuge;
        a.zeitraum = c.zeitraum;
        a.durchschnitt = c.durchschnitt;
        a.verbrauchsId = "4";
        a.fahrzeugAuswahlId = "7";
        a.von = QDate(2006, 3, 1);
        a.bis = QDate(2006, 3, 31);
        a.fahrbox = "Bag'ger";
        const auto r = velmora::ComposeVerbrauchFilter(a);
        EXPECT_EQ(r.VerbrauchFilter, c.verbrauch);
        EXPECT_EQ(r.FahrzeugFilter, c.fahrzeug);
        EXPECT_EQ(r.ZeitraumText, c.zeitraumText);
        // A name is expected only in the average case, and its quote stays as given: "Bag'ger".
        EXPECT_EQ(r.FahrzeugName, c.name);
    }
}

TEST_F(VerbrauchBericht, DialogStartsWithTheListsAndTheCurrentYear)
{
    TFFilterVB *d = FFilterVB;
    EXPECT_EQ(d->windowTitle(), "Bericht erstellen");
    // Four vehicles and two consumables in the tables' order. Every choice starts on "alle" or
    // "aktiv", so these lists are disabled.
    EXPECT_EQ(d->Fahrbox->Items(), (QStringList{"Radlader L 120", "Bagger 320", "Anhänger", "Bagger 210"}));
    EXPECT_EQ(d->Mittelbox->Items(), (QStringList{"Diesel", "Öl"}));
    EXPECT_EQ(d->jahr->Text(), "2007");
    EXPECT_EQ(d->von->Date(), QDate(2007, 1, 1));
    EXPECT_EQ(d->bis->Date(), QDate(2007, 12, 31));
    EXPECT_FALSE(d->jahr->isEnabled());
    EXPECT_FALSE(d->Mittelbox->isEnabled());
    EXPECT_FALSE(d->Fahrbox->isEnabled());

    // "Monatlich": one consumable (the first) and one year.
    d->Btyp->setItemIndex(1);
    EXPECT_TRUE(d->Bein->Checked());
    EXPECT_FALSE(d->Balle->isEnabled());
    EXPECT_TRUE(d->dbjahr->Checked());
    EXPECT_FALSE(d->dball->isEnabled());
    EXPECT_FALSE(d->dbvb->isEnabled());
    EXPECT_EQ(d->VerbrauchsId, "1");
    // Moving the arrows to 2006 sets the whole year 2006 in the pickers.
    d->UpDown1->setPosition(2006);
    EXPECT_EQ(d->von->Date(), QDate(2006, 1, 1));
    EXPECT_EQ(d->bis->Date(), QDate(2006, 12, 31));

    // A year box holding letters: the conversion message, the pickers stay.
    messages().clear();
    d->jahr->setText("20x6");
    EXPECT_EQ(messages().count(), 1);
    EXPECT_EQ(d->von->Date(), QDate(2006, 1, 1));
    // A valid year is restored before the next step.
    d->jahr->setText("2006");

    // "Durchschnitt": one vehicle (the first), no "aktive" choice, the title set.
    d->Btyp->setItemIndex(2);
    EXPECT_TRUE(d->Fein->Checked());
    EXPECT_FALSE(d->faktiv->isEnabled());
    EXPECT_FALSE(d->Falle->isEnabled());
    EXPECT_EQ(d->FahrzeugAuswahlId, "1");
    EXPECT_EQ(d->Titel->Text(), "Durchschnittsverbrauch");
    // Back to the daily report: the other choices are enabled again, but "ein Fahrzeug" stays
    // checked.
    d->Btyp->setItemIndex(0);
    EXPECT_TRUE(d->faktiv->isEnabled());
    EXPECT_TRUE(d->Balle->isEnabled());
    EXPECT_TRUE(d->Fein->Checked());
}

TEST_F(VerbrauchBericht, EmptyListsOfferNoChoiceThatNeedsThem)
{
    // The forms are freed before the tables change, because the lists are filled when the forms
    // are created.
    velmora::FreeForms();
    // Without consumables, "ein" consumable and the monthly and average reports are disabled,
    // while "ein Fahrzeug" still works.
    exec("DELETE FROM Typ WHERE Verbrauch IS NOT NULL");
    start();
    EXPECT_FALSE(FFilterVB->Bein->isEnabled());
    EXPECT_FALSE(FFilterVB->Btyp->Buttons(1)->isEnabled());
    EXPECT_FALSE(FFilterVB->Btyp->Buttons(2)->isEnabled());
    EXPECT_TRUE(FFilterVB->Fein->isEnabled());
    velmora::FreeForms();
    // With no vehicles but one consumable, the monthly report is allowed and the average report is
    // not.
    exec("DELETE FROM Fahrzeug");
    exec("INSERT INTO Typ (Verbrauch) VALUES ('Diesel')");
    start();
    EXPECT_TRUE(FFilterVB->Bein->isEnabled());
    EXPECT_TRUE(FFilterVB->Btyp->Buttons(1)->isEnabled());
    EXPECT_FALSE(FFilterVB->Fein->isEnabled());
    EXPECT_FALSE(FFilterVB->Btyp->Buttons(2)->isEnabled());
}

TEST_F(VerbrauchBericht, DailyReportColumnsHeadingsAndSums)
{
    launch([](TFFilterVB *) {});
    ASSERT_EQ(host.runs, 1);
    ASSERT_TRUE(velmora::Be_Verbrauch);
    // The default "aktiv" choice becomes the vehicle table's filter, and two vehicles are printed.
    EXPECT_EQ(velmora::Be_Verbrauch->MasterTable->Filter(), "aktiv");
    ASSERT_EQ(pages.count(), 1);
    const Page &p = pages.pages[0];
    EXPECT_EQ(p.textsOfItem("QRSysData1"), QStringList{"Bericht: Fahrzeugverbrauch"});
    EXPECT_EQ(p.textsOfItem("Zeitraum"), QStringList{"(alle Daten)"});
    EXPECT_EQ(p.textsOfItem("Fahrzeug"), (QStringList{"Radlader L 120", "Bagger 210"}));
    // A heading at every change of consumable, also when one comes back.
    EXPECT_EQ(p.textsOfItem("Verbrauch"), (QStringList{"Diesel", "Öl", "Diesel", "Öl", "Diesel"}));
    EXPECT_EQ(p.textsOfItem("Datum"), (QStringList{"05.03.2006", "20.03.2006", "10.04.2006", "01.05.2006",
                                                   "02.05.2006", "03.05.2006", "01.06.2006"}));
    // Zero hours print as blank " h" and leave the hourly rate empty: 60 / 10 = 6,00, 30 / 5 =
    // 6,00, 60 / 40 = 1,50.
    EXPECT_EQ(p.textsOfItem("Std"), (QStringList{"10 h", "5 h", " h", "40 h", " h", " h", " h"}));
    EXPECT_EQ(p.textsOfItem("Menge"), (QStringList{"60 L", "30 L", "2 L", "60 L", "1 L", "40 L", "5 L"}));
    EXPECT_EQ(p.textsOfItem("verbrauchstd"), (QStringList{"6,00", "6,00", "", "1,50", "", "", ""}));
    // The price is quantity × price: 60 × 1.0, 60 × 1.2, 1 × 4.0 and 40 × 1.2. It is blank where
    // the price is NULL.
    EXPECT_EQ(p.textsOfItem("Gesamtpreis"), (QStringList{"60,00 €", "", "", "72,00 €", "4,00 €", "48,00 €", ""}));
    // Sums: 10 + 5 + 40 = 55 h; 60 + 30 + 2 + 60 + 1 + 40 + 5 = 198 L; 60 + 72 + 4 + 48 = 184 €.
    EXPECT_EQ(p.textsOfItem("SumStd"), QStringList{"55,00 h"});
    EXPECT_EQ(p.textsOfItem("SumMenge"), QStringList{"198 L"});
    EXPECT_EQ(p.textsOfItem("SumPreis"), QStringList{"184,00 €"});
    EXPECT_EQ(p.textsOfItem("QRSysData3"), QStringList{"Seite 1"});
    // Each vehicle in a column of its own.
    QList<double> x;
    for (const BandPlacement &b : p.bands)
        if (b.name == "DetailBand1" || b.name == "QRSubDetail1")
            x << b.rect.x();
    // Nine bands: Radlader has one detail band and 3 sub-details, Bagger 210 has one and 4. The
    // first four share an x position, and the last five share a second x position at least 50 to
    // the right.
    ASSERT_EQ(x.size(), 9);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(x[i], x[0]);
    EXPECT_GT(x[4], x[0] + 50);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(x[i], x[4]);

    // One consumable, one vehicle, a period: no headings, the consumable in the title.
    launch([this](TFFilterVB *d) {
        chooseConsumable(d, "Diesel");
        chooseVehicle(d, "Bagger 210");
        d->dbvb->setChecked(true);
        d->von->setDate({2006, 5, 1});
        d->bis->setDate({2006, 5, 31});
    });
    ASSERT_EQ(host.runs, 2);
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Bericht: Fahrzeugverbrauch (Diesel)"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"01.05.2006 - 31.05.2006"});
    EXPECT_TRUE(pages.textsOfItem("Verbrauch").isEmpty());
    EXPECT_EQ(pages.textsOfItem("Menge"), (QStringList{"60 L", "40 L"}));
    // May Diesel only: 72 + 48 = 120 €. The oil on 02.05 is excluded.
    EXPECT_EQ(pages.textsOfItem("SumPreis"), QStringList{"120,00 €"});
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VerbrauchBericht, MonthlyReportFillsTheTwelveMonths)
{
    // "Monatlich" with every vehicle, including the inactive one, for 2006.
    launch([](TFFilterVB *d) {
        d->Btyp->setItemIndex(1);
        d->Falle->setChecked(true);
        d->UpDown1->setPosition(2006);
    });
    ASSERT_EQ(host.runs, 1);
    ASSERT_TRUE(velmora::Be_Verbrauchmon);
    EXPECT_TRUE(pages.landscape);
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Bericht: Fahrzeugverbrauch (Diesel)"});
    EXPECT_EQ(pages.textsOfItem("Zeitraum"), QStringList{"01.01.2006 - 31.12.2006"});
    EXPECT_EQ(pages.textsOfItem("Fahrzeug"),
              (QStringList{"Radlader L 120", "Bagger 320", "Anhänger", "Bagger 210"}));
    // Radlader in March: 15 h, 90 L, 6 L / h, 60 €; April's oil is not Diesel.
    EXPECT_EQ(pages.textsOfItem("Stunden3"), (QStringList{"15.00 h", "0.00 h", "0.00 h", "0.00 h"}));
    EXPECT_EQ(pages.textsOfItem("Menge3"), (QStringList{"90.00 L", "0.00 L", "0.00 L", "0.00 L"}));
    EXPECT_EQ(pages.textsOfItem("Verbrauch3"), (QStringList{"6.00 L / h", "0.00 L / h", "0.00 L / h", "0.00 L / h"}));
    EXPECT_EQ(pages.textsOfItem("Preis3"), (QStringList{"60.00 €", "0.00 €", "0.00 €", "0.00 €"}));
    // Bagger 210: May 40 h, 100 L; June litres without hours.
    EXPECT_EQ(pages.textsOfItem("Verbrauch5").last(), "2.50 L / h");
    EXPECT_EQ(pages.textsOfItem("Menge6").last(), "5.00 L");
    EXPECT_EQ(pages.textsOfItem("Verbrauch6").last(), "0.00 L / h");
    // A vehicle without records: every cell 0.00.
    QStringList bagger320;
    for (const Page &page : pages.pages)
      for (const PageItem &i : page.items)
        if (i.band == "DetailBand1" && QRegularExpression("^(Stunden|Menge|Verbrauch|Preis)\\d+$").match(i.name).hasMatch())
            bagger320 << i.text;
    // 4 vehicles × 4 measures × 12 months. Cells 48 to 95 belong to the second vehicle, Bagger
    // 320, because the cells are collected vehicle by vehicle.
    ASSERT_EQ(bagger320.size(), 4 * 48);
    for (int i = 48; i < 96; ++i)
        EXPECT_TRUE(bagger320[i].startsWith("0.00 ")) << bagger320[i].toStdString();
    EXPECT_EQ(pages.textsOfItem("QRSysData3"), (QStringList{"Seite 1", "Seite 2"}));
}

TEST_F(VerbrauchBericht, AverageReportRatiosOfTotals)
{
    launch([this](TFFilterVB *d) {
        d->Btyp->setItemIndex(2);
        chooseVehicle(d, "Bagger 210");
        d->dbvb->setChecked(true);
        d->von->setDate({2006, 5, 1});
        d->bis->setDate({2006, 5, 31});
    });
    ASSERT_EQ(host.runs, 1);
    ASSERT_TRUE(velmora::Be_VerbrauchDS);
    // "Durchschnitt" uses the first consumable (Vtyp 1), the period and fid 4 together in one
    // filter.
    EXPECT_EQ(velmora::Be_VerbrauchDS->DetailTable->Filter(),
              "Vtyp = 1 and Datum >= '01.05.2006' and Datum <= '31.05.2006' and fid = 4");
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Durchschnittsverbrauch (Diesel)"});
    EXPECT_EQ(pages.textsOfItem("kfz"), QStringList{"Bagger 210"});
    EXPECT_EQ(pages.textsOfItem("zeit"), QStringList{"40 h"});
    EXPECT_EQ(pages.textsOfItem("menge"), QStringList{"100 L"});
    EXPECT_EQ(pages.textsOfItem("preis"), QStringList{"120,00 €"});
    // The averages come from totals: 100 L / 40 h = 2,50, and 120 € / 100 L = 1,20.
    EXPECT_EQ(pages.textsOfItem("proStunde"), QStringList{"2,50"});
    EXPECT_EQ(pages.textsOfItem("proLiter"), QStringList{"1,20"});
    EXPECT_EQ(pages.textsOfItem("sumpreislabel"), QStringList{"€"});

    // June: litres without hours give an empty average, the report goes on.
    launch([](TFFilterVB *d) {
        d->von->setDate({2006, 6, 1});
        d->bis->setDate({2006, 6, 30});
    });
    ASSERT_EQ(host.runs, 2);
    EXPECT_EQ(pages.textsOfItem("proStunde"), QStringList{""});
    EXPECT_EQ(pages.textsOfItem("menge"), QStringList{"5 L"});

    // Nothing matching: no page at all.
    launch([](TFFilterVB *d) { d->von->setDate({2005, 1, 1}); d->bis->setDate({2005, 1, 2}); });
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(VerbrauchBericht, SecondShowingKeepsChoicesAndResetsTheTitle)
{
    launch([this](TFFilterVB *d) {
        d->Titel->setText("Mein Titel");
        chooseConsumable(d, "Öl");
        d->Falle->setChecked(true);
    });
    // The edited title is printed with the chosen consumable appended.
    EXPECT_EQ(pages.textsOfItem("QRSysData1"), QStringList{"Mein Titel (Öl)"});
    QString title;
    bool oel = false, alle = false;
    modals().expect([&](QDialog *dialog) {
        auto *d = static_cast<TFFilterVB *>(dialog);
        title = d->Titel->Text();
        oel = d->Bein->Checked() && d->Mittelbox->Text() == "Öl";
        alle = d->Falle->Checked();
        return int(QDialog::Rejected);
    }, "FFilterVB");
    const QPointer<velmora::TBe_Verbrauch> before = velmora::Be_Verbrauch;
    // A second menu item shows the same dialog. The double records its state and rejects it.
    ASSERT_TRUE(testsupport::click(velmora::FMain, "Verbrauch2"));
    // The title is back to its default, while the consumable and vehicle choices remain.
    EXPECT_EQ(title, "Bericht: Fahrzeugverbrauch");
    EXPECT_TRUE(oel);
    EXPECT_TRUE(alle);
    // "Abbruch": no new report form, nothing shown.
    EXPECT_EQ(velmora::Be_Verbrauch, before);
    EXPECT_EQ(host.runs, 1);
}

TEST_F(VerbrauchBericht, PrinterOnlyAfterAConfirmedSetUp)
{
    // The target is the printer, and the printer set-up is rejected, so no job is created.
    launch([](TFFilterVB *d) { d->Ziel->setItemIndex(1); }, false);
    EXPECT_TRUE(printers.jobs().isEmpty());
    // The kept choice still targets the printer; with the set-up accepted, exactly one job is
    // created, and no preview runs at all.
    launch([](TFFilterVB *) {}, true);
    ASSERT_EQ(printers.jobs().size(), 1);
    EXPECT_EQ(printers.jobs()[0].title, "Bericht: Fahrzeugverbrauch");
    EXPECT_EQ(host.runs, 0);
}
