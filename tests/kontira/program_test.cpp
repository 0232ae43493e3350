// The built program on its demo folder, and without a database in its settings.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString RunDir = QStringLiteral(KONTIRA_RUN_DIR);

// Copies the system environment and sets QT_QPA_PLATFORM to offscreen, so the program can start
// without a display.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

TEST(KontiraProgram, StartsOnItsDemoFolderAndStaysUp)
{
    QProcess p;
    p.setProcessEnvironment(offscreen());
    p.start(RunDir + QStringLiteral("/kontira"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Still running after two seconds: it waits in its message loop.
    EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
    // Killing and then waiting ensures the child has ended before the QProcess is destroyed.
    p.kill();
    p.waitForFinished(10000);
}

TEST(KontiraProgram, EndsWithExitCodeOneWithoutADatabaseInItsSettings)
{
    // The program is copied into an empty folder next to a kontira.ini that has a [db] section but
    // no main key.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("kontira"));
    ASSERT_TRUE(QFile::copy(RunDir + QStringLiteral("/kontira"), program));
    QFile ini(dir.filePath(QStringLiteral("kontira.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[db]\nVersion=3.6\n");
    ini.close();

    QProcess p;
    p.setProcessEnvironment(offscreen());
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Waits up to 20 s for the program to end. If it doesn't, it is killed, so no process outlives
    // the test, and the test fails.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(10000);
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    // The expected message names the ini written here, so the program reads the kontira.ini beside
    // its own copy.
    EXPECT_TRUE(p.readAllStandardError().contains(
        QStringLiteral("Kontira: keine Datenbank eingetragen ([db] main in %1)\n").arg(ini.fileName()).toUtf8()));
}
