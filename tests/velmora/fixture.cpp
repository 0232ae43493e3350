/*
 * Builds each test's program folder and database, and starts and frees the program's forms. SetUp
 * fixes the clock, creates a fresh folder with a daten subfolder, runs the delivered schema script
 * to create zeb.db, and inserts pick-list and vehicle rows. start() creates the forms and sets
 * m_started, and TearDown frees the forms only when that flag is set. TearDown then destroys
 * pending windows before it drops the folder.
 */
#include "fixture.h"

#include "support/sqlfile.h"

#include "velmora/Daten.h"
#include "velmora/main.h"

#include "platform/sys/clock.h"
#include "platform/sys/textfile.h"
#include "platform/ui/program.h"

#include <QCoreApplication>
#include <QDir>

namespace velmoratest {

QString sourceFile(const QString &relative)
{
    // The path comes from the compile-time source directory; the file's existence is not checked.
    return QStringLiteral(VELMORA_SOURCE_DIR "/") + relative;
}

void runScript(const QString &path, const QString &sql)
{
    testsupport::runSql(path, sql);
}

void flushDeletes()
{
    // Windows closed with deleteLater are only destroyed by the event loop, so this destroys them
    // now and guarded pointers to them read null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void VelmoraTest::SetUp()
{
    // The clock is set before anything reads it, so every time-dependent value is the same in
    // every run.
    platform::sys::Clock::set(QDateTime(QDate(2007, 6, 15), QTime(10, 0)));
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("velmora"));
    // The subfolder must exist before the schema script creates the database file inside it.
    QDir().mkpath(m_dir->file(QStringLiteral("daten")));
    m_db = m_dir->file(QStringLiteral("daten/zeb.db"));
    runScript(m_db, platform::sys::readTextFile(sourceFile(QStringLiteral("data/schema.sql"))));
    // Row 4 of Typ is in two lists; vehicle 3 has no active flag.
    exec(QStringLiteral(
        "INSERT INTO Typ (Id, Verbrauch, Hersteller, FTyp) VALUES"
        " (1, 'Diesel', NULL, NULL), (2, NULL, 'Volvo', NULL), (3, NULL, NULL, 'Radlader'),"
        " (4, 'Öl', 'Liebherr', NULL), (5, NULL, NULL, 'Bagger'), (6, NULL, 'Atlas', NULL);"
        "INSERT INTO Fahrzeug (Id, Fahrzeug, Beschreibung, Hersteller, Typ, Kaufdatum, Aktiv) VALUES"
        " (1, 'Radlader L 120', 'Lagerplatz', 'Volvo', 3, '2005-01-10 00:00:00', 1),"
        " (2, 'Bagger 320', NULL, 'Liebherr', 5, NULL, 0),"
        " (3, 'Anhänger', NULL, NULL, NULL, NULL, NULL),"
        " (4, 'Bagger 210', NULL, 'Atlas', 5, '2006-03-01 00:00:00', 1);"));
}

void VelmoraTest::TearDown()
{
    // Tests that free the forms themselves clear m_started, so the forms are not freed a second
    // time here.
    if (m_started)
        velmora::FreeForms();
    // Closed windows are destroyed while the program folder still exists.
    flushDeletes();
    m_dir.reset();
}

void VelmoraTest::start()
{
    m_started = true;
    platform::ui::startForms([] {
        velmora::CreateForms();
        return true;
    });
    ASSERT_TRUE(velmora::FMain);
    ASSERT_TRUE(velmora::Data);
    velmora::FMain->show();
}

} // namespace velmoratest
