/*
 * Holds the parts the report forms share. TRechnungsBericht sets up the read-only invoice table,
 * the report over it and its title band. A derived form adds DetailBand1 and then calls addSpalten
 * and addSumme; after that, FormCreate opens the table and masks the amounts.
 * RechnungsBerichtStarten shows the repair dialog and only then creates and fills a form.
 * TVerbrauchBericht sets up the vehicles, the consumables and the consumption records linked to
 * the current vehicle. The free functions lay out the consumption reports' title, page footer and
 * sum lines.
 */
#include "velmora/Berichtsform.h"

#include "velmora/Daten.h"
#include "velmora/FilterREP.h"
#include "velmora/Standard.h"

#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using common::Arial;
using common::TimesNewRoman;
using namespace platform::db;
using platform::ui::make;

// --- repair invoices --------------------------------------------------------------------------

Label *Spaltenkopf(Band *band, const QString &name, const QString &caption, const QRectF &bounds)
{
    auto *label = new Label(band, name, caption, bounds);
    label->setFont(Arial(9, true));
    label->setFixedLine();
    label->frame().bottom = true;
    return label;
}

// m_width is kept so addSumme can place the sum against the right edge.
TRechnungsBericht::TRechnungsBericht(QObject *owner, const char *name, double leftMargin, double width)
    : QObject(owner), m_width(width)
{
    platform::ui::named(this, name);

    Reparaturen = make<Table>(this, "Reparaturen");
    Reparaturen->SetDatabaseName(QStringLiteral("zeb"));
    Reparaturen->SetTableName(QStringLiteral("Reparaturen.DB"));
    // Sorted by date, so the invoices print oldest first; the report only reads.
    Reparaturen->SetIndexFieldNames(QStringLiteral("Datum"));
    Reparaturen->SetReadOnly(true);
    AddRechnungsfelder(*Reparaturen);
    // Betrag comes after the shared invoice fields and carries the currency flag.
    Reparaturen->AddField(QStringLiteral("Betrag"), ftCurrency)->SetCurrency(true);

    bericht = common::NewReport(this, QStringLiteral("bericht"), {.leftMargin = leftMargin}, TimesNewRoman(10),
                                false, Reparaturen);

    TitleBand1 = new Band(bericht, BandType::Title, QStringLiteral("TitleBand1"), 24);
    common::TitleText(TitleBand1, QStringLiteral("QRSysData1"), QRectF(0, 4, width, 10), Arial(20, true));
    // The date ends flush with the right edge, running from width - 40 to width.
    common::DateText(TitleBand1, QStringLiteral("QRSysData2"), QRectF(width - 40, 0, 40, 4), Arial(8));
    Zeitraum = common::CentredLabel(TitleBand1, QStringLiteral("Zeitraum"), QStringLiteral("Zeitraum"),
                                    QRectF(0, 16, width, 6), Arial(12, true));
    // Shares the period's line, as its rightmost 60 mm.
    Fahrzeug = new Label(TitleBand1, QStringLiteral("Fahrzeug"), QStringLiteral("Fahrzeug"),
                         QRectF(width - 60, 16, 60, 6));
    Fahrzeug->setFont(Arial(12, true));
    Fahrzeug->setAlignment(Qt::AlignRight);
}

// DetailBand1 must exist before this call, since the value texts go into it; each of the five
// column positions pairs with the row of the same index in spalten.
void TRechnungsBericht::addSpalten(Band *headings, double valueTop, const Rechnungsspalten &lage)
{
    // Component name and field of each column.
    const char *const spalten[][2] = {
        {"Datum", "Datum"}, {"RecNr", "Rec-Nr"}, {"Firma", "Firma"}, {"Kurztitel", "Kurztitel"}, {"betrag", "Betrag"}};
    for (std::size_t i = 0; i < lage.size(); ++i) {
        const QString name = QLatin1String(spalten[i][0]);
        // The field name doubles as the heading caption: the component betrag shows the field
        // Betrag under the heading Betrag.
        const QString field = QLatin1String(spalten[i][1]);
        const Spaltenlage &l = lage[i];
        Label *label = Spaltenkopf(headings, QLatin1String("l") + name, field, QRectF(l.left, 1, l.width, 4.5));
        auto *text = new DBText(DetailBand1, name, Reparaturen, field, QRectF(l.left, valueTop, l.width, 4.5));
        text->setFixedLine();
        if (name == QLatin1String("betrag")) {
            label->setAlignment(Qt::AlignRight);
            text->setAlignment(Qt::AlignRight);
            // Kept for FormCreate, which can set the amount mask only after this has run.
            betrag = text;
        }
    }
}

// Must run before FormCreate, which masks the sum made here; the sum is 45 mm wide and ends at
// m_width.
Expr *TRechnungsBericht::addSumme(const QString &name)
{
    SummaryBand1 = new Band(bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 9);
    m_summe = new Expr(SummaryBand1, name, QStringLiteral("sum(Betrag)"), QRectF(m_width - 45, 2, 45, 6));
    m_summe->setFont(TimesNewRoman(12, true, false, true));
    m_summe->setAlignment(Qt::AlignRight);
    m_summe->setFixedLine();

    PageFooterBand1 = new Band(bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    common::PageNumberText(PageFooterBand1, QStringLiteral("QRSysData3"), QRectF(m_width - 40, 1, 40, 4),
                           QStringLiteral("Seite: "), Arial(8));
    return m_summe;
}

// The report goes first, then the tables in reverse order of creation, since Qt keeps children in
// the order they were added.
TRechnungsBericht::~TRechnungsBericht()
{
    delete bericht;
    const QList<DataSet *> tables = findChildren<DataSet *>(Qt::FindDirectChildrenOnly);
    for (auto it = tables.crbegin(); it != tables.crend(); ++it)
        delete *it;
}

void TRechnungsBericht::FormCreate()
{
    // Open raises its error before any mask is set.
    Reparaturen->Open();
    betrag->setMask(BetragMaske());
    m_summe->setMask(BetragMaske());
}

void RechnungsBerichtStarten(const std::function<TRechnungsBericht *()> &create)
{
    // When the dialog returns false, no form is created.
    if (!ReparaturDialogZeigen())
        return;
    TRechnungsBericht *form = create();
    ReparaturBerichtFuellen(form->Reparaturen, form->bericht, form->Zeitraum, form->Fahrzeug);
}

// --- consumption ------------------------------------------------------------------------------

TVerbrauchBericht::TVerbrauchBericht(QWidget *owner, const char *name, const PageSetup &page, bool verbrauchstd)
    : common::ReportForm(owner, name, page, TimesNewRoman(10), false)
{
    // MasterDS feeds DetailTable's master link, so DetailTable shows only the current vehicle's
    // records.
    MasterTable = make<Table>(this, "MasterTable");
    MasterTable->SetDatabaseName(QStringLiteral("zeb"));
    MasterTable->SetTableName(QStringLiteral("Fahrzeug.db"));
    MasterDS = make<DataSource>(this, "MasterDS");
    MasterDS->SetDataSet(MasterTable);

    Typ = make<Table>(this, "Typ");
    Typ->SetDatabaseName(QStringLiteral("zeb"));
    Typ->SetTableName(QStringLiteral("Typ.DB"));
    Typ->AddField(QStringLiteral("Id"), ftInteger);
    Typ->AddField(QStringLiteral("Verbrauch"), ftString, 50);
    Typ->AddField(QStringLiteral("Hersteller"), ftString, 50);
    Typ->AddField(QStringLiteral("FTyp"), ftString, 50);

    DetailTable = make<Table>(this, "DetailTable");
    DetailTable->SetDatabaseName(QStringLiteral("zeb"));
    DetailTable->SetTableName(QStringLiteral("Verbrauch.DB"));
    DetailTable->SetIndexName(QStringLiteral("FIDidx"));
    DetailTable->SetMasterSource(MasterDS);
    DetailTable->SetMasterFields(QStringLiteral("Id"));
    DetailTable->AddField(QStringLiteral("Id"), ftAutoInc);
    DetailTable->AddField(QStringLiteral("Fid"), ftInteger);
    DetailTable->AddField(QStringLiteral("Datum"), ftDate);
    DetailTable->AddField(QStringLiteral("Vtyp"), ftInteger);
    DetailTable->AddField(QStringLiteral("Menge"), ftFloat);
    // Takes Typ.Verbrauch from the Typ record whose Id equals Vtyp.
    DetailTable->AddLookupField(QStringLiteral("Verbrauch"), ftString, 30, QStringLiteral("Vtyp"), Typ,
                                QStringLiteral("Id"), QStringLiteral("Verbrauch"));
    // Only the daily report asks for it; the monthly report passes false.
    if (verbrauchstd)
        AddVerbrauchstdField(*DetailTable);
    DetailTable->AddField(QStringLiteral("Std"), ftFloat);
    DetailTable->AddField(QStringLiteral("Preis"), ftCurrency)->SetCurrency(true);
    AddGesamtpreisField(*DetailTable);
    // Hands each record's calculated fields to the derived form's DetailTableCalcFields.
    DetailTable->OnCalcFields = [this](DataSet &d) { DetailTableCalcFields(d); };
    Bericht->setDataSet(MasterTable);
}

void TVerbrauchBericht::FormCreate()
{
    // The vehicles open before the records that follow them.
    MasterTable->Open();
    // The lookup source first, so the first records read already find their consumable.
    Typ->Open();
    DetailTable->Open();
}

Label *VerbrauchTitel(Report *bericht, double height, double width, double zeitraumTop)
{
    auto *title = new Band(bericht, BandType::Title, QStringLiteral("TitleBand1"), height);
    common::TitleText(title, QStringLiteral("QRSysData1"), QRectF(0, 1, width, 9), TimesNewRoman(20, true));
    common::DateText(title, QStringLiteral("QRSysData2"), QRectF(width - 40, 11, 40, 4), Arial(8));
    return common::CentredLabel(title, QStringLiteral("Zeitraum"), QString(), QRectF(0, zeitraumTop, width, 6),
                                TimesNewRoman(12, true));
}

void VerbrauchSeitenfuss(Report *bericht, double right)
{
    auto *footer = new Band(bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    SysData *pageNo = common::PageNumberText(footer, QStringLiteral("QRSysData3"), QRectF(right - 40, 1, 40, 4),
                                             QStringLiteral("Seite "), Arial(8));
    pageNo->setAlignToBand(true);
    footer->setPrintOnLastPage(true);
}

// Each line puts its label, named "l" plus the line's name, at the left and its sum beside it at
// labelWidth. Three lines from top 2 with step 5 stand at 2, 7 and 12 and leave top at 17.
QList<Expr *> Summenzeilen(Band *band, const QList<Summenzeile> &zeilen, double &top, double labelWidth,
                           double sumWidth, double height, double step)
{
    QList<Expr *> sums;
    for (const Summenzeile &z : zeilen) {
        new Label(band, QLatin1String("l") + QLatin1String(z.name), QString::fromUtf8(z.label),
                  QRectF(0, top, labelWidth, height));
        auto *e = new Expr(band, QLatin1String(z.name), QLatin1String(z.expr),
                           QRectF(labelWidth, top, sumWidth, height));
        e->setAlignment(Qt::AlignRight);
        e->setMask(QString::fromUtf8(z.mask));
        sums << e;
        top += step;
    }
    return sums;
}

} // namespace velmora
