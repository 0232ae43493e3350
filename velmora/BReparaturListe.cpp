/*
 * Sets up the repair list on the TRechnungsBericht base: a column header band that addSpalten
 * fills from five column pairs, a detail band 5.5 high and the sum from addSumme; the launcher
 * passes RechnungsBerichtStarten a factory making each list.
 */
#include "velmora/BReparaturListe.h"

namespace velmora {

using namespace platform::report;

QPointer<TBeReparaturListe> BeReparaturListe;

TBeReparaturListe::TBeReparaturListe(QObject *owner) : TRechnungsBericht(owner, "BeReparaturListe", 20, 180)
{
    ColumnHeaderBand1 = new Band(bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    addSpalten(ColumnHeaderBand1, 0.5, {{{0, 22}, {24, 28}, {54, 55}, {111, 42}, {155, 25}}});
    SUMBETRAG = addSumme(QStringLiteral("SUMBETRAG"));
}

void BerichtReparaturListe(QObject *owner)
{
    RechnungsBerichtStarten([owner] { return TBeReparaturListe::Create(owner); });
}

} // namespace velmora
