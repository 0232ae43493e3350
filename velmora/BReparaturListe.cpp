#include "velmora/BReparaturListe.h"

namespace velmora {

using namespace platform::report;

QPointer<TBeReparaturListe> BeReparaturListe;

namespace {

const Rechnungsspalte Spalten[] = {
    {"Datum", "Datum", 0, 22},
    {"RecNr", "Rec-Nr", 24, 28},
    {"Firma", "Firma", 54, 55},
    {"Kurztitel", "Kurztitel", 111, 42},
    {"betrag", "Betrag", 155, 25},
};

} // namespace

TBeReparaturListe::TBeReparaturListe(QObject *owner) : TRechnungsBericht(owner, "BeReparaturListe", 20, 180)
{
    ColumnHeaderBand1 = new Band(bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    DetailBand1 = new Band(bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5.5);
    addSpalten(ColumnHeaderBand1, 0.5, Spalten);
    SUMBETRAG = addSumme(QStringLiteral("SUMBETRAG"));
}

TBeReparaturListe *TBeReparaturListe::Create(QObject *owner)
{
    return NeueBerichtsform(owner, BeReparaturListe);
}

TBeReparaturListe::~TBeReparaturListe()
{
    // The report lets go of its view of the table before it goes.
    delete bericht;
    delete Reparaturen;
}

void BerichtReparaturListe(QObject *owner)
{
    RechnungsBerichtStarten([owner] { return TBeReparaturListe::Create(owner); });
}

} // namespace velmora
