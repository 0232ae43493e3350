/*
 * Prints one line per vehicle with the net and gross sums of its repairs, and the totals of all
 * lines at the end. The report walks the Fahrzeug table; Reparaturen follows the current vehicle
 * through DataSource1, and before each detail line its rows are summed, gross being each amount
 * times MwstFaktorAm of the repair's date. The report's BeforePrint clears the totals, each detail
 * adds to them and the summary band shows them, so the three handlers rely on that order.
 * BerichtReparaturSummen fills the form from the shared FFilterREP2 dialog.
 */
#include "velmora/BReparatursumme.h"

#include "velmora/Berichtsform.h"
#include "velmora/Daten.h"
#include "velmora/FilterREP2.h"
#include "velmora/Standard.h"

#include "platform/sys/formats.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using common::Arial;
using namespace platform::db;
using platform::sys::Currency;

QPointer<Tbereparatursumme> bereparatursumme;

namespace {

QString Betrag(Currency value)
{
    // The euro sign is part of the format, not the regional currency.
    return platform::sys::FormatFloat(QStringLiteral("#,##0.00 €"), value.toDouble());
}

} // namespace

Tbereparatursumme::Tbereparatursumme(QObject *owner) : QObject(owner)
{
    platform::ui::named(this, "bereparatursumme");

    Fahrzeug = platform::ui::make<Table>(this, "Fahrzeug");
    Fahrzeug->SetDatabaseName(QStringLiteral("zeb"));
    Fahrzeug->SetTableName(QStringLiteral("Fahrzeug.DB"));
    Fahrzeug->SetReadOnly(true);
    Fahrzeug->AddField(QStringLiteral("Fahrzeug"), ftString, 40);
    Fahrzeug->AddField(QStringLiteral("Aktiv"), ftBoolean);
    Fahrzeug->AddField(QStringLiteral("Id"), ftAutoInc);
    DataSource1 = platform::ui::make<DataSource>(this, "DataSource1");
    DataSource1->SetDataSet(Fahrzeug);

    Reparaturen = platform::ui::make<Table>(this, "Reparaturen");
    Reparaturen->SetDatabaseName(QStringLiteral("zeb"));
    Reparaturen->SetTableName(QStringLiteral("Reparaturen.DB"));
    Reparaturen->SetIndexName(QStringLiteral("Fididx"));
    Reparaturen->SetMasterSource(DataSource1);
    // Reparaturen holds the repairs of the current Fahrzeug row, matched by master field Id over
    // the index Fididx.
    Reparaturen->SetMasterFields(QStringLiteral("Id"));
    Reparaturen->SetReadOnly(true);
    Reparaturen->AddField(QStringLiteral("Fid"), ftInteger);
    Reparaturen->AddField(QStringLiteral("Datum"), ftDate);
    Reparaturen->AddField(QStringLiteral("Betrag"), ftCurrency)->SetCurrency(true);

    // The report's rows are those of Fahrzeug, so each vehicle gets one detail band.
    bericht = common::NewReport(this, QStringLiteral("bericht"), {.leftMargin = 20}, Arial(10), true,
                                Fahrzeug);
    // Clears the totals before the report prints, so printing after a preview does not add onto
    // the previous run's sums.
    bericht->BeforePrint = [this](Report *, bool &) { berichtBeforePrint(); };
    const double width = 180;

    TitleBand1 = new Band(bericht, BandType::Title, QStringLiteral("TitleBand1"), 24);
    common::TitleText(TitleBand1, QStringLiteral("QRSysData1"), QRectF(0, 4, width, 10), Arial(20, true));
    Zeitraum = common::CentredLabel(TitleBand1, QStringLiteral("Zeitraum"), QStringLiteral("Zeitraum"),
                                    QRectF(0, 16, width, 6), Arial(12, true));
    lfahrzeug = new Label(TitleBand1, QStringLiteral("lfahrzeug"), QStringLiteral("Fahrzeug"), QRectF(width - 60, 16, 60, 6));
    lfahrzeug->setFont(Arial(12, true));
    lfahrzeug->setAlignment(Qt::AlignRight);
    common::DateText(TitleBand1, QStringLiteral("QRSysData2"), QRectF(width - 40, 0, 40, 4), Arial(8));

    ColumnHeaderBand1 = new Band(bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    ColumnHeaderBand1->setFont(Arial(9, true, false, true));
    new Label(ColumnHeaderBand1, QStringLiteral("QRLabel1"), QStringLiteral("Fahrzeug"), QRectF(0, 1, 80, 5));
    auto *netto = new Label(ColumnHeaderBand1, QStringLiteral("QRLabel2"), QStringLiteral("Netto"), QRectF(90, 1, 40, 5));
    netto->setAlignment(Qt::AlignRight);
    auto *brutto = new Label(ColumnHeaderBand1, QStringLiteral("QRLabel3"), QStringLiteral("Brutto"), QRectF(140, 1, 40, 5));
    brutto->setAlignment(Qt::AlignRight);

    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    auto *name = new DBText(DetailBand1, QStringLiteral("Fahrzeug"), Fahrzeug, QStringLiteral("Fahrzeug"),
                            QRectF(0, 0.5, 85, 4.5));
    name->setFixedLine();
    lsumme = new Label(DetailBand1, QStringLiteral("lsumme"), QString(), QRectF(90, 0.5, 40, 4.5));
    lsumme->setAlignment(Qt::AlignRight);
    lbrutto = new Label(DetailBand1, QStringLiteral("lbrutto"), QString(), QRectF(140, 0.5, 40, 4.5));
    lbrutto->setAlignment(Qt::AlignRight);
    DetailBand1->BeforePrint = [this](Band *, bool &print) { DetailBand1BeforePrint(print); };

    SummaryBand1 = new Band(bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 8);
    SummaryBand1->setFont(Arial(10, true));
    lnettoG = new Label(SummaryBand1, QStringLiteral("lnettoG"), QString(), QRectF(90, 2, 40, 5));
    lnettoG->setAlignment(Qt::AlignRight);
    lbruttoG = new Label(SummaryBand1, QStringLiteral("lbruttoG"), QString(), QRectF(140, 2, 40, 5));
    lbruttoG->setAlignment(Qt::AlignRight);
    SummaryBand1->BeforePrint = [this](Band *, bool &) { SummaryBand1BeforePrint(); };
}

Tbereparatursumme *Tbereparatursumme::Create(QObject *owner)
{
    return NeueBerichtsform(owner, bereparatursumme);
}

Tbereparatursumme::~Tbereparatursumme()
{
    // The report lets go of its view of the tables before they go.
    delete bericht;
    // Reparaturen goes before Fahrzeug, the table it follows.
    delete Reparaturen;
    delete Fahrzeug;
}

void Tbereparatursumme::FormCreate()
{
    // The master Fahrzeug opens before Reparaturen, which follows it.
    Fahrzeug->Open();
    Reparaturen->Open();
}

void Tbereparatursumme::berichtBeforePrint()
{
    m_nettoGesamt = Currency();
    m_bruttoGesamt = Currency();
}

void Tbereparatursumme::DetailBand1BeforePrint(bool &PrintBand)
{
    Currency netto;
    Currency brutto;
    const Field *datum = Reparaturen->FieldByName(QStringLiteral("Datum"));
    const Field *betrag = Reparaturen->FieldByName(QStringLiteral("Betrag"));
    // Walks every repair of the current vehicle: amounts 100 and 50 with date factors f1 and f2
    // give net 150 and gross 100·f1 + 50·f2. A null date is passed as an invalid QDateTime.
    for (Reparaturen->First(); !Reparaturen->Eof(); Reparaturen->Next()) {
        const Currency b = betrag->AsCurrency();
        netto += b;
        brutto += b * MwstFaktorAm(datum->IsNull() ? QDateTime() : datum->AsDateTime());
    }
    m_nettoGesamt += netto;
    m_bruttoGesamt += brutto;
    lsumme->setCaption(Betrag(netto));
    lbrutto->setCaption(Betrag(brutto));
    // A vehicle whose repairs sum to zero net, such as one with no repair passing the filter,
    // prints no line.
    if (netto == Currency())
        PrintBand = false;
}

void Tbereparatursumme::SummaryBand1BeforePrint()
{
    // Reads the totals the detail handlers built up; they are complete only because the summary
    // band prints after every detail band.
    lnettoG->setCaption(Betrag(m_nettoGesamt));
    lbruttoG->setCaption(Betrag(m_bruttoGesamt));
}

void BerichtReparaturSummen(QObject *owner)
{
    // The dialog is shared and reused; its title is set before each showing, so a title edited in
    // an earlier run is replaced.
    FFilterREP2->Titel->setText(QStringLiteral("Bericht über Reparaturen"));
    // Only Cancel ends here; any other result goes on to build the report.
    if (FFilterREP2->ShowModal() == platform::ui::mrCancel)
        return;
    Tbereparatursumme *form = Tbereparatursumme::Create(owner);
    // Both filter strings come from the dialog, and Filtered is switched on even when a string is
    // empty.
    form->Fahrzeug->SetFilter(FFilterREP2->FahrzeugFilter);
    form->Fahrzeug->SetFiltered(true);
    form->Reparaturen->SetFilter(FFilterREP2->ReparaturFilter);
    form->Reparaturen->SetFiltered(true);
    form->bericht->setReportTitle(FFilterREP2->Titel->Text());
    form->Zeitraum->setCaption(FFilterREP2->ZeitraumText);
    // The vehicle label in the title shows the vehicle filter text itself.
    form->lfahrzeug->setCaption(FFilterREP2->FahrzeugFilter);
    BerichtAusgeben(form->bericht, FFilterREP2->Ziel->ItemIndex());
}

} // namespace velmora
