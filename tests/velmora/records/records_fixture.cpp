/*
 * Gives each records test a fresh program folder whose daten/zeb.db is built from the schema file
 * and seeded with vehicles, consumables and categories, under a fixed clock. The forms are created
 * only when a test calls start(), which marks them as started, so TearDown frees them only in that
 * case. openRecordWindowsOnTheDemoData swaps in the demo database before starting.
 */
#include "records_fixture.h"

#include "support/sqlfile.h"

#include "velmora/Daten.h"
#include "velmora/main.h"

#include "platform/sys/clock.h"
#include "platform/sys/textfile.h"

#include <QFile>

namespace velmoratest {

void RecordsTest::SetUp()
{
    // The clock is fixed so that date-dependent values come out the same in every run.
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(9, 0)));
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("velmora"));
    // Writes an empty database file; runSql then builds the schema in it.
    m_db = m_dir->write(QStringLiteral("daten/zeb.db"), {});
    testsupport::runSql(m_db, platform::sys::readTextFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql")));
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
    // Set before the asserts, so TearDown frees the forms even if one of them is missing after
    // CreateForms.
    m_started = true;
    velmora::CreateForms();
    ASSERT_TRUE(velmora::FMain);
    ASSERT_TRUE(velmora::Data);
}

void RecordsTest::openRecordWindowsOnTheDemoData()
{
    const QString demo = QStringLiteral(VELMORA_DEMO_DIR "/daten/zeb.db");
    ASSERT_TRUE(QFile::exists(demo));
    // The empty database file is replaced by a copy of the demo database. Its permissions are then
    // set to owner read and write, whatever the copied file had, so the program can write to it.
    ASSERT_TRUE(QFile::remove(m_db));
    ASSERT_TRUE(QFile::copy(demo, m_db));
    QFile(m_db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    start();
    for (const char *item : {"Verbrauch1", "Reparaturen1", "Einzelteile1"})
        ASSERT_TRUE(testsupport::click(velmora::FMain, item));
}

void RecordsTest::TearDown()
{
    // Forms are freed before the folder is deleted, because they still use the database inside it.
    if (m_started)
        velmora::FreeForms();
    m_dir.reset();
}

} // namespace velmoratest
