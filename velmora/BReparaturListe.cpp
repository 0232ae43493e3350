#include "velmora/BReparaturListe.h"

#include "velmora/FilterREP.h"
#include "velmora/Standard.h"

#include "common/Report.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBeReparaturListe> BeReparaturListe;

namespace {

const QString Arial = QStringLiteral("Arial");
const QString Times = QStringLiteral("Times New Roman");

struct Spalte
{
    const char *name;
    const char *field;
    double left;
    double width;
};

const Spalte Spalten[] = {
    {"Datum", "Datum", 0, 22},
    {"RecNr", "Rec-Nr", 24, 28},
    {"Firma", "Firma", 54, 55},
    {"Kurztitel", "Kurztitel", 111, 42},
    {"betrag", "Betrag", 155, 25},
};

} // namespace

TBeReparaturListe::TBeReparaturListe(QObject *owner) : QObject(owner)
{
    platform::ui::named(this, "BeReparaturListe");

    Reparaturen = platform::ui::make<Table>(this, "Reparaturen");
    Reparaturen->SetDatabaseName(QStringLiteral("zeb"));
    Reparaturen->SetTableName(QStringLiteral("Reparaturen.DB"));
    Reparaturen->SetIndexFieldNames(QStringLiteral("Datum"));
    Reparaturen->SetReadOnly(true);
    Reparaturen->AddField(QStringLiteral("Id"), ftAutoInc);
    Reparaturen->AddField(QStringLiteral("Fid"), ftInteger);
    Reparaturen->AddField(QStringLiteral("Datum"), ftDate);
    Reparaturen->AddField(QStringLiteral("Firma"), ftString, 50);
    Reparaturen->AddField(QStringLiteral("Kurztitel"), ftString, 30);
    Reparaturen->AddField(QStringLiteral("Beschreibung"), ftMemo);
    Reparaturen->AddField(QStringLiteral("Rec-Nr"), ftString, 20);
    Reparaturen->AddField(QStringLiteral("Betrag"), ftCurrency)->SetCurrency(true);

    bericht = new Report(this, QStringLiteral("bericht"));
    PageSetup &page = bericht->Page();
    page.orientation = Orientation::Portrait;
    page.leftMargin = 20;
    page.rightMargin = page.topMargin = page.bottomMargin = 10;
    bericht->setFont(BerichtSchrift(Times, 10));
    bericht->setPrintIfEmpty(false);
    bericht->setDataSet(Reparaturen);
    bericht->OnPreview = [this] { berichtPreview(); };
    const double width = 180;

    TitleBand1 = new Band(bericht, BandType::Title, QStringLiteral("TitleBand1"), 24);
    auto *titel = new SysData(TitleBand1, QStringLiteral("QRSysData1"), SysDataKind::ReportTitle, QRectF(0, 4, width, 10));
    titel->setFont(BerichtSchrift(Arial, 20, true));
    titel->setAlignment(Qt::AlignHCenter);
    titel->setAlignToBand(true);
    auto *datum = new SysData(TitleBand1, QStringLiteral("QRSysData2"), SysDataKind::Date, QRectF(width - 40, 0, 40, 4));
    datum->setFont(BerichtSchrift(Arial, 8));
    datum->setAlignment(Qt::AlignRight);
    Zeitraum = new Label(TitleBand1, QStringLiteral("Zeitraum"), QStringLiteral("Zeitraum"), QRectF(0, 16, width, 6));
    Zeitraum->setFont(BerichtSchrift(Arial, 12, true));
    Zeitraum->setAlignment(Qt::AlignHCenter);
    Zeitraum->setAlignToBand(true);
    Fahrzeug = new Label(TitleBand1, QStringLiteral("Fahrzeug"), QStringLiteral("Fahrzeug"), QRectF(width - 60, 16, 60, 6));
    Fahrzeug->setFont(BerichtSchrift(Arial, 12, true));
    Fahrzeug->setAlignment(Qt::AlignRight);

    ColumnHeaderBand1 = new Band(bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    for (const Spalte &s : Spalten) {
        const QString name = QLatin1String(s.name);
        auto *label = new Label(ColumnHeaderBand1, QLatin1String("l") + name, QLatin1String(s.field),
                                QRectF(s.left, 1, s.width, 4.5));
        label->setFont(BerichtSchrift(Arial, 9, true));
        label->setFixedLine();
        label->frame().bottom = true;
        auto *text = new DBText(DetailBand1, name, Reparaturen, QLatin1String(s.field), QRectF(s.left, 0.5, s.width, 4.5));
        text->setFixedLine();
        if (name == QLatin1String("betrag")) {
            label->setAlignment(Qt::AlignRight);
            text->setAlignment(Qt::AlignRight);
            betrag = text;
        }
    }

    SummaryBand1 = new Band(bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 9);
    SUMBETRAG = new Expr(SummaryBand1, QStringLiteral("SUMBETRAG"), QStringLiteral("sum(Betrag)"),
                         QRectF(width - 45, 2, 45, 6));
    SUMBETRAG->setFont(BerichtSchrift(Times, 12, true, false, true));
    SUMBETRAG->setAlignment(Qt::AlignRight);
    SUMBETRAG->setFixedLine();

    PageFooterBand1 = new Band(bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    auto *seite = new SysData(PageFooterBand1, QStringLiteral("QRSysData3"), SysDataKind::PageNumber,
                              QRectF(width - 40, 1, 40, 4));
    seite->setText(QStringLiteral("Seite: "));
    seite->setFont(BerichtSchrift(Arial, 8));
    seite->setAlignment(Qt::AlignRight);
}

TBeReparaturListe *TBeReparaturListe::Create(QObject *owner)
{
    auto *form = new TBeReparaturListe(owner);
    BeReparaturListe = form;
    form->FormCreate();
    return form;
}

TBeReparaturListe::~TBeReparaturListe()
{
    // The report lets go of its view of the table before it goes.
    delete bericht;
    delete Reparaturen;
}

void TBeReparaturListe::FormCreate()
{
    Reparaturen->Open();
    betrag->setMask(BetragMaske());
    SUMBETRAG->setMask(BetragMaske());
}

void TBeReparaturListe::berichtPreview()
{
    common::PreviewBinding(bericht);
}

void BerichtReparaturListe(QObject *owner)
{
    if (!ReparaturDialogZeigen())
        return;
    TBeReparaturListe *form = TBeReparaturListe::Create(owner);
    ReparaturBerichtFuellen(form->Reparaturen, form->bericht, form->Zeitraum, form->Fahrzeug);
}

} // namespace velmora
