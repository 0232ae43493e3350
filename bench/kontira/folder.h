#pragma once
// A program folder for the haulage benchmarks: the database made by the caller, the program file
// and a kontira.ini naming the database, so that the data module opens it as at a real start.

#include "platform/sys/paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace kontirabench {

// Returns the database's path.
template<class MakeDatabase>
QString programFolder(const QTemporaryDir &dir, MakeDatabase &&makeDatabase)
{
    const QString db = dir.filePath(QStringLiteral("kontira.db"));
    makeDatabase(db);
    platform::sys::setProgramFile(dir.filePath(QStringLiteral("kontira")));
    QFile ini(dir.filePath(QStringLiteral("kontira.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[db]\nmain=%1\n").arg(db).toUtf8());
    return db;
}

} // namespace kontirabench
