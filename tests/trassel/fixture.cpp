/*
 * Prepares each Trassel test: it fixes the clock, copies the sql texts into a program folder,
 * builds a train database from the schema with four trains in three groups, and writes a settings
 * file that points at it. Tests add rows and settings first and then call start(). TearDown shuts
 * the program down only if start() was called, and removes the folder afterwards.
 */
#include "fixture.h"

#include "support/sqlfile.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Start.h"

#include "common/Qtools.h"
#include "platform/sys/arguments.h"
#include "platform/sys/clock.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/program.h"

#include <QFile>

namespace trasseltest {

QString sourceFile(const QString &relative)
{
    // The source directory is a compile-time macro joined by literal concatenation, so "sql/x.sql"
    // becomes the source directory followed by /sql/x.sql.
    return QStringLiteral(TRASSEL_SOURCE_DIR "/") + relative;
}

void TrasselTest::SetUp()
{
    platform::sys::Clock::set(QDateTime(QDate(2007, 5, 14), QTime(9, 5, 47)));
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("trassel"));
    // Each sql text is copied under the same relative name. A missing source file fails the
    // assertion, which returns from SetUp before the database is built.
    for (const char *name : {"tagesdaten.sql", "tagesstart.sql", "anzahlzuege.sql"}) {
        QFile f(sourceFile(QStringLiteral("sql/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_dir->write(QStringLiteral("sql/") + QLatin1String(name), f.readAll());
    }
    // No extra scripts are run, so the tables hold only the schema and the rows inserted next.
    m_db = makeDatabase(QStringLiteral("zug.db"), {});
    // Groups 1 to 3; train 101 runs Mo Di Do Fr, 102 Mo and So, 201 Mo, 301 Sa; nobody runs Mi.
    exec(QStringLiteral(
        "INSERT INTO Stamm_Gruppen (Gruppe) VALUES ('Nord'), ('Süd'), ('Ost');"
        "INSERT INTO Stamm_Terminal (Zug, Terminal, Zeit, Gruppe, Mo, Di, Mi, \"Do\", Fr, Sa, So, statistik, aktiv)"
        " VALUES (101, 'Hamburg', '1899-12-30 09:00:00', 1, 1, 1, 0, 1, 1, 0, 0, 1, 1),"
        "        (102, 'Kiel', '1899-12-30 07:00:00', 1, 1, 0, 0, 0, 0, 0, 1, 1, 1),"
        "        (201, 'München', '1899-12-30 08:00:00', 2, 1, 0, 0, 0, 0, 0, 0, 0, 1),"
        "        (301, 'Leipzig', '1899-12-30 10:00:00', 3, 0, 0, 0, 0, 0, 1, 0, 1, 1);"));
    // Tests that need more sections call writeIni again, and that replaces the whole file.
    writeIni(m_db);
    common::InitQtools();
}

QString TrasselTest::makeDatabase(const QString &name, const QStringList &scripts) const
{
    const QString path = m_dir->file(name);
    // The schema always runs first, then the given scripts in order, each against the same file.
    for (const QString &script : QStringList{QStringLiteral("data/schema.sql")} + scripts)
        testsupport::runSql(path, platform::sys::readTextFile(sourceFile(script)));
    return path;
}

void TrasselTest::TearDown()
{
    // m_started is set before startForms, so a start that failed its own assertions is still shut
    // down here.
    if (m_started)
        trassel::ShutDown();
    m_dir.reset();
}

void TrasselTest::writeIni(const QString &dbPath, const QString &more) const
{
    QString text;
    // An empty path writes no [db] section at all.
    if (!dbPath.isEmpty())
        text = QStringLiteral("[db]\nmain=") + dbPath + u'\n';
    m_dir->writeText(QStringLiteral("trassel.ini"), text + more);
}

void TrasselTest::start(const QStringList &switches)
{
    platform::sys::setArguments(QStringList{m_dir->programFile()} + switches);
    m_started = true;
    ASSERT_TRUE(platform::ui::startForms(trassel::StartUp));
    ASSERT_TRUE(trassel::FMain);
    ASSERT_TRUE(trassel::Data);
}

std::unique_ptr<platform::db::Connection> TrasselTest::holdWriteLock() const
{
    // The program's wait is shortened only once Data exists. Before start() there is no connection
    // to shorten.
    if (trassel::Data)
        trassel::Data->Datenbank->SetBusyTimeout(50);
    auto other = std::make_unique<platform::db::Connection>();
    other->SetDatabaseName(m_db);
    other->Open();
    // An immediate transaction takes the write lock at once and keeps it until the returned
    // connection is destroyed.
    other->StartTransactionImmediate();
    return other;
}

void TrasselTest::addDaily(int zug, const QString &datum, const QString &soll, const QString &ist) const
{
    // The row is tied to the train's ID looked up by number, so an unknown number inserts nothing.
    // An empty ist becomes SQL NULL; any other value is quoted.
    exec(QStringLiteral("INSERT INTO Tagesdaten (Datum, Zugid, Sollzeit, Istzeit) "
                        "SELECT '%1', ID, '%2', %3 FROM Stamm_Terminal WHERE Zug = %4")
             .arg(datum, soll, ist.isEmpty() ? QStringLiteral("NULL") : u'\'' + ist + u'\'')
             .arg(zug));
}

} // namespace trasseltest
