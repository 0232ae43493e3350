#include "velmora/BReparatur.h"

#include "velmora/FilterREP.h"
#include "velmora/Standard.h"

#include "common/Report.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBeReparatur> BeReparatur;

namespace {

const QString Arial = QStringLiteral("Arial");
const QString Times = QStringLiteral("Times New Roman");

// Left edge and width (mm) of the invoice columns.
struct Spalte
{
    const char *name;
    const char *field;
    const char *caption;
    double left;
    double width;
};

const Spalte Spalten[] = {
    {"Datum", "Datum", "Datum", 0, 22},
    {"RecNr", "Rec-Nr", "Rec-Nr", 24, 30},
    {"Firma", "Firma", "Firma", 56, 60},
    {"Kurztitel", "Kurztitel", "Kurztitel", 118, 45},
    {"betrag", "Betrag", "Betrag", 165, 25},
};

Label *heading(Band *band, const QString &name, const QString &caption, const QRectF &bounds)
{
    auto *label = new Label(band, name, caption, bounds);
    label->setFont(BerichtSchrift(Arial, 9, true));
    label->setFixedLine();
    label->frame().bottom = true;
    return label;
}

} // namespace

TBeReparatur::TBeReparatur(QObject *owner) : QObject(owner)
{
    platform::ui::named(this, "BeReparatur");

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
    DataSource1 = platform::ui::make<DataSource>(this, "DataSource1");
    DataSource1->SetDataSet(Reparaturen);

    Austausch = platform::ui::make<Table>(this, "Austausch");
    Austausch->SetDatabaseName(QStringLiteral("zeb"));
    Austausch->SetTableName(QStringLiteral("Austausch.DB"));
    Austausch->SetIndexName(QStringLiteral("Rididx"));
    Austausch->SetMasterSource(DataSource1);
    Austausch->SetMasterFields(QStringLiteral("Id"));
    Austausch->SetReadOnly(true);
    Austausch->AddField(QStringLiteral("Id"), ftAutoInc);
    Austausch->AddField(QStringLiteral("Rid"), ftInteger);
    Austausch->AddField(QStringLiteral("Ersatzteil"), ftString, 30);
    Austausch->AddField(QStringLiteral("Betriebsstunden"), ftInteger);
    Austausch->AddField(QStringLiteral("Notiz"), ftMemo);

    bericht = new Report(this, QStringLiteral("bericht"));
    PageSetup &page = bericht->Page();
    page.orientation = Orientation::Portrait;
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = 10;
    bericht->setFont(BerichtSchrift(Times, 10));
    bericht->setPrintIfEmpty(false);
    bericht->setDataSet(Reparaturen);
    bericht->OnPreview = [this] { berichtPreview(); };
    const double width = 190;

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

    // Each invoice: its heading line, then its values.
    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 12);
    for (const Spalte &s : Spalten) {
        const QString name = QLatin1String(s.name);
        Label *label = heading(DetailBand1, QLatin1String("l") + name, QLatin1String(s.caption),
                               QRectF(s.left, 1, s.width, 4.5));
        auto *text = new DBText(DetailBand1, name, Reparaturen, QLatin1String(s.field), QRectF(s.left, 6.5, s.width, 4.5));
        text->setFixedLine();
        if (name == QLatin1String("betrag")) {
            label->setAlignment(Qt::AlignRight);
            text->setAlignment(Qt::AlignRight);
            betrag = text;
        }
    }

    // The description from the Rec-Nr column to the right edge, growing with its text.
    ChildBand1 = new Band(bericht, BandType::Child, QStringLiteral("ChildBand1"), 5.5);
    ChildBand1->setParentBand(DetailBand1);
    auto *beschreibung = new DBText(ChildBand1, QStringLiteral("Beschreibung"), Reparaturen,
                                    QStringLiteral("Beschreibung"), QRectF(24, 0.5, width - 24, 4.5));
    beschreibung->setStretching();

    // The parts, with their heading only above parts.
    QRBand1 = new Band(bericht, BandType::GroupHeader, QStringLiteral("QRBand1"), 6);
    heading(QRBand1, QStringLiteral("lErsatzteil"), QStringLiteral("Ersatzteil"), QRectF(24, 1, 50, 4.5));
    heading(QRBand1, QStringLiteral("lBetriebsstunden"), QStringLiteral("Betriebsstunden"), QRectF(76, 1, 30, 4.5));
    heading(QRBand1, QStringLiteral("lNotizen"), QStringLiteral("Notizen"), QRectF(108, 1, width - 108, 4.5));
    QRSubDetail1 = new Band(bericht, BandType::SubDetail, QStringLiteral("QRSubDetail1"), 5);
    QRSubDetail1->setDataSet(Austausch);
    QRSubDetail1->setHeaderBand(QRBand1);
    auto *teil = new DBText(QRSubDetail1, QStringLiteral("Ersatzteil"), Austausch, QStringLiteral("Ersatzteil"),
                            QRectF(24, 0.5, 50, 4.5));
    teil->setFixedLine();
    auto *stunden = new DBText(QRSubDetail1, QStringLiteral("Betriebsstunden"), Austausch,
                               QStringLiteral("Betriebsstunden"), QRectF(76, 0.5, 30, 4.5));
    stunden->setFixedLine();
    auto *notiz = new DBText(QRSubDetail1, QStringLiteral("Notiz"), Austausch, QStringLiteral("Notiz"),
                             QRectF(108, 0.5, width - 108, 4.5));
    notiz->setStretching();

    SummaryBand1 = new Band(bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 9);
    sumbetrag = new Expr(SummaryBand1, QStringLiteral("sumbetrag"), QStringLiteral("sum(Betrag)"),
                         QRectF(width - 45, 2, 45, 6));
    sumbetrag->setFont(BerichtSchrift(Times, 12, true, false, true));
    sumbetrag->setAlignment(Qt::AlignRight);
    sumbetrag->setFixedLine();

    PageFooterBand1 = new Band(bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    auto *seite = new SysData(PageFooterBand1, QStringLiteral("QRSysData3"), SysDataKind::PageNumber,
                              QRectF(width - 40, 1, 40, 4));
    seite->setText(QStringLiteral("Seite: "));
    seite->setFont(BerichtSchrift(Arial, 8));
    seite->setAlignment(Qt::AlignRight);
}

TBeReparatur *TBeReparatur::Create(QObject *owner)
{
    auto *form = new TBeReparatur(owner);
    BeReparatur = form;
    form->FormCreate();
    return form;
}

TBeReparatur::~TBeReparatur()
{
    // The report lets go of its view of the tables before they go.
    delete bericht;
    delete Austausch;
    delete Reparaturen;
}

void TBeReparatur::FormCreate()
{
    Reparaturen->Open();
    Austausch->Open();
    betrag->setMask(BetragMaske());
    sumbetrag->setMask(BetragMaske());
}

void TBeReparatur::berichtPreview()
{
    common::PreviewBinding(bericht);
}

void BerichtReparaturen(QObject *owner)
{
    if (!ReparaturDialogZeigen())
        return;
    TBeReparatur *form = TBeReparatur::Create(owner);
    ReparaturBerichtFuellen(form->Reparaturen, form->bericht, form->Zeitraum, form->Fahrzeug);
}

} // namespace velmora
