/*
 * Sets up each test with a new program folder. The folder holds a settings file that names a
 * database built from the delivered schema and filled with sample rows. The file also holds the
 * helpers that start and stop the program block there. m_started links start and stop, so
 * FreeForms runs only after something was created. TearDown calls stop before it removes the
 * folder.
 */
#include "fixture.h"

#include "support/sqlfile.h"

#include "kontira/Daten.h"
#include "kontira/main.h"

#include "platform/sys/arguments.h"
#include "platform/ui/application.h"
#include "platform/ui/program.h"
#include "platform/sys/textfile.h"

#include <QCoreApplication>
#include <QEvent>

namespace kontiratest {

QString sourceFile(const QString &relative)
{
    // KONTIRA_SOURCE_DIR is a string literal joined to the slash at compile time.
    return QStringLiteral(KONTIRA_SOURCE_DIR "/") + relative;
}


void KontiraTest::SetUp()
{
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("kontira"));
    m_db = m_dir->file(QStringLiteral("dispo.db"));
    testsupport::runSql(m_db, platform::sys::readTextFile(sourceFile(QStringLiteral("data/schema.sql"))));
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
    // The default settings name the test database. Tests replace them by calling writeIni again.
    writeIni(QStringLiteral("[db]\nmain=") + m_db + u'\n');
}

void KontiraTest::TearDown()
{
    // Stops first, so the program block is freed before its folder is deleted.
    stop();
    m_dir.reset();
}

void KontiraTest::stop()
{
    if (m_started)
        kontira::FreeForms();
    m_started = false;
    // Runs even when nothing was started, so windows closed with delete-on-close are gone before
    // the next step.
    flushDeletes();
}

void KontiraTest::writeIni(const QString &text) const
{
    m_dir->writeText(QStringLiteral("kontira.ini"), text);
}

void KontiraTest::start(const QStringList &switches)
{
    // The first argument is the program file inside the test folder, which serves as the program's
    // location.
    platform::sys::setArguments(QStringList{m_dir->programFile()} + switches);
    // Set before the start, so a failing assertion below still leads TearDown to call FreeForms.
    m_started = true;
    ASSERT_TRUE(platform::ui::startForms(kontira::CreateForms));
    ASSERT_TRUE(kontira::Fmain);
    ASSERT_TRUE(kontira::Data);
}

} // namespace kontiratest
