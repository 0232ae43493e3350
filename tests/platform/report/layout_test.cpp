// Small reports over in-memory datasets, checked on the page list.
#include "memorydataset.h"

#include "platform/report/report.h"
#include "platform/report/textmetrics.h"
#include "platform/sys/clock.h"
#include "platform/sys/errors.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform::report;
using reporttest::MemoryDataSet;

namespace {

// Builds a list of n copies of s, for comparing a page whose bands all share one name.
QStringList repeat(const QString &s, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << s;
    return out;
}

// Returns the first item with that name on the page, or nullptr; the pointer refers into
// page.items and is valid only while that page exists.
const PageItem *item(const Page &page, const QString &name)
{
    for (const PageItem &i : page.items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// A list over a table: title, column header, detail, summary and page footer.
struct ListReport
{
    // Members are initialised in declaration order, so table and bericht exist before the bands
    // created with bericht as their report.
    MemoryDataSet table{"Reparaturen", {"Firma", "Betrag"}};
    Report bericht;
    Band *title = new Band(&bericht, BandType::Title, "TitleBand1", 20);
    Band *heading = new Band(&bericht, BandType::ColumnHeader, "ColumnHeaderBand1", 6);
    Band *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    Band *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 8);
    Band *footer = new Band(&bericht, BandType::PageFooter, "PageFooterBand1", 6);
    Expr *sum = nullptr;

    // Fills rows Firma 1 to Firma n with Betrag i * 1.5 and places the items. A width of 0 lets an
    // item size itself to its text, and the page number prints after the fixed text "Seite: ".
    explicit ListReport(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            table.addRow({Value(QStringLiteral("Firma %1").arg(i)), Value(i * 1.5)});
        bericht.setDataSet(&table);
        bericht.setReportTitle("Bericht über Reparaturen");
        // Aligned to the band and centred, the title centres across the whole band rather than
        // within its own zero width.
        auto *t = new SysData(title, "QRSysData1", SysDataKind::ReportTitle, {0, 0, 0, 10});
        t->setAlignToBand(true);
        t->setAlignment(Qt::AlignHCenter);
        t->setFont(reportFont("Arial", 20, true));
        new SysData(title, "QRSysData2", SysDataKind::Date, {150, 12, 40, 5});
        new Label(heading, "QRLabel1", "Firma", {0, 0, 0, 5});
        new DBText(detail, "Firma", &table, "Firma", {0, 0, 0, 5});
        auto *betrag = new DBText(detail, "betrag", &table, "Betrag", {100, 0, 40, 5});
        betrag->setAlignment(Qt::AlignRight);
        betrag->setMask("#,##0.00 €");
        sum = new Expr(summary, "sumbetrag", "sum(Betrag)", {100, 1, 40, 6});
        sum->setMask("#,##0.00 €");
        auto *page = new SysData(footer, "QRSysData3", SysDataKind::PageNumber, {150, 0, 40, 5});
        page->setText("Seite: ");
    }
};

} // namespace

TEST(ReportLayout, BandsRunInOrderAcrossPagesWithFootersAndPageNumbers)
{
    // The clock is fixed so the date item prints 05.03.2007; it can be reset right after Prepare
    // because the pages already hold the printed text.
    platform::sys::Clock::set(QDateTime(QDate(2007, 3, 5), QTime(9, 0)));
    ListReport r(120);
    r.bericht.Prepare();
    const PageList &pages = r.bericht.Pages();
    platform::sys::Clock::reset();

    // The 120 rows fill two pages and spill onto a third, which also takes the summary.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.pages[0].bandNames().mid(0, 3),
              (QStringList{"TitleBand1", "ColumnHeaderBand1", "DetailBand1"}));
    EXPECT_EQ(pages.pages[0].textsOfBand("TitleBand1"),
              (QStringList{"Bericht über Reparaturen", "05.03.2007"}));
    for (int p = 0; p < 3; ++p) {
        const Page &page = pages.pages[p];
        EXPECT_EQ(page.bands.last().name, "PageFooterBand1");
        EXPECT_EQ(page.textsOfBand("PageFooterBand1"), QStringList{QStringLiteral("Seite: %1").arg(p + 1)});
        // the page footer sits on the bottom margin
        EXPECT_NEAR(page.bands.last().rect.bottom(), 297 - 10, 1e-6);
        if (p > 0) {
            EXPECT_EQ(page.bands.first().name, "ColumnHeaderBand1"); // title on the first page only
        }
        for (const BandPlacement &b : page.bands) {
            if (b.name == "DetailBand1") {
                // Details end above the footer's top: 297 - 10 margin - 6 footer height.
                EXPECT_LE(b.rect.bottom(), 297 - 10 - 6 + 1e-6);
            }
        }
    }
    // every row once, in order
    QStringList expected;
    for (int i = 1; i <= 120; ++i)
        expected << QStringLiteral("Firma %1").arg(i);
    EXPECT_EQ(pages.textsOfItem("Firma"), expected);
    EXPECT_EQ(pages.textsOfItem("sumbetrag"), QStringList{"10.890,00 €"}); // 1.5 * 120 * 121 / 2
    EXPECT_EQ(pages.pages[2].bandNames().mid(pages.pages[2].bands.size() - 2),
              (QStringList{"SummaryBand1", "PageFooterBand1"}));

    const PageItem *title = item(pages.pages[0], "QRSysData1");
    ASSERT_TRUE(title);
    // On A4 with 10 mm side margins the band spans 10 to 200 mm, so the centred title's midpoint
    // is 105.
    EXPECT_NEAR(title->rect.center().x(), 105, 0.01); // centred across the band
    EXPECT_EQ(title->font.family(), "Arial");
    EXPECT_TRUE(title->font.bold());
    const PageItem *amount = item(pages.pages[0], "betrag");
    ASSERT_TRUE(amount);
    EXPECT_NEAR(amount->rect.right(), 10 + 140, 1e-6); // right-aligned at the end of its bounds
}

TEST(ReportLayout, EmptyDatasetPrintsNothingOrTheReportBands)
{
    // With no rows the first run prints nothing, yet progress still reaches 100 and the printer
    // reports completion.
    ListReport r(0);
    QSignalSpy progress(r.bericht.QRPrinter(), &ReportPrinter::ProgressUpdate);
    r.bericht.setPrintIfEmpty(false);
    r.bericht.Prepare();
    EXPECT_EQ(r.bericht.Pages().count(), 0);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    EXPECT_TRUE(r.bericht.QRPrinter()->Complete());

    // With printIfEmpty the report-level bands print once: title, column header, the summary with
    // a zero sum and the page footer, but no detail band.
    r.bericht.setPrintIfEmpty(true);
    r.bericht.Prepare();
    ASSERT_EQ(r.bericht.Pages().count(), 1);
    EXPECT_EQ(r.bericht.Pages().pages[0].bandNames(),
              (QStringList{"TitleBand1", "ColumnHeaderBand1", "SummaryBand1", "PageFooterBand1"}));
    EXPECT_EQ(r.bericht.Pages().textsOfItem("sumbetrag"), QStringList{"0,00 €"});
}

TEST(ReportLayout, ProgressAndPagesAreSignalledAsTheyAreReady)
{
    ListReport r(120);
    QSignalSpy pages(r.bericht.QRPrinter(), &ReportPrinter::PageAvailable);
    QSignalSpy progress(r.bericht.QRPrinter(), &ReportPrinter::ProgressUpdate);
    r.bericht.Prepare();
    // PageAvailable carries 1-based page numbers, one signal per finished page; progress is
    // reported once per page, rising to 100 on the last.
    ASSERT_EQ(pages.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pages[i].at(0).toInt(), i + 1);
    ASSERT_EQ(progress.count(), 3);
    EXPECT_GT(progress[0].at(0).toInt(), 0);
    EXPECT_LT(progress[0].at(0).toInt(), progress[1].at(0).toInt());
    EXPECT_EQ(progress[2].at(0).toInt(), 100);
    EXPECT_EQ(r.table.disabled, 0); // controls enabled again after preparation
}

TEST(ReportLayout, PreparingAgainStartsFromScratch)
{
    // Three rows give 1.5 + 3 + 4.5 = 9; a second Prepare must neither add to the first run's sum
    // nor append a second set of pages.
    ListReport r(3);
    r.bericht.Prepare();
    r.bericht.Prepare();
    EXPECT_EQ(r.bericht.Pages().textsOfItem("sumbetrag"), QStringList{"9,00 €"});
    EXPECT_EQ(r.bericht.Pages().count(), 1);
}

TEST(ReportLayout, BeforePrintSuppressesBandsChildrenOrTheReport)
{
    ListReport r(4);
    auto *child = new Band(&r.bericht, BandType::Child, "ChildBand1", 5);
    child->setParentBand(r.detail);
    new Label(child, "note", "Notiz", {0, 0, 0, 5});
    // FieldValue(1) is Betrag; the row holding 3.0 is Firma 2, so its detail band and the child
    // band attached to it are left out.
    r.detail->BeforePrint = [&](Band *, bool &print) {
        print = r.table.FieldValue(1).toNumber() != 3.0; // the second row
    };
    r.bericht.Prepare();
    EXPECT_EQ(r.bericht.Pages().textsOfItem("Firma"), (QStringList{"Firma 1", "Firma 3", "Firma 4"}));
    EXPECT_EQ(r.bericht.Pages().textsOfItem("note").size(), 3);
    // the suppressed record still counts in the sum
    EXPECT_EQ(r.bericht.Pages().textsOfItem("sumbetrag"), QStringList{"15,00 €"});

    // Refusing in the report's own BeforePrint gives no pages at all.
    r.bericht.BeforePrint = [](Report *, bool &print) { print = false; };
    r.bericht.Prepare();
    EXPECT_EQ(r.bericht.Pages().count(), 0);
}

TEST(ReportLayout, DisabledDetailBandStillFeedsTheSums)
{
    MemoryDataSet detail("DetailTable", {"Std", "Menge", "Gesamtpreis"});
    detail.addRow({Value(10.0), Value(60.0), Value(60.0)});
    detail.addRow({Value(0.0), Value(10.0), Value()});
    detail.addRow({Value(30.0), Value(30.0), Value(60.0)});
    Report bericht;
    bericht.setDataSet(&detail);
    bericht.setPrintIfEmpty(false);
    auto *band = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    new DBText(band, "Std", &detail, "Std", {0, 0, 0, 5});
    // The disabled detail band prints nothing, but its records still pass through the summary's
    // sums.
    band->setEnabled(false);
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 30);
    // Std sums to 10 + 0 + 30 = 40 and Menge to 100, so 100 / 40 = 2.50; Gesamtpreis sums to 60 +
    // NULL + 60 = 120, so 120 / 100 = 1.20.
    auto *hours = new Expr(summary, "QRExpr1", "sum(Std)", {0, 0, 40, 5});
    hours->setMask("#,### h");
    auto *perHour = new Expr(summary, "QRExpr4", "sum(menge) / sum(std)", {0, 10, 40, 5});
    perHour->setMask("##0.00");
    auto *perLitre = new Expr(summary, "QRExpr5", "sum(gesamtpreis) / sum(menge)", {0, 20, 40, 5});
    perLitre->setMask("##0.00");
    bericht.Prepare();
    ASSERT_EQ(bericht.Pages().count(), 1);
    EXPECT_EQ(bericht.Pages().pages[0].bandNames(), QStringList{"SummaryBand1"});
    EXPECT_EQ(bericht.Pages().textsOfItem("QRExpr1"), QStringList{"40 h"});
    EXPECT_EQ(bericht.Pages().textsOfItem("QRExpr4"), QStringList{"2,50"}); // 100 L / 40 h
    EXPECT_EQ(bericht.Pages().textsOfItem("QRExpr5"), QStringList{"1,20"});

    // No hours at all: the average is empty, not an error.
    detail.clear();
    // After clear this is the only row; its Std of 0 makes sum(std) zero, and the quotient prints
    // empty.
    detail.addRow({Value(0.0), Value(5.0), Value(1.0)});
    bericht.Prepare();
    EXPECT_EQ(bericht.Pages().textsOfItem("QRExpr4"), QStringList{""});
}

TEST(ReportLayout, GroupsBreakOnTheExpressionAndResetTheirSums)
{
    MemoryDataSet q("Query2", {"Kategorie", "Ersatzteil", "Betrag"});
    q.addRow({Value("Bremsen"), Value("Belag"), Value(20.0)});
    q.addRow({Value("Bremsen"), Value("Scheibe"), Value()});
    q.addRow({Value("Bremsen"), Value("Sattel"), Value(10.0)});
    q.addRow({Value("Motor"), Value("Filter"), Value(5.0)});
    Report bericht;
    bericht.setDataSet(&q);
    auto *group = new Band(&bericht, BandType::GroupHeader, "QRGroup1", 6);
    // The group expression may carry a dataset qualifier in any case; the group breaks whenever
    // its value differs from the previous record's.
    group->setExpression("query2.KATEGORIE");
    new DBText(group, "Kategorie", &q, "Kategorie");
    auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    new DBText(detail, "Ersatzteil", &q, "Ersatzteil");
    auto *footer = new Band(&bericht, BandType::GroupFooter, "Footer", 6);
    group->setFooterBand(footer);
    auto *sum = new Expr(footer, "sumbetrag", "sum(betrag)", {100, 0, 40, 5});
    sum->setMask("#,##0.00");
    // Resetting after print starts each group's sum afresh: Bremsen 20 + NULL + 10 = 30, Motor 5.
    // The summary is never reset, reaches 35, and without a mask prints as 35.
    sum->setResetAfterPrint(true);
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 6);
    new Expr(summary, "total", "sum(betrag)", {100, 0, 40, 5});
    auto *unused = new Band(&bericht, BandType::GroupFooter, "QRBand1", 6); // no group uses it
    new Label(unused, "never", "never");

    bericht.Prepare();
    const PageList &pages = bericht.Pages();
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.pages[0].bandNames(),
              (QStringList{"QRGroup1", "DetailBand1", "DetailBand1", "DetailBand1", "Footer", "QRGroup1",
                           "DetailBand1", "Footer", "SummaryBand1"}));
    EXPECT_EQ(pages.textsOfItem("Kategorie"), (QStringList{"Bremsen", "Motor"}));
    EXPECT_EQ(pages.textsOfItem("sumbetrag"), (QStringList{"30,00", "5,00"}));
    EXPECT_EQ(pages.textsOfItem("total"), QStringList{"35"});

    // The group expression may change between runs.
    group->setExpression("Ersatzteil");
    bericht.Prepare();
    // Every part name differs, so each of the four records opens a new group and prints its
    // header.
    EXPECT_EQ(bericht.Pages().textsOfItem("Kategorie").size(), 4);
}

TEST(ReportLayout, NestedGroupsCloseInnermostFirst)
{
    MemoryDataSet q("Tabelle", {"Zug", "Terminal", "datum"});
    q.addRow({Value(4711.0), Value("Nord"), Value("01.03.")});
    q.addRow({Value(4711.0), Value("Nord"), Value("02.03.")});
    q.addRow({Value(4711.0), Value("Süd"), Value("01.03.")});
    q.addRow({Value(4712.0), Value("Süd"), Value("03.03.")});
    Report bericht;
    bericht.setDataSet(&q);
    auto *outer = new Band(&bericht, BandType::GroupHeader, "Outer", 5);
    outer->setExpression("tabelle.zug");
    auto *outerFoot = new Band(&bericht, BandType::GroupFooter, "OuterFoot", 5);
    outer->setFooterBand(outerFoot);
    auto *inner = new Band(&bericht, BandType::GroupHeader, "Inner", 5);
    // The inner key joins number and text, e.g. 4711Nord, so it changes whenever either part does.
    inner->setExpression("tabelle.zug+tabelle.terminal");
    new Expr(inner, "exp", "Tabelle.Terminal + ' ('+tabelle.zug+')'");
    auto *innerFoot = new Band(&bericht, BandType::GroupFooter, "InnerFoot", 5);
    inner->setFooterBand(innerFoot);
    new Band(&bericht, BandType::Detail, "D", 5);
    bericht.Prepare();
    // The third record keeps Zug 4711 but changes terminal, so only the inner group closes and
    // reopens; the fourth changes Zug and closes the inner group, then the outer.
    EXPECT_EQ(bericht.Pages().bandNames(),
              (QStringList{"Outer", "Inner", "D", "D", "InnerFoot", "Inner", "D", "InnerFoot", "OuterFoot",
                           "Outer", "Inner", "D", "InnerFoot", "OuterFoot"}));
    EXPECT_EQ(bericht.Pages().textsOfItem("exp"), (QStringList{"Nord (4711)", "Süd (4711)", "Süd (4712)"}));
}

// Invoices with their parts: child band, sub-detail with its heading, sums over both levels.
TEST(ReportLayout, SubDetailPrintsItsHeadingOnlyWithLinesAndSumsAcrossMasters)
{
    MemoryDataSet invoices("Reparaturen", {"Id", "Firma", "Betrag", "Beschreibung"});
    invoices.addRow({Value(1), Value("Autohaus"), Value(100.0), Value("kurz")});
    invoices.addRow({Value(2), Value("Werkstatt"), Value(50.0), Value("ohne Teile")});
    invoices.addRow({Value(3), Value("Schmidt"), Value(25.0), Value("drei")});
    MemoryDataSet parts("Austausch", {"Rid", "Ersatzteil", "Betriebsstunden"});
    parts.addRow({Value(1), Value("Filter"), Value(10)});
    parts.addRow({Value(1), Value("Riemen"), Value(20)});
    parts.addRow({Value(3), Value("Lampe"), Value(5)});
    // Each part's Rid is matched to the current invoice's Id: invoice 1 sees two parts, invoice 2
    // none and invoice 3 one.
    parts.linkTo(&invoices, "Rid", "Id");

    Report bericht;
    bericht.setDataSet(&invoices);
    auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    new DBText(detail, "Firma", &invoices, "Firma");
    auto *child = new Band(&bericht, BandType::Child, "ChildBand1", 5);
    child->setParentBand(detail);
    new DBText(child, "Beschreibung", &invoices, "Beschreibung");
    // A group header band serving as the sub-detail's heading; it prints before an invoice's first
    // part and not at all for an invoice without parts.
    auto *heading = new Band(&bericht, BandType::GroupHeader, "PartsHeading", 5);
    new Label(heading, "lErsatzteil", "Ersatzteil");
    auto *sub = new Band(&bericht, BandType::SubDetail, "QRSubDetail1", 5);
    sub->setDataSet(&parts);
    sub->setHeaderBand(heading);
    new DBText(sub, "Ersatzteil", &parts, "Ersatzteil");
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 5);
    // hours sums the parts, 10 + 20 + 5 = 35; sumbetrag sums the invoices, 100 + 50 + 25 = 175,
    // with Betrag named unqualified.
    new Expr(summary, "hours", "sum(Austausch.Betriebsstunden)");
    new Expr(summary, "sumbetrag", "sum(Betrag)");

    bericht.Prepare();
    // The child band follows its detail band and comes before the parts heading; invoice 2 gets a
    // child band but no heading.
    EXPECT_EQ(bericht.Pages().bandNames(),
              (QStringList{"DetailBand1", "ChildBand1", "PartsHeading", "QRSubDetail1", "QRSubDetail1",
                           "DetailBand1", "ChildBand1", "DetailBand1", "ChildBand1", "PartsHeading",
                           "QRSubDetail1", "SummaryBand1"}));
    EXPECT_EQ(bericht.Pages().textsOfItem("hours"), QStringList{"35"});
    EXPECT_EQ(bericht.Pages().textsOfItem("sumbetrag"), QStringList{"175"});
}

// The daily consumption layout: two columns, each vehicle in a new column, a consumable heading
// (a group on the sub-detail) whenever the consumable changes.
struct DailyReport
{
    // Records link to vehicles by Fid; vehicle 2 has none.
    MemoryDataSet vehicles{"MasterTable", {"Id", "Fahrzeug"}};
    MemoryDataSet records{"DetailTable", {"Fid", "Vtyp", "Verbrauch", "Menge"}};
    Report bericht;
    Band *title = new Band(&bericht, BandType::Title, "TitleBand1", 15);
    Band *heading = new Band(&bericht, BandType::ColumnHeader, "ColumnHeaderBand1", 5);
    Band *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 8);
    Band *sub = new Band(&bericht, BandType::SubDetail, "QRSubDetail1", 5);
    Band *group = new Band(&bericht, BandType::GroupHeader, "group", 6);
    Band *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 10);

    DailyReport()
    {
        vehicles.addRow({Value(1), Value("LKW 1")});
        vehicles.addRow({Value(2), Value("Bagger")});
        vehicles.addRow({Value(3), Value("Stapler")});
        records.addRow({Value(1), Value(4), Value("Diesel"), Value(10.0)});
        records.addRow({Value(1), Value(5), Value("Öl"), Value(1.0)});
        records.addRow({Value(1), Value(4), Value("Diesel"), Value(20.0)});
        records.addRow({Value(3), Value(4), Value("Diesel"), Value(30.0)});
        records.linkTo(&vehicles, "Fid", "Id");
        bericht.setDataSet(&vehicles);
        // Two columns 4 mm apart on A4 with 10 mm side margins make each column (190 - 4) / 2 = 93
        // mm wide.
        bericht.Page().columns = 2;
        bericht.Page().columnSpace = 4;
        new Label(title, "Titel", "Verbrauch");
        new Label(heading, "lDatum", "Datum");
        new DBText(detail, "Fahrzeug", &vehicles, "Fahrzeug");
        // Each vehicle starts a new column, and the bottom frame draws a line under its detail
        // band.
        detail->setForceNewColumn(true);
        detail->frame().bottom = true;
        sub->setDataSet(&records);
        // The sub-detail is tied to the detail band and the group to the sub-detail, so the
        // group's expression runs over the consumption records and breaks when Vtyp changes.
        sub->setMaster(detail);
        auto *menge = new DBText(sub, "Menge", &records, "Menge");
        menge->setMask("## L");
        group->setMaster(sub);
        group->setExpression("DetailTable.Vtyp");
        new Expr(group, "Verbrauch", "DetailTable.Verbrauch");
        auto *sum = new Expr(summary, "Gesamtmenge", "sum(Menge)");
        sum->setMask("## L");
    }
};

TEST(ReportLayout, ColumnsBreakPerVehicleAndGroupsFollowTheSubDetail)
{
    DailyReport r;
    r.bericht.Prepare();
    const PageList &pages = r.bericht.Pages();
    // Vehicle 1 fills column 1 and vehicle 2 column 2; vehicle 3 forces a third column, which
    // starts page 2.
    ASSERT_EQ(pages.count(), 2);
    const Page &p1 = pages.pages[0];
    // Vehicle 1's Vtyp runs 4, 5, 4, so its heading appears three times; vehicle 2 prints only the
    // column header and its detail band in column 2.
    EXPECT_EQ(p1.bandNames(),
              (QStringList{"TitleBand1", "ColumnHeaderBand1", "DetailBand1", "group", "QRSubDetail1", "group",
                           "QRSubDetail1", "group", "QRSubDetail1", "ColumnHeaderBand1", "DetailBand1"}));
    EXPECT_EQ(p1.textsOfItem("Verbrauch"), (QStringList{"Diesel", "Öl", "Diesel"}));
    EXPECT_EQ(p1.textsOfItem("Menge"), (QStringList{"10 L", "1 L", "20 L"}));

    const double columnWidth = (210 - 20 - 4) / 2.0;
    QList<double> detailX;
    for (const BandPlacement &b : p1.bands) {
        if (b.name == "DetailBand1")
            detailX << b.rect.x();
        // Every band but the title takes the column width.
        if (b.name != "TitleBand1") {
            EXPECT_NEAR(b.rect.width(), columnWidth, 1e-6) << b.name.toStdString();
        }
    }
    ASSERT_EQ(detailX.size(), 2);
    EXPECT_NEAR(detailX[0], 10, 1e-6);
    // The second column starts 93 + 4 mm to the right of the first.
    EXPECT_NEAR(detailX[1], 10 + columnWidth + 4, 1e-6);
    // the second column starts where the first did, below the title
    EXPECT_NEAR(p1.bands[9].rect.y(), p1.bands[1].rect.y(), 1e-6);

    // the third vehicle needs a third column: the next page
    const Page &p2 = pages.pages[1];
    EXPECT_EQ(p2.bandNames(),
              (QStringList{"ColumnHeaderBand1", "DetailBand1", "group", "QRSubDetail1", "SummaryBand1"}));
    EXPECT_NEAR(p2.bands[1].rect.x(), 10, 1e-6);
    EXPECT_NEAR(p2.bands.last().rect.width(), 190, 1e-6); // the summary spans the page
    // The total adds every record: 10 + 1 + 20 + 30 = 61.
    EXPECT_EQ(pages.textsOfItem("Gesamtmenge"), QStringList{"61 L"});
    // a line under each vehicle
    int lines = 0;
    for (const PageItem &i : p1.items)
        lines += i.kind == PageItem::Kind::Line && i.band == "DetailBand1";
    // Only vehicles 1 and 2 are on page 1, so there are two lines.
    EXPECT_EQ(lines, 2);
}

TEST(ReportLayout, DisablingTheGroupDropsTheHeadingsButNotTheLines)
{
    DailyReport r;
    // Disabling the group band drops the headings, while the four consumption lines still print.
    r.group->setEnabled(false);
    r.bericht.Prepare();
    EXPECT_EQ(r.bericht.Pages().textsOfItem("Verbrauch").size(), 0);
    EXPECT_EQ(r.bericht.Pages().textsOfItem("Menge").size(), 4);
}

// Statement layout: a new page per customer, the header not repeated on continuation pages.
TEST(ReportLayout, GroupHeaderStartsANewPageAndIsNotRepeated)
{
    // Sixty Meier rows overflow one landscape page; the single Schulz row forms a second group.
    MemoryDataSet q("Q_BerichtCtr", {"Kunde", "PosNr"});
    for (int i = 1; i <= 60; ++i)
        q.addRow({Value("Meier"), Value(i)});
    q.addRow({Value("Schulz"), Value(61)});
    Report bericht;
    bericht.setDataSet(&q);
    bericht.Page().orientation = Orientation::Landscape;
    auto *group = new Band(&bericht, BandType::GroupHeader, "Gruppenkopf", 15);
    group->setExpression("Kunde");
    // Each group starts a page; the header is not repeated when Meier's rows continue, so page 2
    // holds details only.
    group->setForceNewPage(true);
    new DBText(group, "lGruppe", &q, "Kunde");
    auto *headings = new Band(&bericht, BandType::Child, "ChildBand1", 5);
    headings->setParentBand(group);
    new Band(&bericht, BandType::Detail, "BandDetails", 5);

    bericht.Prepare();
    const PageList &pages = bericht.Pages();
    // Landscape turns A4 into 297 by 210 mm.
    EXPECT_EQ(pages.paperSize, QSizeF(297, 210));
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.pages[0].bandNames().mid(0, 3), (QStringList{"Gruppenkopf", "ChildBand1", "BandDetails"}));
    EXPECT_EQ(pages.pages[1].bandNames(), repeat("BandDetails", pages.pages[1].bands.size()));
    EXPECT_EQ(pages.pages[2].bandNames(), (QStringList{"Gruppenkopf", "ChildBand1", "BandDetails"}));
    EXPECT_EQ(pages.textsOfItem("lGruppe"), (QStringList{"Meier", "Schulz"}));
}

TEST(ReportLayout, TextWrapsAndGrowsItsBandOrIsCutOnOneLine)
{
    MemoryDataSet q("Tagesdaten", {"Terminal", "Bemerkung"});
    const QString longRemark = "Zug wartete wegen einer Signalstörung vor der Einfahrt und fuhr danach "
                               "mit verminderter Geschwindigkeit bis zum Terminal";
    q.addRow({Value("Containerterminal Nord mit sehr langem Namen"), Value(longRemark)});
    Report bericht;
    bericht.setDataSet(&q);
    auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    auto *terminal = new DBText(detail, "Terminal", &q, "Terminal", {0, 0, 40, 5});
    // The fixed-line text keeps its 40 mm and one line and is cut; the stretching text wraps
    // within its 73 mm and grows downward.
    terminal->setFixedLine();
    auto *remark = new DBText(detail, "Bemerkung", &q, "Bemerkung", {100, 0, 73, 5});
    remark->setStretching();
    new Band(&bericht, BandType::Summary, "SummaryBand1", 5);
    bericht.Prepare();

    const Page &page = bericht.Pages().pages[0];
    const PageItem *t = item(page, "Terminal");
    const PageItem *b = item(page, "Bemerkung");
    ASSERT_TRUE(t && b);
    EXPECT_TRUE(t->clip);
    EXPECT_EQ(t->lines.size(), 1);
    EXPECT_NEAR(t->rect.width(), 40, 1e-6);
    EXPECT_GT(textWidthMm(t->font, t->text), 40); // it really is cut

    EXPECT_FALSE(b->clip);
    ASSERT_GE(b->lines.size(), 2);
    EXPECT_EQ(b->lines.join(' '), longRemark); // nothing lost
    for (const QString &line : b->lines)
        EXPECT_LE(textWidthMm(b->font, line), 73 + 1e-6);
    // The wrapped text is as tall as its line count times its line height, and the band grows to
    // that height.
    EXPECT_NEAR(b->rect.height(), b->lines.size() * b->lineHeight, 1e-6);
    // the band grew, and the summary follows below it
    EXPECT_NEAR(page.bands[0].rect.height(), b->rect.height(), 1e-6);
    // The summary follows directly below the grown band.
    EXPECT_NEAR(page.bands[1].rect.y(), page.bands[0].rect.bottom(), 1e-6);
}

// Nothing reaches past the band: a text growing with its content is cut at the band's edge, one
// given bounds beyond the edge too, a wrapping one wraps inside what is left.
TEST(ReportLayout, TextsStayInsideTheBand)
{
    Report bericht;
    bericht.Page().leftMargin = 20;
    // The band runs from 20 to 200 mm.
    bericht.Page().rightMargin = 10; // a band 180 mm wide
    const QString remark = "Ersatzlok aus Maschen angefordert, Weiterfahrt nach Bremsprobe";
    auto *title = new Band(&bericht, BandType::Title, "TitleBand1", 30);
    // With width 0 the label grows to its text from x 170, i.e. 190 mm on the page, until the
    // band's right edge cuts it.
    new Label(title, "grows", "Bremerhaven Containerterminal", {170, 0, 0, 5});
    // Right-aligned with width 10, it ends at 20 + 10 = 30 and grows leftwards, cut at the band's
    // left edge at 20.
    auto *left = new Label(title, "growsLeft", "Bremerhaven Containerterminal", {0, 6, 10, 5});
    left->setAlignment(Qt::AlignRight);
    // Its bounds, 195 to 215, reach past the band and are cut at 200.
    auto *fixed = new Label(title, "fixed", "Wilhelmshaven", {175, 12, 20, 5});
    fixed->setFixedLine();
    // Starting at 180, only 20 mm remain before the band's edge, so the text wraps to that width
    // instead of its 40.
    auto *wraps = new Label(title, "wraps", remark, {160, 18, 40, 5});
    wraps->setStretching();
    bericht.Prepare();

    const Page &page = bericht.Pages().pages[0];
    for (const char *name : {"grows", "growsLeft", "fixed"}) {
        SCOPED_TRACE(name);
        const PageItem *i = item(page, name);
        ASSERT_TRUE(i);
        EXPECT_TRUE(i->clip);
        EXPECT_GE(i->rect.left(), 20 - 1e-6);
        EXPECT_LE(i->rect.right(), 200 + 1e-6);
    }
    EXPECT_NEAR(item(page, "grows")->rect.left(), 190, 1e-6);
    EXPECT_NEAR(item(page, "growsLeft")->rect.right(), 30, 1e-6);
    const PageItem *w = item(page, "wraps");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->clip);
    EXPECT_NEAR(w->rect.right(), 200, 1e-6);
    EXPECT_EQ(w->lines.join(' '), remark);
    for (const QString &line : w->lines)
        EXPECT_LE(textWidthMm(w->font, line), 20 + 1e-6);
    EXPECT_NEAR(w->rect.height(), w->lines.size() * w->lineHeight, 1e-6);
}

TEST(ReportLayout, FieldsAndExpressionsMayBeReboundBetweenRuns)
{
    MemoryDataSet q("Q_BerichtCtr", {"Kunde", "Unternehmer", "NettoKunde", "NettoUnternehmer"});
    q.addRow({Value("Meier"), Value("Spedition"), Value(100.0), Value(80.0)});
    // A display format set on the dataset field formats NettoKunde without a mask on the item.
    q.setDisplayFormat("NettoKunde", "#,##0.00 €");
    Report bericht;
    bericht.setDataSet(&q);
    auto *detail = new Band(&bericht, BandType::Detail, "BandDetails", 5);
    auto *name = new DBText(detail, "lGruppe", &q, "Kunde");
    auto *net = new DBText(detail, "lNetto", &q, "NettoKunde");
    auto *sum = new Expr(detail, "SumNetto", "sum(nettokunde)");
    bericht.Prepare();
    // The sum has no mask and prints 100 plainly.
    EXPECT_EQ(bericht.Pages().pages[0].texts(), (QStringList{"Meier", "100,00 €", "100"}));

    // Data fields and expressions may change between runs; the next Prepare binds the new names.
    name->setDataField("Unternehmer");
    net->setDataField("NettoUnternehmer");
    net->setMask("#,##0.00 €");
    sum->setExpression("Sum(NettoUnternehmer)");
    bericht.Prepare();
    EXPECT_EQ(bericht.Pages().pages[0].texts(), (QStringList{"Spedition", "80,00 €", "80"}));

    // An unknown field fails the run with an exception, and the printer still ends up complete.
    name->setDataField("Gibtsnicht");
    EXPECT_THROW(bericht.Prepare(), platform::sys::Exception);
    EXPECT_TRUE(bericht.QRPrinter()->Complete());
}

// The monthly count: group heading and dates printed only in the detail view, a footer per
// train with the count (kept by code before each band) and the train's own terminal and number.
TEST(ReportLayout, GroupFooterShowsTheRecordsOfItsOwnGroup)
{
    MemoryDataSet q("Tabelle", {"Terminal", "Zug", "datum"});
    q.addRow({Value("Nord"), Value(4711.0), Value("01.03.2007")});
    q.addRow({Value("Nord"), Value(4711.0), Value("02.03.2007")});
    q.addRow({Value("Süd"), Value(4711.0), Value("01.03.2007")});
    q.addRow({Value("Süd"), Value(4712.0), Value("03.03.2007")});
    Report bericht;
    bericht.setDataSet(&q);
    auto *group = new Band(&bericht, BandType::GroupHeader, "QRGroup1", 6);
    group->setExpression("tabelle.zug+tabelle.terminal");
    new Expr(group, "heading", "Tabelle.Terminal + ' ('+tabelle.zug+')'");
    auto *details = new Band(&bericht, BandType::Detail, "details", 5);
    new DBText(details, "datum", &q, "datum");
    auto *footer = new Band(&bericht, BandType::GroupFooter, "footer", 5);
    group->setFooterBand(footer);
    auto *anzlabel = new Label(footer, "anzlabel", "");
    auto *exp = new Expr(footer, "exp", "Tabelle.Terminal + ' ('+tabelle.zug+')'");
    new DBText(footer, "lastDate", &q, "datum");

    // Runs once as the summary view and once as the detail view; the lambdas capture entries and
    // detailView by reference and are replaced on each pass.
    for (bool detailView : {false, true}) {
        SCOPED_TRACE(detailView);
        int entries = 0;
        // The group header's BeforePrint runs even when it refuses to print, so entries resets at
        // every group start; each detail record then adds one.
        group->BeforePrint = [&](Band *, bool &print) {
            print = detailView;
            entries = 0;
        };
        details->BeforePrint = [&](Band *, bool &print) {
            ++entries;
            print = detailView;
        };
        // The footer prints only if its group had records, and it shows their count; exp is
        // enabled only in the summary view.
        footer->BeforePrint = [&](Band *, bool &print) {
            exp->setEnabled(!detailView);
            print = entries > 0;
            anzlabel->setCaption(entries == 1 ? QStringLiteral("1 Eintrag")
                                              : QStringLiteral("%1 Einträge").arg(entries));
        };
        bericht.Prepare();
        const PageList &pages = bericht.Pages();
        // Groups Nord 4711, Süd 4711 and Süd 4712 hold 2, 1 and 1 rows; each footer's date is its
        // group's last record.
        EXPECT_EQ(pages.textsOfItem("anzlabel"), (QStringList{"2 Einträge", "1 Eintrag", "1 Eintrag"}));
        EXPECT_EQ(pages.textsOfItem("lastDate"), (QStringList{"02.03.2007", "01.03.2007", "03.03.2007"}));
        if (detailView) {
            EXPECT_EQ(pages.textsOfItem("heading"), (QStringList{"Nord (4711)", "Süd (4711)", "Süd (4712)"}));
            EXPECT_EQ(pages.textsOfItem("datum").size(), 4);
            EXPECT_TRUE(pages.textsOfItem("exp").isEmpty());
        } else {
            EXPECT_EQ(pages.textsOfItem("exp"), (QStringList{"Nord (4711)", "Süd (4711)", "Süd (4712)"}));
            // In the summary view only the three footers print.
            EXPECT_EQ(pages.bandNames(), (QStringList{"footer", "footer", "footer"}));
        }
    }
}

// The profit report: a page header on every page (the first included) with the title and the
// column headings, sums with a line above each, and the page number after "- ".
TEST(ReportLayout, PageHeaderOnEveryPageLinesAndFramedHeadings)
{
    MemoryDataSet q("Q_BerichtZEB", {"PosNr", "NettoKunde", "NettoUnternehmer"});
    Report bericht;
    bericht.setDataSet(&q);
    bericht.setReportTitle("Gewinn FERK");
    bericht.Page().orientation = Orientation::Landscape;
    bericht.Page().leftMargin = 15;
    auto *header = new Band(&bericht, BandType::PageHeader, "PageHeaderBand1", 16);
    auto *title = new SysData(header, "QRSysData1", SysDataKind::ReportTitle, {0, 0, 0, 7});
    title->setAlignToBand(true);
    title->setAlignment(Qt::AlignHCenter);
    auto *period = new Label(header, "Zeitraum", "01.03.2004 - 31.03.2004", {0, 0, 0, 6});
    period->setAlignToBand(true);
    period->setAlignment(Qt::AlignRight);
    auto *heading = new Label(header, "lPosNr", "Pos-nr", {0, 10, 20, 5});
    heading->frame().bottom = true;
    auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    new DBText(detail, "PosNr", &q, "PosNr", {0, 0, 20, 5});
    auto *summary = new Band(&bericht, BandType::Summary, "SummaryBand1", 8);
    new Shape(summary, "QRShape1", ShapeKind::HorzLine, {100, 0, 30, 2});
    auto *profit = new Expr(summary, "gewinn", "sum(NettoKunde-NettoUnternehmer)", {100, 2, 30, 5});
    profit->setMask("#,##0.00 €");
    auto *footer = new Band(&bericht, BandType::PageFooter, "PageFooterBand1", 6);
    auto *page = new SysData(footer, "QRSysData2", SysDataKind::PageNumber, {0, 0, 0, 5});
    page->setText("- ");
    page->setAlignToBand(true);
    page->setAlignment(Qt::AlignRight);

    // A period without jobs: the header, a zero sum and the page number.
    bericht.Prepare();
    ASSERT_EQ(bericht.Pages().count(), 1);
    const Page &empty = bericht.Pages().pages[0];
    EXPECT_EQ(empty.bandNames(), (QStringList{"PageHeaderBand1", "SummaryBand1", "PageFooterBand1"}));
    EXPECT_EQ(empty.textsOfItem("gewinn"), QStringList{"0,00 €"});
    EXPECT_EQ(empty.textsOfItem("QRSysData2"), QStringList{"- 1"});

    // 80 rows of 100 - 80 each yield a profit of 80 * 20 = 1,600.
    for (int i = 1; i <= 80; ++i)
        q.addRow({Value(i), Value(100.0), Value(80.0)});
    bericht.Prepare();
    const PageList &pages = bericht.Pages();
    ASSERT_GE(pages.count(), 2);
    for (int p = 0; p < pages.count(); ++p) {
        const Page &pg = pages.pages[p];
        EXPECT_EQ(pg.bands.first().name, "PageHeaderBand1");
        // The header sits on the 10 mm top margin of every page, the first included, and details
        // start below its 16 mm height.
        EXPECT_NEAR(pg.bands.first().rect.top(), 10, 1e-6);
        EXPECT_EQ(pg.textsOfItem("QRSysData1"), QStringList{"Gewinn FERK"});
        EXPECT_EQ(pg.textsOfItem("QRSysData2"), QStringList{QStringLiteral("- %1").arg(p + 1)});
        // the first detail line starts below the header
        EXPECT_EQ(pg.bands[1].name, "DetailBand1");
        EXPECT_NEAR(pg.bands[1].rect.top(), 10 + 16, 1e-6);
    }
    const Page &first = pages.pages[0];
    const PageItem *t = item(first, "QRSysData1");
    const PageItem *z = item(first, "Zeitraum");
    ASSERT_TRUE(t && z);
    // The title centres on the band between the 15 mm left and 10 mm right margins: 15 + 272 / 2 =
    // 151.
    EXPECT_NEAR(t->rect.center().x(), 15 + (297 - 15 - 10) / 2.0, 0.01);
    EXPECT_NEAR(z->rect.right(), 297 - 10, 1e-6);
    // a line under the heading, as wide as its text
    const PageItem *h = item(first, "lPosNr");
    ASSERT_TRUE(h);
    bool underline = false;
    // The heading's bottom frame is a line at 10 + 10 + 5 = 25 mm, from the band's left edge at 15
    // to the heading's own right edge.
    for (const PageItem &i : first.items)
        if (i.kind == PageItem::Kind::Line && i.band == "PageHeaderBand1")
            underline = underline || (qAbs(i.rect.top() - (10 + 15)) < 1e-6 && qAbs(i.rect.bottom() - (10 + 15)) < 1e-6
                                      && qAbs(i.rect.left() - 15) < 1e-6 && qAbs(i.rect.right() - h->rect.right()) < 1e-6);
    EXPECT_TRUE(underline);

    const Page &last = pages.pages.last();
    EXPECT_EQ(last.textsOfItem("gewinn"), QStringList{"1.600,00 €"});
    const PageItem *line = item(last, "QRShape1");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, PageItem::Kind::Line);
    const PageItem *sum = item(last, "gewinn");
    ASSERT_TRUE(sum);
    EXPECT_NEAR(line->rect.top(), line->rect.bottom(), 1e-6); // horizontal
    // The shape's 100 to 130 mm within the band become 115 to 145 on the page.
    EXPECT_NEAR(line->rect.left(), 15 + 100, 1e-6);
    EXPECT_NEAR(line->rect.right(), 15 + 130, 1e-6);
    EXPECT_LT(line->rect.top(), sum->rect.top()); // above the sum
}

TEST(ReportLayout, GroupHeaderWithoutExpressionPrintsNowhere)
{
    MemoryDataSet q("Tabelle", {"Zug", "datum"});
    q.addRow({Value(4711.0), Value("01.03.")});
    q.addRow({Value(4711.0), Value("02.03.")});
    q.addRow({Value(4712.0), Value("03.03.")});
    q.addRow({Value(4713.0), Value("03.03.")});
    Report bericht;
    bericht.setDataSet(&q);
    auto *outer = new Band(&bericht, BandType::GroupHeader, "Outer", 5);
    outer->setExpression("tabelle.zug");
    auto *unused = new Band(&bericht, BandType::GroupHeader, "QRGroup2", 5); // no expression
    new Label(unused, "never", "Kopf");
    auto *unusedFoot = new Band(&bericht, BandType::GroupFooter, "QRGroup2Foot", 5);
    unused->setFooterBand(unusedFoot);
    new Band(&bericht, BandType::Detail, "D", 5);
    bericht.Prepare();
    // Without an expression QRGroup2 never breaks, so neither it nor its footer prints; Outer
    // breaks at 4711, 4712 and 4713.
    EXPECT_EQ(bericht.Pages().bandNames(), (QStringList{"Outer", "D", "D", "Outer", "D", "Outer", "D"}));
}

namespace {

// A small page: header and footer on every page, a detail band with a memo that grows.
struct MemoReport
{
    MemoryDataSet q{"Reparatur", {"Datum", "Beschreibung"}};
    Report bericht;
    Band *header = new Band(&bericht, BandType::PageHeader, "PageHeaderBand1", 6);
    Band *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
    Band *footer = new Band(&bericht, BandType::PageFooter, "PageFooterBand1", 5);
    DBText *memo = nullptr;

    MemoReport()
    {
        // A 100 by 80 mm page with 5 mm top and bottom margins keeps the body small, so a long
        // memo overflows it.
        bericht.Page().paper = QSizeF(100, 80);
        bericht.Page().topMargin = bericht.Page().bottomMargin = 5;
        bericht.setDataSet(&q);
        new Label(header, "Kopf", "Reparaturen");
        new SysData(footer, "Seite", SysDataKind::PageNumber, {0, 0, 20, 5});
        new DBText(detail, "Datum", &q, "Datum", {0, 0, 20, 5});
        memo = new DBText(detail, "Beschreibung", &q, "Beschreibung", {25, 0, 55, 5});
        memo->setStretching();
    }
    // Body content must end above the 5 mm footer: 80 - 5 - 5 = 70.
    double bodyBottom() const { return 80 - 5 - 5; }
};

// Builds "Wort1 Wort2 … Wortn", a text of known length whose line breaks wrapText can predict.
QString words(int n)
{
    QStringList w;
    for (int i = 1; i <= n; ++i)
        w << QStringLiteral("Wort%1").arg(i);
    return w.join(' ');
}

} // namespace

TEST(ReportLayout, BandTallerThanThePageIsSplitAcrossPagesWithTheirHeaders)
{
    MemoReport r;
    const QString longText = words(150);
    r.q.addRow({Value("01.03.2007"), Value("kurz")});
    r.q.addRow({Value("02.03.2007"), Value(longText)});
    r.q.addRow({Value("03.03.2007"), Value("danach")});
    // 150 words in 55 mm need more lines than one page body holds, so the second row's band is
    // split across pages.
    r.bericht.Prepare();
    const PageList &pages = r.bericht.Pages();
    ASSERT_GE(pages.count(), 3);

    QStringList memoLines;
    for (int p = 0; p < pages.count(); ++p) {
        SCOPED_TRACE(p);
        const Page &page = pages.pages[p];
        EXPECT_EQ(page.bandNames().first(), "PageHeaderBand1");
        EXPECT_EQ(page.bandNames().last(), "PageFooterBand1");
        for (const PageItem &i : page.items) {
            if (i.band == "PageFooterBand1")
                continue;
            EXPECT_LE(i.rect.bottom(), r.bodyBottom() + 1e-6) << i.name.toStdString() << " runs off the page";
            if (i.name == "Beschreibung" && i.text != "kurz" && i.text != "danach")
                memoLines << i.lines;
        }
    }
    const QFont font = r.memo->effectiveFont();
    // Gathered from every page, the memo's parts equal one wrap of the whole text.
    EXPECT_EQ(memoLines, wrapText(font, longText, 55)) << "every line once, in order";
    EXPECT_EQ(pages.textsOfItem("Datum"), (QStringList{"01.03.2007", "02.03.2007", "03.03.2007"}))
        << "a one-line item prints once, on the part where it stands";
    EXPECT_EQ(pages.textsOfItem("Seite").size(), pages.count());
    // It began right under the first row and the next row follows its last part.
    EXPECT_TRUE(pages.pages[0].textsOfItem("Datum").contains("02.03.2007"));
    EXPECT_EQ(pages.pages.last().textsOfItem("Datum").last(), "03.03.2007");
}

TEST(ReportLayout, BandTallerThanTheSpaceLeftMovesWholeToTheNextPage)
{
    MemoReport r;
    // Nine short rows use most of page 1; the tenth row's 30-word memo does not fit what is left
    // but fits a fresh page, so it moves whole instead of splitting.
    for (int i = 1; i <= 9; ++i)
        r.q.addRow({Value(QStringLiteral("%1.03.2007").arg(i)), Value("kurz")});
    r.q.addRow({Value("10.03.2007"), Value(words(30))});
    r.bericht.Prepare();
    const PageList &pages = r.bericht.Pages();
    ASSERT_EQ(pages.count(), 2);
    const Page &second = pages.pages[1];
    EXPECT_EQ(second.bandNames(), (QStringList{"PageHeaderBand1", "DetailBand1", "PageFooterBand1"}));
    EXPECT_EQ(second.textsOfItem("Datum"), QStringList{"10.03.2007"});
    const PageItem *memo = item(second, "Beschreibung");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->lines, wrapText(r.memo->effectiveFont(), words(30), 55));
    EXPECT_LE(memo->rect.bottom(), r.bodyBottom() + 1e-6);
    // No item on page 1, footer included, reaches below the bottom margin at 75.
    for (const PageItem &i : pages.pages[0].items)
        EXPECT_LE(i.rect.bottom(), 80 - 5 + 1e-6);
}
