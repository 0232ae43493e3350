#pragma once
// TData: the data module of Trassel. Owns the connection to the train database for the whole
// run and holds the master tables, the day's timetable, the scratch query and their data sources.

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace trassel {

// Whole minutes by which the actual time exceeds the scheduled time (both date-times on the zero
// day, an actual time of one day or more counting as the next day). Nothing when there is no
// actual time, when it is not after the zero day's midnight, or when the train is not 1 minute
// or more late. Computed from the stored seconds, so whole minutes come out exact.
std::optional<int> Lateness(const QDateTime &sollzeit, const QDateTime &istzeit);

// Seconds from the zero day's midnight (30.12.1899 00:00) to a date-time; 0 for an invalid one.
qint64 secondsFromZero(const QDateTime &value);

class TData : public QObject
{
    Q_OBJECT
public:
    // Creates the components and runs DataModuleCreate; an error there is shown and the rest
    // of the creation skipped. A missing database file ends the program (Terminated()).
    explicit TData(QObject *owner = nullptr);
    ~TData() override;

    platform::db::Connection *Datenbank;
    platform::db::Table *st_gruppen;
    platform::db::Table *st_terminal;
    platform::db::Query *Tagesdaten;
    platform::db::Query *query1;
    platform::db::DataSource *st_gruppen1;
    platform::db::DataSource *st_terminal1;
    platform::db::DataSource *Tagesdaten1;

    void DataModuleCreate();
    void TagesdatenCalcFields(platform::db::DataSet &dataSet);
    // Daily rows come from the day start and special trains only: a row typed into the day's
    // grid would belong to no train and never show again.
    void TagesdatenBeforeInsert(platform::db::DataSet &dataSet);
    void st_terminalBeforeDelete(platform::db::DataSet &dataSet);
    void st_terminalAfterInsert(platform::db::DataSet &dataSet);

    // Opens the database, then sets the active flags and opens the master tables, unless the
    // database has been opened so already. An open refused at creation (a display that cannot
    // follow the file yet) is tried again here; a failure after the open is not.
    void OpenDatabase();

    // The database file was missing: the program must end before its main window shows.
    bool Terminated() const { return m_terminated; }

    // Replaces the scratch query's statement with the lines and runs it as an action statement.
    void ExecQuery1(const QStringList &lines);
    // Replaces the scratch query's statement, opens it and returns its number of rows; the query
    // is closed and its text cleared again.
    int CountQuery1(const QString &select);

private:
    void createComponents();
    // Sets each train's active flag from its timetable period.
    void setActiveFlags(const QString &today);
    bool m_terminated = false;
    bool m_opened = false;
};

// The data module of the running program (set by the start sequence).
extern QPointer<TData> Data;

} // namespace trassel
