#pragma once
// A program folder for the fleet benchmarks: the database in daten/zeb.db, made by the caller,
// and the program file beside it, so that the data module finds its database as at a real start.

#include "platform/sys/paths.h"

#include <QDir>
#include <QTemporaryDir>

namespace velmorabench {

template<class MakeDatabase>
void programFolder(const QTemporaryDir &dir, MakeDatabase &&makeDatabase)
{
    QDir(dir.path()).mkpath(QStringLiteral("daten"));
    makeDatabase(dir.path() + QStringLiteral("/daten/zeb.db"));
    platform::sys::setProgramFile(dir.path() + QStringLiteral("/velmora"));
}

} // namespace velmorabench
