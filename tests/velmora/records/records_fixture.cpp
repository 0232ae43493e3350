#include "records_fixture.h"

#include "velmora/Daten.h"
#include "velmora/main.h"

#include "platform/sys/clock.h"
#include "platform/sys/textfile.h"

#include <sqlite3.h>

namespace velmoratest {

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

void RecordsTest::SetUp()
{
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(9, 0)));
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("velmora"));
    m_db = m_dir->write(QStringLiteral("daten/zeb.db"), {});
    run(m_db, platform::sys::readTextFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql")));
    // Vehicles 1 and 2 active, 3 inactive; consumables Diesel (1), Öl (2), Benzin (4), a maker (3).
    // Categories: Motor (Reihe 1), Getriebe (2), Bremse (3).
    exec(QStringLiteral(
        "INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (1, 'Bagger', 1), (2, 'Kran', 1), (3, 'Alt', 0);"
        "INSERT INTO Typ (Id, Verbrauch, Hersteller) VALUES (1, 'Diesel', NULL), (2, 'Öl', NULL), (3, NULL, 'MAN'),"
        " (4, 'Benzin', NULL);"
        "INSERT INTO Tkategorie (Nr, Typname, Reihe) VALUES (1, 'Motor', 1), (2, 'Getriebe', 2), (3, 'Bremse', 3);"));
}

void RecordsTest::start()
{
    m_started = true;
    velmora::CreateForms();
    ASSERT_TRUE(velmora::FMain);
    ASSERT_TRUE(velmora::Data);
}

void RecordsTest::TearDown()
{
    if (m_started)
        velmora::FreeForms();
    m_dir.reset();
}

void RecordsTest::exec(const QString &sql) const
{
    run(m_db, sql);
}

QVariant RecordsTest::scalar(const QString &sql) const
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(m_db.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql.toStdString();
    else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

} // namespace velmoratest
