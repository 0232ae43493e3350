/*
 * Extends the invoice report base with the parts exchanged on each invoice: Austausch is linked to
 * Reparaturen through DataSource1, and for every invoice the detail band, a growing description
 * band and a sub-detail band of its parts print in turn, followed by a sum from addSumme. Create
 * makes the form through NeueBerichtsform, and BerichtReparaturen hands that factory to
 * RechnungsBerichtStarten.
 */
#include "velmora/BReparatur.h"

#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBeReparatur> BeReparatur;

TBeReparatur::TBeReparatur(QObject *owner) : TRechnungsBericht(owner, "BeReparatur", 10, 190)
{
    DataSource1 = platform::ui::make<DataSource>(this, "DataSource1");
    // DataSource1 carries the current Reparaturen row over to Austausch.
    DataSource1->SetDataSet(Reparaturen);

    Austausch = platform::ui::make<Table>(this, "Austausch");
    Austausch->SetDatabaseName(QStringLiteral("zeb"));
    Austausch->SetTableName(QStringLiteral("Austausch.DB"));
    Austausch->SetIndexName(QStringLiteral("Rididx"));
    Austausch->SetMasterSource(DataSource1);
    // Austausch follows the current invoice through master field Id and the index Rididx.
    Austausch->SetMasterFields(QStringLiteral("Id"));
    Austausch->SetReadOnly(true);
    Austausch->AddField(QStringLiteral("Id"), ftAutoInc);
    Austausch->AddField(QStringLiteral("Rid"), ftInteger);
    Austausch->AddField(QStringLiteral("Ersatzteil"), ftString, 30);
    Austausch->AddField(QStringLiteral("Betriebsstunden"), ftInteger);
    Austausch->AddField(QStringLiteral("Notiz"), ftMemo);

    const double width = m_width;
    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 12);
    // Each invoice: its heading line, then its values.
    addSpalten(DetailBand1, 6.5, {{{0, 22}, {24, 30}, {56, 60}, {118, 45}, {165, 25}}});

    // The description from the Rec-Nr column to the right edge, growing with its text.
    ChildBand1 = new Band(bericht, BandType::Child, QStringLiteral("ChildBand1"), 5.5);
    // Printed after each detail band, so every invoice's description follows its values.
    ChildBand1->setParentBand(DetailBand1);
    auto *beschreibung = new DBText(ChildBand1, QStringLiteral("Beschreibung"), Reparaturen,
                                    QStringLiteral("Beschreibung"), QRectF(24, 0.5, width - 24, 4.5));
    beschreibung->setStretching();

    // The parts, with their heading only above parts.
    QRBand1 = new Band(bericht, BandType::GroupHeader, QStringLiteral("QRBand1"), 6);
    Spaltenkopf(QRBand1, QStringLiteral("lErsatzteil"), QStringLiteral("Ersatzteil"), QRectF(24, 1, 50, 4.5));
    Spaltenkopf(QRBand1, QStringLiteral("lBetriebsstunden"), QStringLiteral("Betriebsstunden"), QRectF(76, 1, 30, 4.5));
    Spaltenkopf(QRBand1, QStringLiteral("lNotizen"), QStringLiteral("Notizen"), QRectF(108, 1, width - 108, 4.5));
    QRSubDetail1 = new Band(bericht, BandType::SubDetail, QStringLiteral("QRSubDetail1"), 5);
    // The sub-detail band prints once per Austausch row of the current invoice.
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

    sumbetrag = addSumme(QStringLiteral("sumbetrag"));
}

void TBeReparatur::FormCreate()
{
    TRechnungsBericht::FormCreate();
    // Austausch opens only after the base's FormCreate has run.
    Austausch->Open();
}

void BerichtReparaturen(QObject *owner)
{
    // Passes a factory that captures owner rather than a ready form.
    RechnungsBerichtStarten([owner] { return TBeReparatur::Create(owner); });
}

} // namespace velmora
