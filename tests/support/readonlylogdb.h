#pragma once
// A copy of a database kept in the write-ahead log mode, alone in a folder the program may only
// read (a tmpfs mounted read-only over it) while no writing copy runs: SQLite cannot follow such
// a file read-only, so opening it is refused. Mounting needs the right to mount; without it
// ready() is false and the test skips.

#include "support/tmpfsmount.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace testsupport {

class ReadOnlyLogDatabase
{
public:
    // Copies source into folder under the same file name (the mount hides what the folder held).
    ReadOnlyLogDatabase(const QString &source, const QString &folder)
        : m_bytes(bytesOf(source)), m_mount(folder), m_path(folder + u'/' + source.section(u'/', -1))
    {
        if (!m_mount.mounted())
            return;
        QFile copy(m_path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(m_bytes) != m_bytes.size())
            return;
        copy.close();
        sqlite3 *db = nullptr;
        const bool logMode =
            sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        m_ready = logMode && !QFile::exists(m_path + QStringLiteral("-wal")) && m_mount.makeReadOnly();
    }
    ReadOnlyLogDatabase(const ReadOnlyLogDatabase &) = delete;
    ReadOnlyLogDatabase &operator=(const ReadOnlyLogDatabase &) = delete;

    bool ready() const { return m_ready; }
    const QString &path() const { return m_path; }

private:
    static QByteArray bytesOf(const QString &source)
    {
        QFile f(source);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QByteArray m_bytes; // read before the mount hides the source
    TmpfsMount m_mount;
    QString m_path;
    bool m_ready = false;
};

} // namespace testsupport
