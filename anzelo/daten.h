#pragma once
// The data module: the connection to bilder.mdb beside the program, the picture table Image and
// the announcement table Text with their data sources, and a scratch query for the numbering.

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QObject>
#include <QPointer>

namespace anzelo {

class TData : public QObject
{
    Q_OBJECT
public:
    // Builds the components and runs DataModuleCreate; an error there is shown by the central
    // error display and leaves the data module with closed tables.
    explicit TData(QObject *parent = nullptr);
    ~TData() override;

    // The file name of the database beside the program.
    static const QString DatabaseFile;

    // Components
    platform::db::Connection *datenbank = nullptr;
    platform::db::Table *Image = nullptr;
    platform::db::Field *ImageID = nullptr;
    platform::db::Field *ImageNr = nullptr;
    platform::db::Field *ImageDatei = nullptr;
    platform::db::Field *ImageZeit = nullptr;
    platform::db::Field *ImageAktiv = nullptr;
    platform::db::Table *Text = nullptr;
    platform::db::DataSource *image1 = nullptr;
    platform::db::DataSource *text1 = nullptr;
    platform::db::Query *query = nullptr;

    void DataModuleCreate();
};

// The one data module of the run (cleared when it is destroyed).
extern QPointer<TData> Data;

} // namespace anzelo
