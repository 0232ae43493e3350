#pragma once
// TData: the data module of Kontira. Owns the connection to the haulage database for the whole
// run and holds the jobs, addresses, prices, places, option lists, the customer and contractor
// lists, the report queries and a scratch query, with their data sources.

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kontira {

class TData : public QObject
{
    Q_OBJECT
public:
    // Creates the components and runs DataModuleCreate; an error there is shown and the rest of
    // the creation skipped. No database configured ends the program (Terminated()).
    explicit TData(QObject *owner = nullptr);
    ~TData() override;

    // The database path as the settings file gives it ("*": none configured).
    QString DBPfad;

    platform::db::Connection *DispoDB;

    platform::db::Table *Dispo;
    platform::db::Table *Adresse;
    platform::db::Table *KundenPreise;
    platform::db::Table *Ziele;
    platform::db::Table *Abrechnung;
    platform::db::Table *U_Ctrtyp;
    platform::db::Table *U_Fuss;
    platform::db::Table *U_Aktion;
    platform::db::Table *U_Aufnahme;
    platform::db::Table *U_Ruecknahme;
    platform::db::Query *Q_Kunden;
    platform::db::Query *Q_Unternehmer;
    platform::db::Query *Q_BerichtCtr;
    platform::db::Query *Q_BerichtZEB;
    platform::db::Query *Q_Ziele;
    platform::db::Query *Q_Divers;

    platform::db::DataSource *Dispo1;
    platform::db::DataSource *Adresse1;
    platform::db::DataSource *Kundenpreise1;
    platform::db::DataSource *Ziele1;
    platform::db::DataSource *Abrechnung1;
    platform::db::DataSource *U_Ctrtyp1;
    platform::db::DataSource *U_Fuss1;
    platform::db::DataSource *U_aktion1;
    platform::db::DataSource *U_Aufnahme1;
    platform::db::DataSource *U_Ruecknahme1;

    void DataModuleCreate();
    void DispoBeforePost(platform::db::DataSet &dataSet);
    void DispoCalcFields(platform::db::DataSet &dataSet);

    // No database is configured: the program must end before its main window.
    bool Terminated() const { return m_terminated; }

private:
    void createComponents();
    // Moves the splash's progress bar, when there is a splash.
    static void progress(int position);
    bool m_terminated = false;
};

// The data module of the running program (set by the start sequence).
extern QPointer<TData> Data;

} // namespace kontira
