#pragma once
// Internal: a connection's busy handler, and the turns that copies writing at the same time take.
//
// SQLite's own busy handler sleeps ever longer (up to 100 ms a try) and rarely wakes in the short
// gap between two transactions of a copy writing back to back. This one tries again after 0.5 to
// 1.5 ms (random, so that waiting copies do not wake in step) until the timeout has passed.
// Polling alone still loses most gaps to a writer whose transactions take milliseconds, so a copy
// that may write says that it waits (a read lock of its own on the log file, which SQLite never
// locks), and a copy that has just ended a write transaction leaves the lock free until the
// waiters have had their turn (at most 50 ms). Where the system has no such locks (open file
// description locks, Linux) or refuses them on the file, copies only poll.

#include <QByteArray>

#include <chrono>
#include <random>

struct flock;

namespace platform::db::detail {

class BusyWait
{
public:
    BusyWait() = default;
    ~BusyWait() { close(); }
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

    // For sqlite3_busy_handler: count is 0 at the first wait of a statement's step.
    static int retry(void *self, int count);
    // For the commit and rollback hooks: a write transaction ends (the lock is still held).
    static int ending(void *self);

    // Sets up for a file: milliseconds to wait, whether this copy may write, the log's path.
    void prepare(int timeout, bool mayWrite, const QByteArray &logPath);
    void setTimeout(int msecs) { m_timeout = msecs; }
    // After a statement, with the lock released.
    void statementDone();
    // Lets go of the log file.
    void close();

private:
    enum class Test
    {
        Free,
        Held,
        Failed,
    };
    bool openLog();
    bool setLock(bool on) const;
    Test testLock() const;
    void doneWaiting();

    int m_timeout = 5000;
    bool m_mayWrite = false;
    QByteArray m_logPath;
    std::chrono::steady_clock::time_point m_since;
    std::minstd_rand m_random{std::random_device{}()};
    int m_log = -1;
    bool m_waiting = false;
    bool m_wrote = false;
};

// The call that sets and tests the locks on the log file (fcntl with open file description
// locks); a test puts one of its own in to stand for a system that refuses them. Returns the call
// it replaces.
using LockCall = int (*)(int fd, int command, struct flock *lock);
LockCall setLockCall(LockCall call);

} // namespace platform::db::detail
