/*
 * Builds the Trassel data module in code: one connection, the group and train master tables, the
 * daily join query, a scratch query and a data source for each of the three main datasets.
 * createComponents must run before DataModuleCreate, which reads the database path from the
 * settings, ends the run when the file is missing, and opens the database once. Opening sets each
 * train's active flag from its timetable period unless a display copy only has read access, then
 * opens both master tables. Event hooks fill the calculated lateness from seconds since the zero
 * day, refuse new daily rows and train deletions, and mark new trains active and counted in
 * statistics.
 */
#include "trassel/Daten.h"

#include "trassel/Main.h"

#include "common/Qtools.h"
#include "platform/sys/clock.h"
#include "platform/sys/datetime.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"

#include <QFileInfo>

namespace trassel {

using namespace platform::db;
using platform::sys::Format;
using namespace platform::ui::kit;

// Null until the start sequence sets it, and null again once the module is deleted.
QPointer<TData> Data;

qint64 secondsFromZero(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    // Milliseconds are truncated to whole seconds. For example, 31.12.1899 00:10 is 1 day * 86400
    // + 600 = 87000 seconds.
    return platform::sys::zeroDate().daysTo(value.date()) * 86400 + value.time().msecsSinceStartOfDay() / 1000;
}

std::optional<int> Lateness(const QDateTime &sollzeit, const QDateTime &istzeit)
{
    if (!istzeit.isValid())
        return std::nullopt;
    const qint64 ist = secondsFromZero(istzeit);
    // An actual time of 00:00 on the zero day, or any earlier date, counts as no actual time.
    if (ist <= 0)
        return std::nullopt;
    // Integer division truncates toward zero: a remainder below one minute drops out.
    const qint64 minutes = (ist - secondsFromZero(sollzeit)) / 60;
    if (minutes < 1)
        return std::nullopt;
    return int(minutes);
}

TData::TData(QObject *owner) : QObject(owner)
{
    named(this, "Data");
    createComponents();
    platform::ui::guarded([this] { DataModuleCreate(); });
}

TData::~TData()
{
    // The datasets go before the connection they read from.
    delete Tagesdaten;
    delete query1;
    delete st_terminal;
    delete st_gruppen;
    Datenbank->Close();
}

void TData::createComponents()
{
    Datenbank = make<Connection>(this, "Datenbank");
    Datenbank->SetDoubleQuotes(platform::db::DoubleQuotes::Text);

    st_gruppen = make<Table>(this, "st_gruppen");
    st_gruppen->SetDatabase(Datenbank);
    st_gruppen->SetTableName(QStringLiteral("Stamm_Gruppen"));
    st_gruppen->AddField(QStringLiteral("id"), ftAutoInc)->SetReadOnly(true);
    st_gruppen->AddField(QStringLiteral("Gruppe"), ftString, 50);
    st_gruppen->AddField(QStringLiteral("Priorität"), ftInteger);

    st_terminal = make<Table>(this, "st_terminal");
    st_terminal->SetDatabase(Datenbank);
    st_terminal->SetTableName(QStringLiteral("Stamm_Terminal"));
    st_terminal->SetIndexFieldNames(QStringLiteral("Gruppe;Zeit"));
    st_terminal->AddField(QStringLiteral("ID"), ftAutoInc)->SetReadOnly(true);
    st_terminal->AddField(QStringLiteral("Zug"), ftFloat)->SetPrecision(7);
    st_terminal->AddField(QStringLiteral("Terminal"), ftString, 255);
    st_terminal->AddField(QStringLiteral("Zeit"), ftDateTime)->SetDisplayFormat(QStringLiteral("hh:mm"));
    st_terminal->AddField(QStringLiteral("Gruppe"), ftInteger);
    for (const char *day : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"})
        st_terminal->AddField(QString::fromLatin1(day), ftBoolean);
    // GruppenName shows the Gruppe text of the st_gruppen row whose id equals this row's Gruppe,
    // which is why st_gruppen is created first.
    st_terminal->AddLookupField(QStringLiteral("GruppenName"), ftString, 50, QStringLiteral("Gruppe"), st_gruppen,
                                QStringLiteral("id"), QStringLiteral("Gruppe"));
    st_terminal->AddField(QStringLiteral("statistik"), ftBoolean);
    st_terminal->AddField(QStringLiteral("aktiv"), ftBoolean);
    st_terminal->AddField(QStringLiteral("fahrplan_start"), ftDateTime);
    st_terminal->AddField(QStringLiteral("fahrplan_ende"), ftDateTime);
    st_terminal->BeforeDelete = [this](DataSet &ds) { st_terminalBeforeDelete(ds); };
    st_terminal->AfterInsert = [this](DataSet &ds) { st_terminalAfterInsert(ds); };

    Tagesdaten = make<Query>(this, "Tagesdaten");
    Tagesdaten->SetDatabase(Datenbank);
    // Only the daily rows are written back; train, terminal and group are the master's.
    Tagesdaten->SetUpdateTable(QStringLiteral("Tagesdaten"));
    // Inner joins: a daily row whose Zugid has no train, or whose train has no group, is left out
    // of the day.
    Tagesdaten->SQL().Add(QStringLiteral(
        "SELECT Tagesdaten.Lage,Tagesdaten.Datum, Stamm_Terminal.Zug, Stamm_Terminal.Statistik, "
        "Stamm_Terminal.Terminal, Tagesdaten.Sollzeit, Tagesdaten.Istzeit, Tagesdaten.Bemerkung, "
        "Stamm_Gruppen.Gruppe"));
    Tagesdaten->SQL().Add(QStringLiteral(
        "FROM Stamm_Gruppen INNER JOIN (Tagesdaten INNER JOIN Stamm_Terminal ON Tagesdaten.Zugid = "
        "Stamm_Terminal.ID) ON Stamm_Gruppen.id = Stamm_Terminal.Gruppe"));
    Tagesdaten->AddField(QStringLiteral("Datum"), ftDateTime);
    Tagesdaten->AddField(QStringLiteral("Zug"), ftFloat)->SetPrecision(7);
    Tagesdaten->AddField(QStringLiteral("Terminal"), ftString, 255);
    Field *soll = Tagesdaten->AddField(QStringLiteral("Sollzeit"), ftDateTime);
    soll->SetDisplayFormat(QStringLiteral("hh:mm"));
    soll->SetEditMask(QStringLiteral("!90:00:00;1;_"));
    Tagesdaten->AddField(QStringLiteral("Istzeit"), ftDateTime)->SetDisplayFormat(QStringLiteral("hh:mm"));
    Tagesdaten->AddField(QStringLiteral("Bemerkung"), ftString, 255);
    Tagesdaten->AddField(QStringLiteral("Gruppe"), ftString, 50);
    Tagesdaten->AddField(QStringLiteral("Statistik"), ftBoolean);
    // Not part of the SELECT; TagesdatenCalcFields fills it and leaves it unset when there is no
    // lateness.
    Tagesdaten->AddCalcField(QStringLiteral("Verspaetung"), ftFloat);
    Tagesdaten->AddField(QStringLiteral("Lage"), ftString, 20);
    Tagesdaten->OnCalcFields = [this](DataSet &ds) { TagesdatenCalcFields(ds); };
    Tagesdaten->BeforeInsert = [this](DataSet &ds) { TagesdatenBeforeInsert(ds); };

    query1 = make<Query>(this, "query1");
    query1->SetDatabase(Datenbank);

    st_gruppen1 = make<DataSource>(this, "st_gruppen1");
    st_gruppen1->SetDataSet(st_gruppen);
    st_terminal1 = make<DataSource>(this, "st_terminal1");
    st_terminal1->SetDataSet(st_terminal);
    Tagesdaten1 = make<DataSource>(this, "Tagesdaten1");
    Tagesdaten1->SetDataSet(Tagesdaten);
}

void TData::DataModuleCreate()
{
    const platform::sys::IniFile ini(platform::sys::settingsFile());
    const QString path = ini.ReadString(QStringLiteral("db"), QStringLiteral("main"), QString());
    // An empty path or one that is not a regular file both end here; m_terminated is set before
    // Abort so the start sequence can read Terminated().
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        platform::ui::ShowMessage(QStringLiteral("Datei ") + path + QStringLiteral(" nicht gefunden"));
        m_terminated = true;
        platform::sys::Abort();
    }

    // Write-ahead logging and the file name are set on a closed connection.
    Datenbank->Close();
    Datenbank->SetWriteAheadLog(true);
    Datenbank->SetDatabaseName(path);
    OpenDatabase();
}

void TData::OpenDatabase()
{
    // The guard is set only after Open succeeds, so a refused open can be retried later.
    if (m_opened)
        return;
    Datenbank->Open();
    m_opened = true;

    // Today's date as an SQL literal, filled in twice in each of the two updates.
    const QString today = common::DateToSqlLiteral(platform::sys::DateToStr(platform::sys::Clock::today()));
    // FMain may not exist yet at this point, so each use of it checks it first.
    if (Datenbank->ReadOnly() && !(FMain && FMain->EditorMode)) {
        // A display copy on a file it may only read: the flags stay as the editing copy set them.
        if (FMain)
            FMain->showStatus(QStringLiteral("Datenbank nur lesbar: Aktiv-Kennzeichen nicht gesetzt"));
    } else {
        setActiveFlags(today);
    }

    st_gruppen->Open();
    st_terminal->Open();
}

void TData::setActiveFlags(const QString &today)
{
    // A train whose start or end is NULL matches neither update, since an SQL comparison with NULL
    // is never true, so its flag stays as it was. Example: today 2006-05-01 within 2006-01-01 to
    // 2006-12-31 sets it true.
    ExecQuery1({Format(QStringLiteral("update stamm_terminal set aktiv=true where fahrplan_start<=%s and "
                                      "fahrplan_ende >=%s"),
                       {today, today})});
    ExecQuery1({Format(QStringLiteral("update stamm_terminal set aktiv=false where fahrplan_start>%s or "
                                      "fahrplan_ende <%s"),
                       {today, today})});
}

void TData::ExecQuery1(const QStringList &lines)
{
    // Closed before its text is replaced; ExecQuery1 and CountQuery1 share query1 and each resets
    // it completely.
    query1->Close();
    query1->SQL().Clear();
    for (const QString &line : lines)
        query1->SQL().Add(line);
    query1->ExecSQL();
}

int TData::CountQuery1(const QString &select)
{
    query1->Close();
    query1->SQL().Clear();
    query1->SQL().Add(select);
    query1->Open();
    const int rows = query1->RecordCount();
    query1->Close();
    query1->SQL().Clear();
    return rows;
}

void TData::TagesdatenCalcFields(DataSet &dataSet)
{
    Field *soll = dataSet.FieldByName(QStringLiteral("Sollzeit"));
    Field *ist = dataSet.FieldByName(QStringLiteral("Istzeit"));
    // Null fields are passed as invalid date-times, which Lateness treats as no actual time or as
    // a scheduled time of 0.
    const auto minutes = Lateness(soll->IsNull() ? QDateTime() : soll->AsDateTime(),
                                  ist->IsNull() ? QDateTime() : ist->AsDateTime());
    if (minutes)
        dataSet.FieldByName(QStringLiteral("Verspaetung"))->SetAsFloat(*minutes);
}

void TData::TagesdatenBeforeInsert(DataSet &)
{
    platform::sys::Abort();
}

void TData::st_terminalBeforeDelete(DataSet &)
{
    platform::ui::ShowMessage(QStringLiteral("Züge dürfen nicht gelöscht werden!"));
    // The message is shown before Abort, so the user learns why the delete did not happen.
    platform::sys::Abort();
}

void TData::st_terminalAfterInsert(DataSet &dataSet)
{
    // New trains start active and counted in the statistics.
    dataSet.FieldByName(QStringLiteral("aktiv"))->SetAsBoolean(true);
    dataSet.FieldByName(QStringLiteral("statistik"))->SetAsBoolean(true);
}

} // namespace trassel
