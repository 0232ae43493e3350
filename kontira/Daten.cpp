/*
 * Builds the data module in two steps: the constructor first creates one connection and every
 * table, query and data source, each with its fields defined in code, and only then runs
 * DataModuleCreate. DataModuleCreate reads the database path from the settings file, opens the
 * connection and then five tables in a fixed order, moving the splash's progress bar after each
 * step. The job table's two hooks tie it to the customer and contractor lists: saving needs both
 * ids set, and the totals are computed from the looked-up hourly rates. The destructor closes
 * every dataset before the connection.
 */
#include "kontira/Daten.h"

#include "common/Info.h"
#include "platform/sys/errors.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"

#include <QProgressBar>

namespace kontira {

using namespace platform::db;
using namespace platform::ui::kit;

QPointer<TData> Data;

namespace {

// Shared by the two rate lookups and the two computed totals: thousands separator, two decimals
// and the euro sign, so 1234.5 shows as 1,234.50 €.
const QString MoneyFormat = QStringLiteral("#,##0.00 €");

// The table is owned by owner and goes away with it; an empty order leaves the index field names
// unset, so the table keeps its unsorted order.
Table *makeTable(QObject *owner, const char *name, Connection *db, const QString &table, const QString &order = {})
{
    auto *t = make<Table>(owner, name);
    t->SetDatabase(db);
    t->SetTableName(table);
    if (!order.isEmpty())
        t->SetIndexFieldNames(order);
    return t;
}

// Each entry becomes one SQL line, appended in list order; with no lines the query starts with
// empty SQL, as the scratch query Q_Divers does.
Query *makeQuery(QObject *owner, const char *name, Connection *db, const QStringList &lines = {})
{
    auto *q = make<Query>(owner, name);
    q->SetDatabase(db);
    for (const QString &line : lines)
        q->SQL().Add(line);
    return q;
}

DataSource *makeSource(QObject *owner, const char *name, DataSet *dataSet)
{
    auto *s = make<DataSource>(owner, name);
    s->SetDataSet(dataSet);
    return s;
}

// The address list fields of the customer and the contractor list.
void addAddressListFields(Query *q, const QString &surcharge)
{
    // The fields follow the select list's column order. The surcharge column is passed in because
    // the two list statements spell it differently ("HCaufschlag" and "hcaufschlag"), and the
    // field name must match what each statement returns.
    q->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    q->AddField(QStringLiteral("Name"), ftString, 255);
    q->AddField(QStringLiteral("Strasse"), ftString, 50);
    q->AddField(QStringLiteral("PLZ"), ftString, 8);
    q->AddField(QStringLiteral("Ort"), ftString, 50);
    q->AddField(QStringLiteral("Matchcode"), ftString, 10);
    q->AddField(QStringLiteral("Stundensatz"), ftCurrency);
    q->AddField(surcharge, ftCurrency);
}

// The 24 columns every statement of the report queries returns.
void addReportFields(Query *q)
{
    // Adresse is joined twice under two aliases, so one row carries both the customer's and the
    // contractor's name and hourly rate. Both joins are INNER, so a job whose Kunde or Unternehmer
    // id has no address row is left out of the report.
    q->SQL().Add(QStringLiteral(
        "SELECT dispo.Datum, dispo.PosNr, ADR_KU.Name AS Kunde, ADR_UN.Name AS Unternehmer, "
        "ADR_Ku.Stundensatz as Kustunde, ADR_UN.Stundensatz as UNstunde, dispo.Fuss, dispo.CtrTyp, dispo.CtrNr, "
        "dispo.Ueberzeit, dispo.UeberzeitUN, dispo.NettoKunde, dispo.Adresse, dispo.NettoUnternehmer, "
        "dispo.Abgerechnet, dispo.AbrID, Dispo.Aufnahme, Dispo.Aktion, Dispo.Rueckgabe, Dispo.Gewicht, "
        "Dispo.Produkt, Dispo.Bestimmungsort, Dispo.BesonderheitenKunde, Dispo.BesonderheitenUN"));
    q->SQL().Add(QStringLiteral("FROM (dispo INNER JOIN Adresse AS ADR_KU ON dispo.Kunde=ADR_KU.id) INNER JOIN "
                                "Adresse AS ADR_UN ON dispo.Unternehmer=ADR_UN.id"));
    // The names follow the select list, including the aliases Kunde, Unternehmer, Kustunde and
    // UNstunde that replace the joined address columns.
    q->AddField(QStringLiteral("Datum"), ftDateTime);
    q->AddField(QStringLiteral("PosNr"), ftString, 30);
    q->AddField(QStringLiteral("Kunde"), ftString, 255);
    q->AddField(QStringLiteral("Unternehmer"), ftString, 255);
    q->AddField(QStringLiteral("Kustunde"), ftCurrency);
    q->AddField(QStringLiteral("UNstunde"), ftCurrency);
    q->AddField(QStringLiteral("Fuss"), ftFloat);
    q->AddField(QStringLiteral("CtrTyp"), ftString, 10);
    q->AddField(QStringLiteral("CtrNr"), ftString, 30);
    q->AddField(QStringLiteral("Ueberzeit"), ftFloat);
    q->AddField(QStringLiteral("UeberzeitUN"), ftFloat);
    q->AddField(QStringLiteral("NettoKunde"), ftCurrency);
    q->AddField(QStringLiteral("Adresse"), ftMemo);
    q->AddField(QStringLiteral("NettoUnternehmer"), ftCurrency);
    q->AddField(QStringLiteral("Abgerechnet"), ftBoolean);
    q->AddField(QStringLiteral("AbrID"), ftInteger);
    q->AddField(QStringLiteral("Aufnahme"), ftString, 30);
    q->AddField(QStringLiteral("Aktion"), ftString, 40);
    q->AddField(QStringLiteral("Rueckgabe"), ftString, 30);
    q->AddField(QStringLiteral("Gewicht"), ftFloat);
    q->AddField(QStringLiteral("Produkt"), ftString, 50);
    q->AddField(QStringLiteral("Bestimmungsort"), ftMemo);
    q->AddField(QStringLiteral("BesonderheitenKunde"), ftMemo);
    q->AddField(QStringLiteral("BesonderheitenUN"), ftMemo);
}

// A value that counts as no address: empty or 0.
bool noAddress(const Field *field)
{
    // A null field and an id of 0 are treated alike, so a job whose Kunde is 0 is rejected just
    // like one with no customer at all.
    return field->IsNull() || field->AsInteger() == 0;
}

} // namespace

TData::TData(QObject *owner) : QObject(owner)
{
    named(this, "Data");
    createComponents();
    // The components must exist before this call, because DataModuleCreate opens them and sets the
    // connection's path.
    platform::ui::guarded([this] { DataModuleCreate(); });
}

TData::~TData()
{
    // The datasets go before the connection they read from.
    for (DataSet *ds : findChildren<DataSet *>(QString(), Qt::FindDirectChildrenOnly))
        ds->Close();
    DispoDB->Close();
}

void TData::createComponents()
{
    DispoDB = make<Connection>(this, "DispoDB");
    DispoDB->SetSmartOpen(true);
    DispoDB->SetDoubleQuotes(DoubleQuotes::Text);
    DispoDB->SetWriteAheadLog(true);

    // The customer and contractor lists come first: the jobs look their names up in them.
    Q_Kunden = makeQuery(this, "Q_Kunden", DispoDB,
                         {QStringLiteral("SELECT Adresse.id, Adresse.Name, Adresse.Strasse, Adresse.PLZ, Adresse.Ort, "
                                         "Adresse.Matchcode,Adresse.Stundensatz,Adresse.HCaufschlag"),
                          QStringLiteral("FROM Adresse"), QStringLiteral("where Unternehmer=false"),
                          QStringLiteral("order by Adresse.Name")});
    // The customer list is limited to addresses with Unternehmer=false and sorted by name; the
    // contractor list below is the same with Unternehmer=true.
    addAddressListFields(Q_Kunden, QStringLiteral("HCaufschlag"));
    Q_Unternehmer = makeQuery(this, "Q_Unternehmer", DispoDB,
                              {QStringLiteral("SELECT Adresse.id, Adresse.Name, Adresse.Strasse, Adresse.PLZ, "
                                              "Adresse.Ort, Adresse.Matchcode,Adresse.Stundensatz,Adresse.hcaufschlag"),
                               QStringLiteral("FROM Adresse"), QStringLiteral("where Unternehmer=true"),
                               QStringLiteral("order by Adresse.Name")});
    addAddressListFields(Q_Unternehmer, QStringLiteral("hcaufschlag"));

    // Jobs are sorted by PosNr. The lower-case "ueberzeitUN" field added below is the name that
    // DispoCalcFields reads.
    Dispo = makeTable(this, "Dispo", DispoDB, QStringLiteral("dispo"), QStringLiteral("PosNr"));
    Dispo->AddField(QStringLiteral("ID"), ftAutoInc)->SetReadOnly(true);
    Dispo->AddField(QStringLiteral("Datum"), ftDateTime)->SetDisplayWidth(20);
    Dispo->AddField(QStringLiteral("PosNr"), ftString, 30);
    Dispo->AddField(QStringLiteral("Kunde"), ftInteger);
    Dispo->AddField(QStringLiteral("Unternehmer"), ftInteger);
    Dispo->AddField(QStringLiteral("Fuss"), ftFloat)->SetPrecision(7);
    Dispo->AddField(QStringLiteral("CtrTyp"), ftString, 10);
    Dispo->AddField(QStringLiteral("CtrNr"), ftString, 30);
    Dispo->AddField(QStringLiteral("Aufnahme"), ftString, 30);
    Dispo->AddField(QStringLiteral("Aktion"), ftString, 40);
    Dispo->AddField(QStringLiteral("Adresse"), ftMemo);
    Dispo->AddField(QStringLiteral("Rueckgabe"), ftString, 30);
    Dispo->AddField(QStringLiteral("Gewicht"), ftFloat)->SetPrecision(7);
    Dispo->AddField(QStringLiteral("Produkt"), ftString, 50);
    Dispo->AddField(QStringLiteral("Bestimmungsort"), ftMemo);
    Dispo->AddField(QStringLiteral("BesonderheitenKunde"), ftMemo);
    Dispo->AddField(QStringLiteral("BesonderheitenUN"), ftMemo);
    Dispo->AddField(QStringLiteral("Ueberzeit"), ftFloat)->SetPrecision(7);
    Dispo->AddField(QStringLiteral("NettoKunde"), ftCurrency)->SetDisplayLabel(QStringLiteral("VB Kunde"));
    Dispo->AddField(QStringLiteral("NettoUnternehmer"), ftCurrency)->SetDisplayLabel(QStringLiteral("VB UN"));
    Dispo->AddField(QStringLiteral("Abgerechnet"), ftBoolean);
    Dispo->AddField(QStringLiteral("AbrID"), ftInteger);
    Dispo->AddField(QStringLiteral("ueberzeitUN"), ftFloat);
    // These four lookups match the job's Kunde or Unternehmer id against the list's id and take
    // the name or hourly rate, so the rates used for the totals come from the address lists, not
    // from the job row.
    Dispo->AddLookupField(QStringLiteral("KundeName"), ftString, 40, QStringLiteral("Kunde"), Q_Kunden,
                          QStringLiteral("id"), QStringLiteral("Name"));
    Dispo->AddLookupField(QStringLiteral("UnternehmerName"), ftString, 40, QStringLiteral("Unternehmer"),
                          Q_Unternehmer, QStringLiteral("id"), QStringLiteral("Name"));
    Dispo->AddLookupField(QStringLiteral("StdSatzKunde"), ftFloat, 0, QStringLiteral("Kunde"), Q_Kunden,
                          QStringLiteral("id"), QStringLiteral("Stundensatz"))
        ->SetDisplayFormat(MoneyFormat);
    Dispo->AddLookupField(QStringLiteral("StdSatzUnternehmer"), ftFloat, 0, QStringLiteral("Unternehmer"),
                          Q_Unternehmer, QStringLiteral("id"), QStringLiteral("Stundensatz"))
        ->SetDisplayFormat(MoneyFormat);
    // Both totals are filled only by DispoCalcFields and are read-only, so they cannot be typed
    // in.
    Field *gesamtKunde = Dispo->AddCalcField(QStringLiteral("GesamtKunde"), ftFloat);
    gesamtKunde->SetDisplayFormat(MoneyFormat);
    gesamtKunde->SetReadOnly(true);
    Field *gesamtUN = Dispo->AddCalcField(QStringLiteral("GesamtUnternehmer"), ftFloat);
    gesamtUN->SetDisplayFormat(MoneyFormat);
    gesamtUN->SetReadOnly(true);
    Dispo->BeforePost = [this](DataSet &ds) { DispoBeforePost(ds); };
    Dispo->OnCalcFields = [this](DataSet &ds) { DispoCalcFields(ds); };

    Adresse = makeTable(this, "Adresse", DispoDB, QStringLiteral("Adresse"), QStringLiteral("Name"));
    Adresse->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    Adresse->AddField(QStringLiteral("Name"), ftString, 255);
    Adresse->AddField(QStringLiteral("Strasse"), ftString, 50);
    Adresse->AddField(QStringLiteral("PLZ"), ftString, 8);
    Adresse->AddField(QStringLiteral("Ort"), ftString, 50);
    Adresse->AddField(QStringLiteral("Matchcode"), ftString, 10);
    Adresse->AddField(QStringLiteral("Telefon"), ftString, 50);
    Adresse->AddField(QStringLiteral("Stundensatz"), ftCurrency);
    Adresse->AddField(QStringLiteral("Bemerkung"), ftMemo);
    Adresse->AddField(QStringLiteral("Unternehmer"), ftBoolean);
    Adresse->AddField(QStringLiteral("HCAufschlag"), ftCurrency);
    // Adresse1 is the master source of KundenPreise below, so moving in the address table changes
    // which prices are shown.
    Adresse1 = makeSource(this, "Adresse1", Adresse);

    Q_Ziele = makeQuery(this, "Q_Ziele", DispoDB, {QStringLiteral("select id,ort from Ziele"), QStringLiteral("order by Ort")});

    KundenPreise = makeTable(this, "KundenPreise", DispoDB, QStringLiteral("Kundenpreise"));
    KundenPreise->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    KundenPreise->AddField(QStringLiteral("Kundenid"), ftInteger);
    KundenPreise->AddField(QStringLiteral("zielid"), ftInteger);
    KundenPreise->AddField(QStringLiteral("netto"), ftCurrency);
    // The place name is looked up from Q_Ziele by zielid.
    Field *ort = KundenPreise->AddLookupField(QStringLiteral("Ort"), ftString, 30, QStringLiteral("zielid"), Q_Ziele,
                                              QStringLiteral("id"), QStringLiteral("ort"));
    // A price row without a place would never be found.
    ort->SetRequired(true);
    // Master–detail link: KundenPreise shows only the rows whose Kundenid equals the id of the
    // current Adresse row.
    KundenPreise->SetMasterSource(Adresse1);
    KundenPreise->SetMasterFields(QStringLiteral("id"));
    KundenPreise->SetDetailFields(QStringLiteral("Kundenid"));

    Ziele = makeTable(this, "Ziele", DispoDB, QStringLiteral("Ziele"), QStringLiteral("Ort"));
    Ziele->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    Ziele->AddField(QStringLiteral("Ort"), ftString, 30);

    Abrechnung = makeTable(this, "Abrechnung", DispoDB, QStringLiteral("Abrechnung"));
    Abrechnung->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    Abrechnung->AddField(QStringLiteral("Datum"), ftDateTime)->SetDisplayWidth(20);
    Abrechnung->AddField(QStringLiteral("MA"), ftString, 50);

    // Each option table has one column and is sorted by it; these tables fill the option
    // drop-downs.
    U_Ctrtyp = makeTable(this, "U_Ctrtyp", DispoDB, QStringLiteral("U_CtrTyp"), QStringLiteral("Ctrtyp"));
    U_Ctrtyp->AddField(QStringLiteral("Ctrtyp"), ftString, 50);
    U_Fuss = makeTable(this, "U_Fuss", DispoDB, QStringLiteral("U_Fuss"), QStringLiteral("Fuss"));
    U_Fuss->AddField(QStringLiteral("Fuss"), ftInteger);
    U_Aktion = makeTable(this, "U_Aktion", DispoDB, QStringLiteral("U_Aktion"), QStringLiteral("Aktion"));
    U_Aktion->AddField(QStringLiteral("Aktion"), ftString, 50);
    U_Aufnahme = makeTable(this, "U_Aufnahme", DispoDB, QStringLiteral("U_Aufnahme"), QStringLiteral("Inhalt"));
    U_Aufnahme->AddField(QStringLiteral("Inhalt"), ftString, 50);
    U_Ruecknahme = makeTable(this, "U_Ruecknahme", DispoDB, QStringLiteral("U_Ruecknahme"), QStringLiteral("Inhalt"));
    U_Ruecknahme->AddField(QStringLiteral("Inhalt"), ftString, 50);

    // Both report queries get the same SELECT and FROM and the same 24 fields, with no WHERE or
    // ORDER BY.
    Q_BerichtCtr = makeQuery(this, "Q_BerichtCtr", DispoDB);
    addReportFields(Q_BerichtCtr);
    Q_BerichtZEB = makeQuery(this, "Q_BerichtZEB", DispoDB);
    addReportFields(Q_BerichtZEB);
    Q_Divers = makeQuery(this, "Q_Divers", DispoDB);

    Dispo1 = makeSource(this, "Dispo1", Dispo);
    Kundenpreise1 = makeSource(this, "Kundenpreise1", KundenPreise);
    Ziele1 = makeSource(this, "Ziele1", Ziele);
    Abrechnung1 = makeSource(this, "Abrechnung1", Abrechnung);
    U_Ctrtyp1 = makeSource(this, "U_Ctrtyp1", U_Ctrtyp);
    U_Fuss1 = makeSource(this, "U_Fuss1", U_Fuss);
    U_aktion1 = makeSource(this, "U_aktion1", U_Aktion);
    U_Aufnahme1 = makeSource(this, "U_Aufnahme1", U_Aufnahme);
    U_Ruecknahme1 = makeSource(this, "U_Ruecknahme1", U_Ruecknahme);
}

void TData::progress(int position)
{
    // Finfo is null when no splash exists, and then the bar is not touched.
    if (common::Finfo)
        common::Finfo->Progress->setValue(position);
}

void TData::DataModuleCreate()
{
    // The maximum matches the six progress steps, 1 to 6, that follow.
    if (common::Finfo)
        common::Finfo->Progress->setMaximum(6);
    progress(1);

    QString version;
    {
        // A missing main key yields the default "*", so an unconfigured settings file is treated
        // as no database.
        const platform::sys::IniFile ini(platform::sys::settingsFile());
        DBPfad = ini.ReadString(QStringLiteral("db"), QStringLiteral("main"), QStringLiteral("*"));
        // Read as the original does; neither is used by the SQLite connection.
        (void)ini.ReadString(QStringLiteral("db"), QStringLiteral("pass"), QString());
        version = ini.ReadString(QStringLiteral("db"), QStringLiteral("Version"), QStringLiteral("3.6"));
    }
    (void)version;

    // The connection is closed first, so that its path is always set on a closed connection, also
    // if DataModuleCreate runs again.
    DispoDB->Close();
    // With no database, only the terminated flag is set and nothing is opened; the caller must
    // check Terminated().
    if (DBPfad == QLatin1String("*")) {
        m_terminated = true;
        return;
    }

    DispoDB->SetDatabaseName(DBPfad);
    DispoDB->Open();

    progress(2);
    // KundenPreise is opened last, after Adresse, which is its master source.
    Dispo->Open();
    progress(3);
    Adresse->Open();
    progress(4);
    Abrechnung->Open();
    progress(5);
    Ziele->Open();
    progress(6);
    KundenPreise->Open();
}

void TData::DispoBeforePost(DataSet &dataSet)
{
    // A missing customer shows the warning and then calls Abort to stop the save; the contractor
    // is checked the same way.
    if (noAddress(dataSet.FieldByName(QStringLiteral("Kunde")))) {
        platform::ui::MessageDlg(QStringLiteral("Sie müssen einen Kunden eintragen! (Speichern vorher nicht möglich)"),
                                  platform::ui::MsgIcon::Warning, platform::ui::MsgButtons::Ok);
        platform::sys::Abort();
    }
    if (noAddress(dataSet.FieldByName(QStringLiteral("Unternehmer")))) {
        platform::ui::MessageDlg(
            QStringLiteral("Sie müssen einen Unternehmer eintragen! (Speichern vorher nicht möglich)"),
            platform::ui::MsgIcon::Warning, platform::ui::MsgButtons::Ok);
        platform::sys::Abort();
    }
}

void TData::DispoCalcFields(DataSet &dataSet)
{
    // Worked example: a rate of 50, overtime of 1.5 and a net of 200 give 50 × 1.5 + 200 = 275.
    // The customer total uses "Ueberzeit", while the contractor total uses "ueberzeitUN".
    auto value = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name))->AsFloat(); };
    dataSet.FieldByName(QStringLiteral("GesamtUnternehmer"))
        ->SetAsFloat(value("StdSatzUnternehmer") * value("ueberzeitUN") + value("NettoUnternehmer"));
    dataSet.FieldByName(QStringLiteral("GesamtKunde"))
        ->SetAsFloat(value("StdSatzKunde") * value("Ueberzeit") + value("NettoKunde"));
}

} // namespace kontira
