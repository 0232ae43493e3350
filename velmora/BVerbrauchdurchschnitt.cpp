/*
 * Builds the average consumption report straight on the report form, without a vehicle table: the
 * report runs over the consumption table itself. No record line is printed. The summary band sums
 * hours, litres and total price over all records read, then divides those sums to give litres per
 * hour and price per litre. The constructor defines the table and builds the layout, and only then
 * calls FormCreate, which needs the price sum and the unit label that the layout creates.
 */
#include "velmora/BVerbrauchdurchschnitt.h"

#include "velmora/Berichtsform.h"
#include "velmora/Daten.h"
#include "velmora/Standard.h"

#include "platform/sys/formats.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using common::TimesNewRoman;
using namespace platform::db;

QPointer<TBe_VerbrauchDS> Be_VerbrauchDS;

TBe_VerbrauchDS::TBe_VerbrauchDS(QWidget *owner)
    : common::ReportForm(owner, "Be_VerbrauchDS", {}, TimesNewRoman(10), false)
{
    DetailTable = platform::ui::make<Table>(this, "DetailTable");
    DetailTable->SetDatabaseName(QStringLiteral("zeb"));
    DetailTable->SetTableName(QStringLiteral("Verbrauch.DB"));
    DetailTable->AddField(QStringLiteral("Id"), ftAutoInc);
    DetailTable->AddField(QStringLiteral("Fid"), ftInteger);
    DetailTable->AddField(QStringLiteral("Datum"), ftDate);
    DetailTable->AddField(QStringLiteral("Vtyp"), ftInteger);
    DetailTable->AddField(QStringLiteral("Std"), ftFloat);
    DetailTable->AddField(QStringLiteral("Menge"), ftFloat);
    DetailTable->AddField(QStringLiteral("Preis"), ftCurrency)->SetCurrency(true);
    // Gesamtpreis is a calculated field, filled for each record read through CalcGesamtpreis.
    AddGesamtpreisField(*DetailTable);
    DetailTable->OnCalcFields = [this](DataSet &d) { DetailTableCalcFields(d); };
    Bericht->setDataSet(DetailTable);

    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

void TBe_VerbrauchDS::buildReport()
{
    Zeitraum = VerbrauchTitel(Bericht, 26, 190, 17);
    // Same top as the period line, at the left edge, with an empty caption.
    kfz = new Label(Zeitraum->band(), QStringLiteral("kfz"), QString(), QRectF(0, 17, 60, 6));
    kfz->setFont(TimesNewRoman(12, true));
    kfz->setFixedLine();

    // Read for the sums only.
    auto *detail = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5);
    detail->setEnabled(false);

    auto *summary = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 44);
    summary->setFont(TimesNewRoman(12));
    double top = 2;
    // Sum lines at 2, 9 and 16 mm leave top at 23, where the rule goes; the averages then start at
    // 25.
    preis = Summenzeilen(summary,
                         {{"Zeit gesamt:", "zeit", "sum(Std)", "#,### h"},
                          {"Menge gesamt:", "menge", "sum(Menge)", "#,### L"},
                          {"Preis gesamt:", "preis", "sum(Gesamtpreis)", ""}},
                         top, 40, 45, 6, 7)
                .last();
    new Shape(summary, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, top, 100, 1));
    top += 2;
    const QFont bold = TimesNewRoman(12, true);
    auto *avg = new Label(summary, QStringLiteral("lDurchschnitt"), QStringLiteral("Durchschnitt:"), QRectF(0, top, 40, 6));
    avg->setFont(bold);
    // Ratios of the totals, not averages of the single records' ratios: 90 L in 15 h give 6.00 L /
    // h whatever the single records were.
    const struct { const char *name; const char *expr; } ratios[] = {
        {"proStunde", "sum(menge) / sum(std)"},
        {"proLiter", "sum(gesamtpreis) / sum(menge)"},
    };
    for (const auto &r : ratios) {
        auto *e = new Expr(summary, QLatin1String(r.name), QLatin1String(r.expr), QRectF(40, top, 45, 6));
        e->setMask(QStringLiteral("##0.00"));
        e->setFont(bold);
        e->setAlignment(Qt::AlignRight);
        // Litres per hour has a fixed unit; price per litre gets sumpreislabel, whose caption
        // FormCreate sets to the currency symbol.
        if (QByteArray(r.name) == "proStunde") {
            auto *unit = new Label(summary, QStringLiteral("lLh"), QStringLiteral("L / h"), QRectF(87, top, 20, 6));
            unit->setFont(bold);
        } else {
            sumpreislabel = new Label(summary, QStringLiteral("sumpreislabel"), QString(), QRectF(87, top, 20, 6));
            sumpreislabel->setFont(bold);
        }
        // Rows at 25 and 32 mm, ending at 38, inside the 44 mm band.
        top += 7;
    }
}

void TBe_VerbrauchDS::FormCreate()
{
    DetailTable->Open();
    preis->setMask(BetragMaske());
    sumpreislabel->setCaption(platform::sys::CurrencySymbol);
}

void TBe_VerbrauchDS::DetailTableCalcFields(DataSet &dataSet)
{
    CalcGesamtpreis(dataSet);
}

} // namespace velmora
