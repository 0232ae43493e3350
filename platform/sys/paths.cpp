/*
 * Derives the program path, its folder and the settings file from one program file that tests can
 * override, and reads the user name from the password database, falling back to the USER variable.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace platform::sys {

namespace {
QString g_programFile;
}

QString programFile()
{
    return g_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : g_programFile;
}

QString programFolder()
{
    return QFileInfo(programFile()).absolutePath() + u'/';
}

QString settingsFile()
{
    const QString file = programFile();
    const qsizetype slash = file.lastIndexOf(u'/');
    // A dot counts only after the file name's first character, so "/opt/trassel.bin" gives
    // "/opt/trassel.ini", while "/opt/.trassel" and "/a.b/trassel" just get ".ini" appended.
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot > slash + 1)
        return file.left(dot) + QStringLiteral(".ini");
    return file + QStringLiteral(".ini");
}

void setProgramFile(const QString &path)
{
    g_programFile = path;
}

QString userName()
{
    QString name;
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name.left(127);
}

} // namespace platform::sys
