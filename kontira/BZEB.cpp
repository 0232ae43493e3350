/*
 * Builds the landscape profit report on Data->Q_BerichtZEB entirely in code from two tables.
 * ProfitColumns drives both the page-header headings and the detail items, so a heading and its
 * value share left edge and width. Sums places each summary expression under the column it
 * indexes. buildReport runs once from the constructor and creates the page header, detail, summary
 * and page footer bands in that order. ProduceReport fills the query and sets Zeitraum and the
 * report title before previewing or printing.
 */
#include "kontira/BZEB.h"

#include "kontira/Bericht.h"
#include "kontira/Daten.h"

namespace kontira {

using namespace platform::report;
using common::Arial;

namespace {

// One column of the detail line and its heading. With field set, a DBText reads expression as a
// field name; otherwise an Expr evaluates it. left and width are in mm and also place the matching
// sum.
struct ProfitColumn
{
    const char *heading;
    const char *name;
    const char *expression; // a field name, or an expression
    bool field;
    const char *mask;       // "" none, "m" money, "h" hours
    double left;
    double width;
};

// The per-job profit is the customer net plus customer overtime pay, minus the contractor net plus
// contractor overtime pay. With NettoKunde 100, ueberzeit 2, KuStunde 30 and NettoUnternehmer 80,
// ueberzeitun 2, UNStunde 20, it gives 160 - 120 = 40.
const char *const Profit = "Nettokunde+(ueberzeit*KuStunde)-(NettoUnternehmer+(ueberzeitun*UNStunde))";

// Left edge and width in mm of each column (the page is 272 mm wide). Each heading fits its
// width; amounts are right-aligned and grow to the left where a sum needs more room.
const ProfitColumn ProfitColumns[] = {
    {"Datum", "Datum", "Datum", true, "", 0, 18},
    {"Pos-nr", "PosNr", "PosNr", true, "", 18.8, 11.5},
    {"Nr", "CtrNr", "CtrNr", true, "", 31.1, 19.5},
    {"Gew.", "Gewicht", "Gewicht", true, "", 51.4, 10},
    {"Kunde", "Kunde", "Kunde", true, "", 62.2, 29.5},
    {"Unternehmer", "Unternehmer", "Unternehmer", true, "", 92.5, 29.5},
    {"ÜZ Ku", "Ueberzeit", "Ueberzeit", true, "h", 122.8, 10},
    {"VB Kunde", "NettoKunde", "NettoKunde", true, "m", 133.6, 17},
    {"ÜZ Ku [€]", "QRExpr1", "(ueberzeit*KuStunde)", false, "m", 151.4, 16},
    {"Gesamt Ku", "QRExpr2", "Nettokunde+(ueberzeit*KuStunde)", false, "m", 168.2, 18},
    {"ÜZ UN", "UeberzeitUN", "UeberzeitUN", true, "h", 187, 10},
    {"VB UN", "NettoUnternehmer", "NettoUnternehmer", true, "m", 197.8, 16},
    {"ÜZ UN [€]", "QRExpr3", "(ueberzeitUN*UNStunde)", false, "m", 214.6, 16},
    {"Gesamt UN", "QRExpr4", "NettoUnternehmer+(ueberzeitUN*UNStunde)", false, "m", 231.4, 18.5},
    {"Gewinn ZEB", "QRExpr5", Profit, false, "m", 250.7, 21.3},
};

// The sums of the summary band, under the money columns.
struct SumSpec
{
    const char *name;
    const char *expression;
    // Index into ProfitColumns whose left edge and width the sum takes; 7 is VB Kunde and 14 is
    // Gewinn ZEB.
    int column;
};

const SumSpec Sums[] = {
    {"QRExpr6", "sum(nettokunde)", 7},
    {"QRExpr7", "sum((ueberzeit*KuStunde))", 8},
    {"QRExpr8", "sum(Nettokunde+(ueberzeit*KuStunde))", 9},
    {"QRExpr9", "sum(nettoUnternehmer)", 11},
    {"QRExpr10", "sum((ueberzeitun*UNStunde))", 12},
    {"QRExpr11", "sum(NettoUnternehmer+(ueberzeitun*UNStunde))", 13},
    {"QRExpr12", "sum(Nettokunde+(ueberzeit*KuStunde)-(NettoUnternehmer+(ueberzeitun*UNStunde)))", 14},
};

// Only the first character of mask counts: 'm' gives MoneyMask and 'h' gives HoursMask. An empty
// mask, whose first character is the terminator, gives an empty QString.
QString maskOf(const ProfitColumn &c)
{
    if (c.mask[0] == 'm')
        return MoneyMask;
    if (c.mask[0] == 'h')
        return HoursMask;
    return QString();
}

} // namespace

TBeZEB::TBeZEB(QWidget *owner)
    : common::ReportForm(owner, "BeZEB", {.orientation = Orientation::Landscape, .leftMargin = 15}, Arial(10), true,
                         Data->Q_BerichtZEB)
{
    buildReport();
}

void TBeZEB::buildReport()
{
    platform::db::DataSet *q = Data->Q_BerichtZEB;
    // The last column ends exactly at this width (250.7 + 21.3 = 272).
    const double width = 272;

    PageHeaderBand1 = new Band(Bericht, BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 17);
    PageHeaderBand1->setFont(Arial(10, true));
    PageHeaderBand1->frame().bottom = true;
    Titel = common::TitleText(PageHeaderBand1, QStringLiteral("QRSysData1"), QRectF(0, 1, width, 7), Arial(14, true));
    // Right-aligned in the last 70 mm of the header, on the title's line.
    Zeitraum = new Label(PageHeaderBand1, QStringLiteral("Zeitraum"), QString(), QRectF(width - 70, 2, 70, 6));
    Zeitraum->setFont(Arial(12, true));
    Zeitraum->setAlignment(Qt::AlignRight);

    DetailBand1 = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    int n = 0;
    for (const ProfitColumn &c : ProfitColumns) {
        // Amount and hours columns, and the weight, are right-aligned for heading and value alike;
        // text columns stay left.
        const bool right = c.mask[0] != '\0' || QLatin1String(c.name) == QLatin1String("Gewicht");
        // Headings are numbered QRLabel1 to QRLabel15 in table order.
        auto *heading = new Label(PageHeaderBand1, QStringLiteral("QRLabel%1").arg(++n), QString::fromUtf8(c.heading),
                                  QRectF(c.left, 11, c.width, 5));
        heading->setFont(Arial(9, true));
        heading->setFixedLine();
        TextItem *item;
        if (c.field) {
            auto *t = new DBText(DetailBand1, QLatin1String(c.name), q, QLatin1String(c.expression),
                                 QRectF(c.left, 0.5, c.width, 4.5));
            t->setMask(maskOf(c));
            item = t;
        } else {
            auto *e = new Expr(DetailBand1, QLatin1String(c.name), QLatin1String(c.expression),
                               QRectF(c.left, 0.5, c.width, 4.5));
            e->setMask(maskOf(c));
            item = e;
        }
        if (right) {
            heading->setAlignment(Qt::AlignRight);
            item->setAlignment(Qt::AlignRight);
        }
        // The container number may wrap onto more lines. Other left-aligned values are held to one
        // line, and right-aligned amounts keep the default.
        if (QLatin1String(c.name) == QLatin1String("CtrNr"))
            item->setStretching();
        else if (!right)
            item->setFixedLine();
    }

    SummaryBand1 = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 7);
    for (const SumSpec &s : Sums) {
        // The sum borrows its column's geometry, so moving a column in ProfitColumns moves its sum
        // too.
        const ProfitColumn &c = ProfitColumns[s.column];
        auto *e = new Expr(SummaryBand1, QLatin1String(s.name), QLatin1String(s.expression),
                           QRectF(c.left, 1, c.width, 4.5));
        e->setMask(MoneyMask);
        e->setAlignment(Qt::AlignRight);
        e->frame().top = true;
    }

    PageFooterBand1 = new Band(Bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    Seite = common::PageNumberText(PageFooterBand1, QStringLiteral("QRSysData2"), QRectF(width - 30, 1, 30, 4),
                                   QStringLiteral("- "), Arial(8));
    Seite->setAlignToBand(true);
}

} // namespace kontira
