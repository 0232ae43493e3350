#pragma once
// TData: the data module of Velmora. Owns the connection to the fleet database in daten/ beside
// the program (registered as "ZEB"), the vehicle table with its type lookup, and the vehicle-type
// query. Also the rules of the calculated fields and the field lists that several windows and
// reports share.

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/sys/currency.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace velmora {

// --- rules of the calculated fields ---------------------------------------------------------

// The VAT factor at a moment: 1.16 before 01.01.2007 00:00, 1.19 from then on. An empty date
// counts as before.
double MwstFaktorAm(const QDateTime &datum);
// verbrauchstd: litres per operating hour; nothing when Std is 0 (or empty).
std::optional<double> Verbrauchstd(double menge, double std);
// Gesamtpreis: Menge times Preis; nothing when Preis is 0 (or empty).
std::optional<platform::sys::Currency> Gesamtpreis(double menge, platform::sys::Currency preis);
// brutto: Betrag times the VAT factor of Datum; always set.
platform::sys::Currency Brutto(platform::sys::Currency betrag, const QDateTime &datum);

// Declare the calculated fields on a dataset (before it opens), as every window and report does.
// Declared fields are then the only ones: declare the data fields the rules read too.
platform::db::Field *AddVerbrauchstdField(platform::db::DataSet &dataSet);
platform::db::Field *AddGesamtpreisField(platform::db::DataSet &dataSet);
platform::db::Field *AddBruttoField(platform::db::DataSet &dataSet);
// Work them out in an OnCalcFields event from the record's Menge, Std, Preis, Betrag and Datum.
void CalcVerbrauchstd(platform::db::DataSet &dataSet);
void CalcGesamtpreis(platform::db::DataSet &dataSet);
void CalcBrutto(platform::db::DataSet &dataSet);

// The invoice fields of Reparaturen.DB that the parts window and the invoice reports declare:
// Id, Fid, Datum, Firma, Kurztitel, Beschreibung, Rec-Nr, in this order.
void AddRechnungsfelder(platform::db::DataSet &dataSet);

// --- data module ------------------------------------------------------------------------------

class TData : public QObject
{
    Q_OBJECT
public:
    // Creates the components and runs DataModuleCreate; an error there is shown and the data
    // module stays, with its table closed.
    explicit TData(QObject *owner = nullptr);
    ~TData() override;

    // The database file below the program folder.
    static QString DatabaseFile();

    platform::db::Connection *Datenbank;
    platform::db::Table *Fahrzeug;
    platform::db::Field *FahrzeugId;
    platform::db::Field *FahrzeugFahrzeug;
    platform::db::Field *FahrzeugBeschreibung;
    platform::db::Field *FahrzeugHersteller;
    platform::db::Field *FahrzeugTyp;
    platform::db::Field *FahrzeugKaufdatum;
    platform::db::Field *Fahrzeugtypname;
    platform::db::Field *FahrzeugAktiv;
    platform::db::DataSource *Fahrzeug1;
    platform::db::Query *TypSQL;

    void DataModuleCreate();

private:
    void createComponents();
};

// The data module of the running program.
extern QPointer<TData> Data;

} // namespace velmora
