#pragma once
// A zero-byte file named as a database: opening it must leave it alone, still zero bytes and
// nothing made beside it.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testsupport {

// Makes (or empties) the file; false when that fails.
inline bool makeEmptyFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// What became of a zero-byte file: empty when it is still zero bytes and has no -wal, -shm or
// -journal beside it.
inline QString changedEmptyFile(const QString &path)
{
    QStringList changes;
    if (QFileInfo(path).size() != 0)
        changes << QStringLiteral("%1 has %2 bytes").arg(path).arg(QFileInfo(path).size());
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            changes << path + QLatin1String(suffix) + QStringLiteral(" made");
    return changes.join(QStringLiteral(", "));
}

} // namespace testsupport
