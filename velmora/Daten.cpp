/*
 * Turns the calculated-field rules into plain functions and binds them to datasets by field name.
 * It also builds the data module that owns the fleet database connection. Each Add…Field declares
 * a calc field before a dataset opens; the matching Calc… function runs in OnCalcFields, reads
 * that record's Menge, Std, Preis, Betrag or Datum and writes the result, so every field it names
 * must be declared on that dataset. TData builds all its components first and only then connects:
 * the vehicle table opens through the "ZEB" alias and its type lookup reads from TypSQL.
 */
#include "velmora/Daten.h"

#include "platform/sys/formats.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::db;
using namespace platform::ui::kit;
using platform::sys::Currency;

// A guarded pointer: it reads null once the module is deleted, and TFFahrzeug checks it before
// binding its controls to Fahrzeug1.
QPointer<TData> Data;

double MwstFaktorAm(const QDateTime &datum)
{
    // The boundary is read from text at every call, as the short date format gives it.
    const QDateTime grenze(platform::sys::StrToDate(QStringLiteral("01.01.2007")), QTime(0, 0));
    // An invalid datum, which is what CalcBrutto passes for a null Datum, gets the old factor just
    // like any moment before the boundary; the boundary moment itself already gets 1.19.
    if (!datum.isValid() || grenze > datum)
        return 1.16;
    return 1.19;
}

std::optional<double> Verbrauchstd(double menge, double std)
{
    // Example: Menge 50 over Std 4 gives 12.5; Std 0 gives no value instead of a division by zero.
    if (std == 0)
        return std::nullopt;
    return menge / std;
}

std::optional<Currency> Gesamtpreis(double menge, Currency preis)
{
    // Compared with a default-constructed Currency, so a zero price yields no value; Menge 3 at
    // Preis 2.50 gives 7.50.
    if (preis == Currency())
        return std::nullopt;
    return preis * menge;
}

Currency Brutto(Currency betrag, const QDateTime &datum)
{
    // Example: a Betrag of 100 gives 119 from the boundary on, and 116 before it or with no date.
    return betrag * MwstFaktorAm(datum);
}

Field *AddVerbrauchstdField(DataSet &dataSet)
{
    Field *f = dataSet.AddCalcField(QStringLiteral("verbrauchstd"), ftFloat);
    f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    return f;
}

Field *AddGesamtpreisField(DataSet &dataSet)
{
    Field *f = dataSet.AddCalcField(QStringLiteral("Gesamtpreis"), ftCurrency);
    f->SetCurrency(true);
    return f;
}

Field *AddBruttoField(DataSet &dataSet)
{
    Field *f = dataSet.AddCalcField(QStringLiteral("brutto"), ftCurrency);
    f->SetCurrency(true);
    return f;
}

// These are data fields, not calc fields, declared in the order the header promises.
void AddRechnungsfelder(DataSet &dataSet)
{
    dataSet.AddField(QStringLiteral("Id"), ftAutoInc);
    dataSet.AddField(QStringLiteral("Fid"), ftInteger);
    dataSet.AddField(QStringLiteral("Datum"), ftDate);
    dataSet.AddField(QStringLiteral("Firma"), ftString, 50);
    dataSet.AddField(QStringLiteral("Kurztitel"), ftString, 30);
    dataSet.AddField(QStringLiteral("Beschreibung"), ftMemo);
    dataSet.AddField(QStringLiteral("Rec-Nr"), ftString, 20);
}

void CalcVerbrauchstd(DataSet &dataSet)
{
    const auto value = Verbrauchstd(dataSet.FieldByName(QStringLiteral("Menge"))->AsFloat(),
                                    dataSet.FieldByName(QStringLiteral("Std"))->AsFloat());
    // With no value, verbrauchstd is not set for this record.
    if (value)
        dataSet.FieldByName(QStringLiteral("verbrauchstd"))->SetAsFloat(*value);
}

void CalcGesamtpreis(DataSet &dataSet)
{
    const auto value = Gesamtpreis(dataSet.FieldByName(QStringLiteral("Menge"))->AsFloat(),
                                   dataSet.FieldByName(QStringLiteral("Preis"))->AsCurrency());
    if (value)
        dataSet.FieldByName(QStringLiteral("Gesamtpreis"))->SetAsCurrency(*value);
}

void CalcBrutto(DataSet &dataSet)
{
    const Field *datum = dataSet.FieldByName(QStringLiteral("Datum"));
    // Unlike the other two, brutto is set on every record; a null Datum becomes an invalid
    // QDateTime, so the earlier factor applies.
    dataSet.FieldByName(QStringLiteral("brutto"))
        ->SetAsCurrency(Brutto(dataSet.FieldByName(QStringLiteral("Betrag"))->AsCurrency(),
                               datum->IsNull() ? QDateTime() : datum->AsDateTime()));
}

TData::TData(QObject *owner) : QObject(owner)
{
    named(this, "Data");
    // The components must exist before DataModuleCreate, which uses Datenbank and Fahrzeug;
    // guarded catches an error from opening so it does not leave the constructor.
    createComponents();
    platform::ui::guarded([this] { DataModuleCreate(); });
}

TData::~TData()
{
    // The datasets go before the connection they read from; a pending change is discarded.
    delete Fahrzeug;
    delete TypSQL;
    Datenbank->Close();
    Datenbank->SetAlias(QString());
}

QString TData::DatabaseFile()
{
    return platform::sys::programFolder() + QStringLiteral("daten/zeb.db");
}

void TData::createComponents()
{
    Datenbank = make<Connection>(this, "Datenbank");
    // TypSQL and Fahrzeug reach this connection through the alias name, not through the object.
    Datenbank->SetAlias(QStringLiteral("ZEB"));
    Datenbank->SetEmptyStringsAsNull(true);

    TypSQL = make<Query>(this, "TypSQL");
    TypSQL->SetDatabaseName(QStringLiteral("ZEB"));
    // Rows with an empty Ftyp are left out, so the lookup offers only named types, sorted by name.
    TypSQL->SQL().Add(QStringLiteral("select id,Ftyp from typ where Ftyp <> '' order by Ftyp"));

    Fahrzeug = make<Table>(this, "Fahrzeug");
    Fahrzeug->SetDatabaseName(QStringLiteral("ZEB"));
    Fahrzeug->SetTableName(QStringLiteral("Fahrzeug.db"));
    // Auto-increment ids come from the database, so the field is read-only.
    FahrzeugId = named(Fahrzeug->AddField(QStringLiteral("Id"), ftAutoInc), "FahrzeugId");
    FahrzeugId->SetReadOnly(true);
    FahrzeugFahrzeug = named(Fahrzeug->AddField(QStringLiteral("Fahrzeug"), ftString, 40), "FahrzeugFahrzeug");
    FahrzeugBeschreibung = named(Fahrzeug->AddField(QStringLiteral("Beschreibung"), ftMemo), "FahrzeugBeschreibung");
    FahrzeugHersteller = named(Fahrzeug->AddField(QStringLiteral("Hersteller"), ftString, 30), "FahrzeugHersteller");
    FahrzeugTyp = named(Fahrzeug->AddField(QStringLiteral("Typ"), ftInteger), "FahrzeugTyp");
    FahrzeugKaufdatum = named(Fahrzeug->AddField(QStringLiteral("Kaufdatum"), ftDate), "FahrzeugKaufdatum");
    // typname shows TypSQL's Ftyp for the row whose id equals this record's Typ; TypSQL is created
    // first because the lookup refers to it.
    Fahrzeugtypname = named(Fahrzeug->AddLookupField(QStringLiteral("typname"), ftString, 30, QStringLiteral("Typ"),
                                                     TypSQL, QStringLiteral("id"), QStringLiteral("Ftyp")),
                            "Fahrzeugtypname");
    Fahrzeugtypname->SetDisplayLabel(QStringLiteral("Fahrzeugtyp"));
    FahrzeugAktiv = named(Fahrzeug->AddField(QStringLiteral("Aktiv"), ftBoolean), "FahrzeugAktiv");

    Fahrzeug1 = make<DataSource>(this, "Fahrzeug1");
    // The one source that the vehicle window's navigator, controls and grid bind to.
    Fahrzeug1->SetDataSet(Fahrzeug);
}

void TData::DataModuleCreate()
{
    // Closed first so the log mode and file name are set on a closed connection, even if this runs
    // again.
    Datenbank->Close();
    // The program never creates the file: opening a missing one fails naming the path.
    Datenbank->SetWriteAheadLog(true);
    Datenbank->SetDatabaseName(DatabaseFile());
    // Opening the table connects the database and opens its lookup source TypSQL.
    Fahrzeug->Open();
}

} // namespace velmora
