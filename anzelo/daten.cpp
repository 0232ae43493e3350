#include "daten.h"

#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"

namespace anzelo {

using namespace platform::db;

QPointer<TData> Data;

const QString TData::DatabaseFile = QStringLiteral("bilder.mdb");

TData::TData(QObject *parent) : QObject(parent)
{
    platform::ui::named(this, "Data");

    datenbank = platform::ui::make<Connection>(this, "datenbank");
    datenbank->SetDoubleQuotes(platform::db::DoubleQuotes::Text);

    Image = new Table(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->SetDatabase(datenbank);
    Image->SetTableName(QStringLiteral("Image"));
    ImageID = Image->AddField(QStringLiteral("ID"), ftAutoInc);
    ImageID->setObjectName(QStringLiteral("ImageID"));
    ImageNr = Image->AddField(QStringLiteral("Nr"), ftInteger);
    ImageNr->setObjectName(QStringLiteral("ImageNr"));
    ImageDatei = Image->AddField(QStringLiteral("Datei"), ftString, 50);
    ImageDatei->setObjectName(QStringLiteral("ImageDatei"));
    ImageZeit = Image->AddField(QStringLiteral("Zeit"), ftInteger);
    ImageZeit->setObjectName(QStringLiteral("ImageZeit"));
    ImageAktiv = Image->AddField(QStringLiteral("Aktiv"), ftBoolean);
    ImageAktiv->setObjectName(QStringLiteral("ImageAktiv"));

    Text = new Table(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->SetDatabase(datenbank);
    Text->SetTableName(QStringLiteral("Text"));

    image1 = new DataSource(this);
    image1->setObjectName(QStringLiteral("image1"));
    image1->SetDataSet(Image);
    text1 = new DataSource(this);
    text1->setObjectName(QStringLiteral("text1"));
    text1->SetDataSet(Text);

    query = new Query(this);
    query->setObjectName(QStringLiteral("query"));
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
