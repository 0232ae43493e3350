/*
 * Lays out the daily consumption report on the shared consumption form and fills its calculated
 * fields. The vehicle band forces a new column, so each vehicle starts one of the two columns.
 * Under it a sub-detail band prints that vehicle's consumption records, and a group header repeats
 * the consumable's name each time Vtyp changes. The summary totals hours, litres and price. The
 * layout is built before FormCreate runs, because FormCreate opens the tables and then puts the
 * currency mask on the two price texts that the layout made.
 */
#include "velmora/BVerbrauch.h"

#include "velmora/Daten.h"
#include "velmora/Standard.h"

namespace velmora {

using namespace platform::report;
using common::Arial;
using namespace platform::db;

QPointer<TBe_Verbrauch> Be_Verbrauch;

// Two columns 6 mm apart; true asks the base for the Verbrauchstd calculated field that the
// verbrauchstd column shows.
TBe_Verbrauch::TBe_Verbrauch(QWidget *owner)
    : TVerbrauchBericht(owner, "Be_Verbrauch", {.columns = 2, .columnSpace = 6}, true)
{
    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

void TBe_Verbrauch::buildReport()
{
    // One column's width: (210 - 20 - 6) / 2 = 92 mm.
    const double width = (210 - 20 - 6) / 2.0;
    Zeitraum = VerbrauchTitel(Bericht, 24, 190, 16);

    struct Col { const char *name; const char *caption; double left; double width; };
    // Shared by the headings and the values; the price column takes what is left, 92 - 70 = 22 mm.
    const Col cols[] = {{"Datum", "Datum", 0, 18}, {"Std", "Std", 19, 12}, {"Menge", "Menge", 32, 14},
                        {"verbrauchstd", "Verbrauch / Std", 47, 22}, {"Gesamtpreis", "Preis", 70, width - 70}};
    auto *header = new Band(Bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    header->setFont(Arial(8));
    for (const Col &c : cols) {
        auto *l = new Label(header, QLatin1String("l") + QLatin1String(c.name), QString::fromUtf8(c.caption),
                            QRectF(c.left, 1, c.width, 4));
        if (QByteArray(c.name) != "Datum")
            l->setAlignment(Qt::AlignRight);
    }

    auto *detail = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 8);
    detail->setForceNewColumn(true);
    detail->frame().bottom = true;
    auto *name = new DBText(detail, QStringLiteral("Fahrzeug"), MasterTable, QStringLiteral("Fahrzeug"),
                            QRectF(0, 1, width, 6));
    name->setFont(Arial(14, true));
    name->setFixedLine();

    // Bound to the vehicle band, so it runs over DetailTable once per vehicle; the base links
    // DetailTable to the current vehicle.
    auto *sub = new Band(Bericht, BandType::SubDetail, QStringLiteral("QRSubDetail1"), 5);
    sub->setDataSet(DetailTable);
    sub->setMaster(detail);
    group = new Band(Bericht, BandType::GroupHeader, QStringLiteral("group"), 6);
    group->setMaster(sub);
    group->setExpression(QStringLiteral("DetailTable.Vtyp"));
    auto *typ = new Expr(group, QStringLiteral("Verbrauch"), QStringLiteral("DetailTable.Verbrauch"),
                         QRectF(0, 0.5, width, 5));
    typ->setFont(Arial(12, true));
    for (const Col &c : cols) {
        auto *t = new DBText(sub, QLatin1String(c.name), DetailTable, QLatin1String(c.name),
                             QRectF(c.left, 0.5, c.width, 4.5));
        t->setFixedLine();
        if (QByteArray(c.name) != "Datum")
            t->setAlignment(Qt::AlignRight);
        // Hours and litres get unit masks here; the price text is kept in Preis so FormCreate can
        // give it the currency mask.
        if (QByteArray(c.name) == "Std")
            t->setMask(QStringLiteral("## h"));
        else if (QByteArray(c.name) == "Menge")
            t->setMask(QStringLiteral("## L"));
        else if (QByteArray(c.name) == "Gesamtpreis")
            Preis = t;
    }

    auto *summary = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 18);
    new Shape(summary, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, 0.5, 190, 1));
    double top = 2;
    // The lines stand at 2, 7 and 12 mm; last() is the price sum, whose empty mask FormCreate
    // replaces.
    SumPreis = Summenzeilen(summary,
                            {{"Gesamt-Std", "SumStd", "sum(DetailTable.Std)", "#.00 h"},
                             {"Gesamtmenge", "SumMenge", "sum(DetailTable.Menge)", "## L"},
                             {"Gesamtpreis", "SumPreis", "sum(DetailTable.Gesamtpreis)", ""}},
                            top, 30, 40, 4.5, 5)
                   .last();

    VerbrauchSeitenfuss(Bericht, 190);
}

void TBe_Verbrauch::FormCreate()
{
    TVerbrauchBericht::FormCreate();
    Preis->setMask(BetragMaske());
    SumPreis->setMask(BetragMaske());
}

void TBe_Verbrauch::DetailTableCalcFields(DataSet &dataSet)
{
    CalcVerbrauchstd(dataSet);
    CalcGesamtpreis(dataSet);
}

} // namespace velmora
