/*
 * Lays out the customer container report. Each customer gets its own page group, with a heading
 * row under the group header, one detail line per job plus a notes line, and the customer's sums
 * in the group footer. All item positions come from the Columns table, so a width changes in one
 * place. The report reads Data->Q_BerichtCtr, which is given both to the report and to each data
 * item.
 */
#include "kontira/BContainer.h"

#include "kontira/Bericht.h"
#include "kontira/Daten.h"

namespace kontira {

using namespace platform::report;
using common::Arial;

namespace {

// Columns of the job line, left edge and width in mm (the page is 267 mm wide). Each heading fits
// its width; amounts are right-aligned and grow to the left where they need more room.
enum Column { cDatum, cPosNr, cFuss, cCtrTyp, cCtrNr, cGewicht, cAufnahme, cAktion, cAdresse, cRueckgabe,
              cNetto, cUezeit, cUezeitEUR, cGesamt, ColumnCount };

// One column: its heading text, its left edge and width in mm, and whether its values and heading
// are right-aligned.
struct ColumnSpec
{
    const char *heading;
    double left;
    double width;
    bool right;
};

// Each column starts 1 mm after the previous one ends, and Gesamt ends at 245 + 22 = 267 mm, the
// page width.
const ColumnSpec Columns[ColumnCount] = {
    {"Datum", 0, 18, false},
    {"Pos-nr", 19, 12, false},
    {"Fuss", 32, 8, false},
    {"Ctr", 41, 8, false},
    {"Nr", 50, 22, false},
    {"Gewicht", 73, 13, true},
    {"Aufnahme", 87, 24, false},
    {"Aktion", 112, 21, false},
    {"Adresse", 134, 33, false},
    {"Rückgabe", 168, 28, false},
    {"VB", 197, 17, true},
    {"ÜZ [h]", 215, 11, true},
    {"ÜZ [€]", 227, 17, true},
    {"Gesamt", 245, 22, true},
};

// The default top 0.5 and height 4.5 fit the 5.5 mm detail band. For example, cell(cNetto) gives
// left 197, width 17, top 0.5 and height 4.5.
QRectF cell(Column c, double top = 0.5, double height = 4.5)
{
    return QRectF(Columns[c].left, top, Columns[c].width, height);
}

} // namespace

TBeContainer::TBeContainer(QWidget *owner)
    : common::ReportForm(owner, "BeContainer", {.orientation = Orientation::Landscape, .leftMargin = 20}, Arial(10),
                         true, Data->Q_BerichtCtr)
{
    buildReport();
}

void TBeContainer::buildReport()
{
    platform::db::DataSet *q = Data->Q_BerichtCtr;
    const double width = 267;

    Gruppenkopf = new Band(Bericht, BandType::GroupHeader, QStringLiteral("Gruppenkopf"), 16);
    // A group starts whenever Kunde changes, and the forced new page puts each customer on a page
    // of its own.
    Gruppenkopf->setExpression(QStringLiteral("Kunde"));
    Gruppenkopf->setForceNewPage(true);
    Titel1 = new Label(Gruppenkopf, QStringLiteral("Titel1"), QString(), QRectF(0, 1, 150, 6));
    Titel1->setFont(Arial(12));
    // Zeitraum starts at 267 - 80 = 187 mm and is right-aligned, so its text ends at the page's
    // right edge. Titel1 and Zeitraum start with empty captions.
    Zeitraum = new Label(Gruppenkopf, QStringLiteral("Zeitraum"), QString(), QRectF(width - 80, 1, 80, 5));
    Zeitraum->setFont(Arial(10, true));
    Zeitraum->setAlignment(Qt::AlignRight);
    lGruppe = new DBText(Gruppenkopf, QStringLiteral("lGruppe"), q, QStringLiteral("Kunde"), QRectF(0, 8, width, 6));
    lGruppe->setFont(Arial(12, true));
    lGruppe->setFixedLine();

    ChildBand1 = new Band(Bericht, BandType::Child, QStringLiteral("ChildBand1"), 6);
    // As a child of the group header, the heading row follows each customer's header.
    ChildBand1->setParentBand(Gruppenkopf);
    ChildBand1->setFont(Arial(9, true));
    ChildBand1->frame().bottom = true;
    for (int c = 0; c < ColumnCount; ++c) {
        // Headings are named QRLabel1 to QRLabel14 and placed 1 mm below the band's top; right
        // columns get right-aligned headings.
        auto *heading = new Label(ChildBand1, QStringLiteral("QRLabel%1").arg(c + 1),
                                  QString::fromUtf8(Columns[c].heading), cell(Column(c), 1));
        heading->setFixedLine();
        if (Columns[c].right)
            heading->setAlignment(Qt::AlignRight);
    }

    BandDetails = new Band(Bericht, BandType::Detail, QStringLiteral("BandDetails"), 5.5);
    auto field = [&](Column c, const char *name, const char *fieldName) {
        auto *t = new DBText(BandDetails, QLatin1String(name), q, QLatin1String(fieldName), cell(c));
        // Texts are cut at their column; numbers are never cut.
        if (Columns[c].right)
            t->setAlignment(Qt::AlignRight);
        else
            t->setFixedLine();
        return t;
    };
    field(cDatum, "Datum", "Datum");
    field(cPosNr, "PosNr", "PosNr");
    field(cFuss, "Fuss", "Fuss");
    field(cCtrTyp, "CtrTyp", "CtrTyp");
    field(cCtrNr, "CtrNr", "CtrNr")->setStretching();
    field(cGewicht, "Gewicht", "Gewicht");
    field(cAufnahme, "Aufnahme", "Aufnahme")->setStretching();
    field(cAktion, "Aktion", "Aktion");
    field(cAdresse, "Adresse", "Adresse")->setStretching();
    field(cRueckgabe, "Rueckgabe", "Rueckgabe");
    lNetto = field(cNetto, "lNetto", "NettoKunde");
    lNetto->setMask(MoneyMask);
    lUezeit = field(cUezeit, "lUezeit", "Ueberzeit");
    lUezeit->setMask(HoursMask);
    // lUezeitEUR is Ueberzeit times KuStunde, and lGesamt adds NettoKunde to it. With NettoKunde
    // 100, Ueberzeit 2 and KuStunde 30, they show 60 and 160.
    lUezeitEUR = new Expr(BandDetails, QStringLiteral("lUezeitEUR"), QStringLiteral("(ueberzeit*KuStunde)"), cell(cUezeitEUR));
    lGesamt = new Expr(BandDetails, QStringLiteral("lGesamt"), QStringLiteral("Nettokunde+(ueberzeit*KuStunde)"), cell(cGesamt));
    for (Expr *e : {lUezeitEUR, lGesamt}) {
        e->setMask(MoneyMask);
        e->setAlignment(Qt::AlignRight);
    }

    BandErweitert = new Band(Bericht, BandType::Child, QStringLiteral("BandErweitert"), 9);
    BandErweitert->setParentBand(BandDetails);
    lBesonderheiten = new Label(BandErweitert, QStringLiteral("QRLabel15"), QStringLiteral("Besonderheiten"),
                                QRectF(Columns[cPosNr].left, 0, 40, 4));
    lBesonderheiten->setFont(Arial(8, true));
    DBbesonderheiten = new DBText(BandErweitert, QStringLiteral("DBbesonderheiten"), q,
                                  QStringLiteral("BesonderheitenKunde"),
                                  QRectF(Columns[cPosNr].left, 4, Columns[cRueckgabe].left + Columns[cRueckgabe].width - Columns[cPosNr].left, 4.5));
    DBbesonderheiten->setStretching();

    PageFooterBand1 = new Band(Bericht, BandType::GroupFooter, QStringLiteral("PageFooterBand1"), 7);
    // The footer prints at the end of each customer group.
    Gruppenkopf->setFooterBand(PageFooterBand1);
    auto sum = [&](Column c, const char *name, const char *expression, const QString &mask) {
        auto *e = new Expr(PageFooterBand1, QLatin1String(name), QLatin1String(expression), cell(c, 1));
        e->setMask(mask);
        e->setAlignment(Qt::AlignRight);
        // Resetting after each print starts the totals anew for the next customer. The expressions
        // repeat those of the detail line, so the sums match its columns.
        e->setResetAfterPrint(true);
        e->frame().bottom = true;
        return e;
    };
    SumNetto = sum(cNetto, "SumNetto", "sum(nettokunde)", MoneyMask);
    SumUeberzeit = sum(cUezeit, "SumUeberzeit", "sum(Ueberzeit)", HoursMask);
    SumUeZeitEUR = sum(cUezeitEUR, "SumUeZeitEUR", "sum((ueberzeit*KuStunde))", MoneyMask);
    SumGesamt = sum(cGesamt, "SumGesamt", "sum(Nettokunde+(ueberzeit*KuStunde))", MoneyMask);

    // Both bands are created empty.
    SummaryBand1 = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 5);
    QRBand1 = new Band(Bericht, BandType::GroupFooter, QStringLiteral("QRBand1"), 5);
}

} // namespace kontira
