/*
 * Builds the monthly consumption report: one band per vehicle, holding a fixed grid of twelve
 * month columns and four rows, 48 value labels in all. The labels are created once. Before each
 * vehicle band prints, DetailBand1BeforePrint walks that vehicle's consumption records and adds
 * them up by month. It works out litres per hour, turns the values into texts with MonatsZellen
 * and writes them into the labels. Zellen and MonatsZellen both run row by row, each row January
 * to December, and that shared order puts each value in its cell.
 */
#include "velmora/BVerbrauchmon.h"

#include "velmora/Daten.h"

#include "platform/sys/formats.h"

namespace velmora {

using namespace platform::report;
using common::Arial;
using common::TimesNewRoman;
using namespace platform::db;

QPointer<TBe_Verbrauchmon> Be_Verbrauchmon;

namespace {

const char *const Monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                              "August", "September", "Oktober", "November", "Dezember"};
const char *const Zeilen[] = {"Stunden", "Menge", "Verbrauch", "Preis"};

} // namespace

// Four rows of twelve, each with two decimals and the row's unit: 90 litres become "90.00 L".
QStringList MonatsZellen(const MonatsWerte &werte)
{
    const QString units[] = {QStringLiteral(" h"), QStringLiteral(" L"), QStringLiteral(" L / h"),
                             QStringLiteral(" ") + platform::sys::CurrencySymbol};
    // Same row order as Zeilen and units; changing one means changing all three.
    const std::array<double, 12> *rows[] = {&werte.stunden, &werte.menge, &werte.verbrauch, &werte.preis};
    QStringList cells;
    for (int r = 0; r < 4; ++r)
        for (double v : *rows[r])
            cells << QString::number(v, 'f', 2) + units[r];
    return cells;
}

TBe_Verbrauchmon::TBe_Verbrauchmon(QWidget *owner)
    : TVerbrauchBericht(owner, "Be_Verbrauchmon", {.orientation = Orientation::Landscape}, false)
{
    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

void TBe_Verbrauchmon::buildReport()
{
    const double width = 297 - 20;
    Zeitraum = VerbrauchTitel(Bericht, 24, width, 16);

    DetailBand1 = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 42);
    auto *name = new DBText(DetailBand1, QStringLiteral("Fahrzeug"), MasterTable, QStringLiteral("Fahrzeug"),
                            QRectF(0, 1, 150, 6));
    name->setFont(Arial(14, true));
    name->setFixedLine();
    new Shape(DetailBand1, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, 8, width, 1));
    // The month columns share the rest of the 277 mm: (277 - 22) / 12 = 21.25 mm each.
    const double first = 22, cell = (width - first) / 12.0;
    auto *monat = new Label(DetailBand1, QStringLiteral("lMonat"), QStringLiteral("Monat"), QRectF(0, 11, first, 5));
    monat->setFont(TimesNewRoman(10, true));
    monat->frame().bottom = true;
    for (int m = 0; m < 12; ++m) {
        auto *h = new Label(DetailBand1, QStringLiteral("lMonat%1").arg(m + 1), QString::fromUtf8(Monate[m]),
                            QRectF(first + m * cell, 11, cell, 5));
        h->setFont(TimesNewRoman(10, true));
        h->setAlignment(Qt::AlignRight);
        h->frame().bottom = true;
    }
    for (int r = 0; r < 4; ++r) {
        const double top = 17 + r * 6;
        new Label(DetailBand1, QStringLiteral("l") + QLatin1String(Zeilen[r]), QLatin1String(Zeilen[r]),
                  QRectF(0, top, first, 5));
        for (int m = 0; m < 12; ++m) {
            // "Betrag" stands only until the band first prints; the index in Zellen is r * 12 + m,
            // so Menge in March is 14.
            auto *c = new Label(DetailBand1, QLatin1String(Zeilen[r]) + QString::number(m + 1), QStringLiteral("Betrag"),
                                QRectF(first + m * cell, top, cell, 5));
            c->setAlignment(Qt::AlignRight);
            c->setFixedLine();
            Zellen << c;
        }
    }
    DetailBand1->BeforePrint = [this](Band *, bool &PrintBand) { DetailBand1BeforePrint(PrintBand); };

    VerbrauchSeitenfuss(Bericht, width);
}

void TBe_Verbrauchmon::DetailTableCalcFields(DataSet &dataSet)
{
    CalcGesamtpreis(dataSet);
}

void TBe_Verbrauchmon::DetailBand1BeforePrint(bool &)
{
    // Starts at zero, so months without records print 0.00.
    MonatsWerte w;
    Field *datum = DetailTable->FieldByName(QStringLiteral("Datum"));
    Field *std = DetailTable->FieldByName(QStringLiteral("Std"));
    Field *menge = DetailTable->FieldByName(QStringLiteral("Menge"));
    Field *preis = DetailTable->FieldByName(QStringLiteral("Gesamtpreis"));
    // DetailTable follows the current vehicle through the base's master link, so this loop sees
    // only that vehicle's records; it moves that table's cursor.
    for (DetailTable->First(); !DetailTable->Eof(); DetailTable->Next()) {
        // The record's month; a record without a date belongs to no month.
        if (datum->IsNull())
            continue;
        // A record of March gives month 3, index 2.
        const int m = datum->AsDateTime().date().month() - 1;
        w.stunden[m] += std->AsFloat();
        w.menge[m] += menge->AsFloat();
        // A missing total price counts as nothing.
        w.preis[m] += preis->IsNull() ? 0.0 : preis->AsCurrency().toDouble();
    }
    // Only months with hours get a ratio: 90 L in 15 h gives 6. The other months keep 0.
    for (int m = 0; m < 12; ++m)
        if (w.stunden[m] != 0)
            w.verbrauch[m] = w.menge[m] / w.stunden[m];
    const QStringList cells = MonatsZellen(w);
    for (int i = 0; i < Zellen.size(); ++i)
        Zellen[i]->setCaption(cells[i]);
}

} // namespace velmora
