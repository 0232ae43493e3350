#include "fixture.h"

#include "kontira/Daten.h"
#include "kontira/main.h"

#include "platform/sys/arguments.h"
#include "platform/ui/application.h"
#include "platform/sys/textfile.h"

#include <QCoreApplication>
#include <QEvent>

#include <sqlite3.h>

namespace kontiratest {

QString sourceFile(const QString &relative)
{
    return QStringLiteral(KONTIRA_SOURCE_DIR "/") + relative;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

void run(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql.toStdString();
    sqlite3_free(err);
    sqlite3_close(db);
}

} // namespace

void KontiraTest::SetUp()
{
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("kontira"));
    m_db = m_dir->file(QStringLiteral("dispo.db"));
    run(m_db, platform::sys::readTextFile(sourceFile(QStringLiteral("data/schema.sql"))));
    exec(QStringLiteral(
        "INSERT INTO Adresse (Name, Stundensatz, HCAufschlag, Unternehmer) VALUES"
        " ('Hansa Logistik', 45, 40, 0), ('Becker Transporte', 30, 20, 1),"
        " ('Baltic Papierwerke und Verpackungsmaschinen Vertriebsgesellsc', 50, 10, 0),"
        " ('Özdemir Containerdienst', 35, 15, 1);"
        "INSERT INTO Ziele (Ort) VALUES ('Hamburg CTA'), ('Kiel');"
        "INSERT INTO Kundenpreise (Kundenid, zielid, netto) VALUES (1, 1, 250), (2, 2, 180);"
        "INSERT INTO U_CtrTyp VALUES ('DV'), ('HC'), ('Kühlcontainer mit Stromanschluss und Überwachung 40ft');"
        "INSERT INTO U_Fuss VALUES (20), (40);"
        "INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, NettoKunde, NettoUnternehmer) VALUES"
        " ('2007-05-14 00:00:00', '10', 1, 2, 100, 80), ('2007-05-15 00:00:00', '9', 3, 4, 200, 150);"));
    writeIni(QStringLiteral("[db]\nmain=") + m_db + u'\n');
}

void KontiraTest::TearDown()
{
    stop();
    m_dir.reset();
}

void KontiraTest::stop()
{
    if (m_started)
        kontira::FreeForms();
    m_started = false;
    flushDeletes();
}

void KontiraTest::exec(const QString &sql) const
{
    run(m_db, sql);
}

QVariant KontiraTest::scalar(const QString &sql) const
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(m_db.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql.toStdString();
    } else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

void KontiraTest::writeIni(const QString &text) const
{
    m_dir->writeText(QStringLiteral("kontira.ini"), text);
}

void KontiraTest::start(const QStringList &switches)
{
    platform::sys::setArguments(QStringList{m_dir->programFile()} + switches);
    m_started = true;
    bool started = false;
    platform::ui::guarded([&] { started = kontira::CreateForms(); });
    ASSERT_TRUE(started);
    ASSERT_TRUE(kontira::Fmain);
    ASSERT_TRUE(kontira::Data);
}

} // namespace kontiratest
