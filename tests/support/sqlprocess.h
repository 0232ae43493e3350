#pragma once
// Another program copy with write access to an SQLite file, in a process of its own: it opens
// the file when made (so that a file in log mode gets its shared-memory file) and keeps it open,
// running each statement sent to it and answering once it has committed.

#include <QString>

#include <sys/types.h>

namespace testsupport {

class SqlProcess
{
public:
    explicit SqlProcess(const QString &path);
    ~SqlProcess();
    SqlProcess(const SqlProcess &) = delete;
    SqlProcess &operator=(const SqlProcess &) = delete;

    // The file is open and has been read.
    bool opened() const { return m_opened; }
    // Runs the statements (one text, several allowed) in the other process; true when they went
    // through.
    bool run(const QString &sql);

private:
    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
    bool m_opened = false;
};

} // namespace testsupport
