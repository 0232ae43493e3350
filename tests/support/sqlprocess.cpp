/*
 * Runs a second SQLite writer in a forked child linked to the parent by two pipes. The constructor
 * forks, and the child opens the file and reports '1' or '0'. The child then loops: it reads
 * length-prefixed statements and answers each with one byte. run() is the parent's side of that
 * exchange. The destructor closes the pipes, which ends the child's read loop, and then reaps the
 * child.
 */
#include "sqlprocess.h"

#include <QByteArray>

#include <cstdint>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

namespace testsupport {

namespace {

// A pipe read may return fewer bytes than asked, hence the loop; end of file or an error gives
// false, which is how the child notices the parent has closed its end.
bool readAll(int fd, void *data, size_t size)
{
    auto *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void *data, size_t size)
{
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The other process: sqlite3 and the pipes only (it is a fork of a process with threads).
[[noreturn]] void serve(const char *path, int in, int out)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(db, 5000);
    // Reading sqlite_master makes the child actually touch the file, so an unreadable or locked
    // file reports '0' at start-up rather than at the first statement.
    ok = ok && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    char answer = ok ? '1' : '0';
    writeAll(out, &answer, 1);
    std::uint32_t size = 0;
    // Each request is a 4-byte length in native byte order followed by that many bytes of SQL; the
    // answer byte is written only after sqlite3_exec has returned.
    while (ok && readAll(in, &size, sizeof size)) {
        std::string sql(size, '\0');
        if (!readAll(in, sql.data(), size))
            break;
        answer = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? '1' : '0';
        writeAll(out, &answer, 1);
    }
    sqlite3_close(db);
    ::_exit(0);
}

} // namespace

SqlProcess::SqlProcess(const QString &path)
{
    int to[2], from[2];
    if (::pipe(to) != 0)
        return;
    if (::pipe(from) != 0) {
        ::close(to[0]);
        ::close(to[1]);
        return;
    }
    const QByteArray file = path.toUtf8();
    // The child never comes back from serve, so the code below runs only in the parent or after a
    // failed fork (m_pid -1).
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(to[1]);
        ::close(from[0]);
        serve(file.constData(), to[0], from[1]);
    }
    ::close(to[0]);
    ::close(from[1]);
    m_to = to[1];
    m_from = from[0];
    char answer = 0;
    // Blocking on the child's first byte makes opened() mean the file was really opened; m_pid > 0
    // keeps a failed fork from reading the pipe.
    m_opened = m_pid > 0 && readAll(m_from, &answer, 1) && answer == '1';
}

SqlProcess::~SqlProcess()
{
    if (m_to >= 0)
        ::close(m_to);
    if (m_from >= 0)
        ::close(m_from);
    // waitpid returns once the child has seen the closed pipe, closed its handle and exited, so
    // the file is released when the destructor ends.
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
}

bool SqlProcess::run(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    const auto size = std::uint32_t(text.size());
    char answer = 0;
    // Sends the length as uint32 and then the bytes, matching the child's reads; a closed pipe or
    // a '0' answer gives false.
    return m_opened && writeAll(m_to, &size, sizeof size) && writeAll(m_to, text.constData(), size)
        && readAll(m_from, &answer, 1) && answer == '1';
}

} // namespace testsupport
