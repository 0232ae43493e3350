#include "daten.h"

#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"

namespace anzelo {

using namespace platform::db;
using namespace platform::ui::kit;

QPointer<TData> Data;

const QString TData::DatabaseFile = QStringLiteral("bilder.mdb");

TData::TData(QObject *parent) : QObject(parent)
{
    named(this, "Data");

    datenbank = make<Connection>(this, "datenbank");
    datenbank->SetDoubleQuotes(platform::db::DoubleQuotes::Text);

    Image = make<Table>(this, "Image");
    Image->SetDatabase(datenbank);
    Image->SetTableName(QStringLiteral("Image"));
    ImageID = named(Image->AddField(QStringLiteral("ID"), ftAutoInc), "ImageID");
    ImageNr = named(Image->AddField(QStringLiteral("Nr"), ftInteger), "ImageNr");
    ImageDatei = named(Image->AddField(QStringLiteral("Datei"), ftString, 50), "ImageDatei");
    ImageZeit = named(Image->AddField(QStringLiteral("Zeit"), ftInteger), "ImageZeit");
    ImageAktiv = named(Image->AddField(QStringLiteral("Aktiv"), ftBoolean), "ImageAktiv");

    Text = make<Table>(this, "Text");
    Text->SetDatabase(datenbank);
    Text->SetTableName(QStringLiteral("Text"));

    image1 = make<DataSource>(this, "image1");
    image1->SetDataSet(Image);
    text1 = make<DataSource>(this, "text1");
    text1->SetDataSet(Text);

    query = make<Query>(this, "query");
    query->SetDatabase(datenbank);

    // As the class library does for a data module: an error while creating it is shown, and the
    // module stays.
    platform::ui::guarded([this] { DataModuleCreate(); });
}

TData::~TData()
{
    // Closing the tables discards a change still pending.
    query->Close();
    Image->Close();
    Text->Close();
    datenbank->Close();
}

void TData::DataModuleCreate()
{
    // The program never creates the file: opening a missing one fails.
    datenbank->SetDatabaseName(platform::sys::programFolder() + DatabaseFile);
    datenbank->Open();
    Text->Open();
    Image->Open();
}

} // namespace anzelo
