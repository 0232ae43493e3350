#include "platform/db/busywait_p.h"

#include <algorithm>
#include <atomic>
#include <thread>

#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform::db::detail {

namespace {

#ifdef F_OFD_GETLK
int systemLockCall(int fd, int command, struct flock *lock)
{
    return ::fcntl(fd, command, lock);
}
std::atomic<LockCall> g_lockCall = &systemLockCall;
#else
std::atomic<LockCall> g_lockCall = nullptr;
#endif

} // namespace

LockCall setLockCall(LockCall call)
{
    return g_lockCall.exchange(call);
}

int BusyWait::retry(void *self, int count)
{
    auto *busy = static_cast<BusyWait *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        busy->m_since = now;
    const auto left = std::chrono::milliseconds(busy->m_timeout) - (now - busy->m_since);
    if (left <= left.zero()) {
        busy->doneWaiting();
        return 0;
    }
    if (busy->m_mayWrite && !busy->m_waiting && busy->openLog())
        busy->m_waiting = busy->setLock(true);
    const auto pause = std::chrono::microseconds(500 + busy->m_random() % 1001);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, left));
    return 1;
}

int BusyWait::ending(void *self)
{
    static_cast<BusyWait *>(self)->m_wrote = true;
    return 0;
}

void BusyWait::prepare(int timeout, bool mayWrite, const QByteArray &logPath)
{
    close();
    m_timeout = timeout;
    m_mayWrite = mayWrite;
    m_logPath = logPath;
}

void BusyWait::statementDone()
{
    doneWaiting();
    if (!m_wrote)
        return;
    m_wrote = false;
    if (!openLog())
        return;
    // Only a lock seen held means that a copy waits; a test the system refuses means none does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (testLock() == Test::Held && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool BusyWait::openLog()
{
#ifdef F_OFD_GETLK
    if (m_log < 0 && !m_logPath.isEmpty())
        m_log = ::open(m_logPath.constData(), O_RDONLY | O_CLOEXEC);
#endif
    return m_log >= 0;
}

// Sets (read lock) or clears this connection's own lock on the log file's first byte; true when
// done.
bool BusyWait::setLock(bool on) const
{
#ifdef F_OFD_GETLK
    struct flock lock = {};
    lock.l_type = on ? F_RDLCK : F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    const LockCall call = g_lockCall;
    return call && call(m_log, F_OFD_SETLK, &lock) == 0;
#else
    (void)on;
    return false;
#endif
}

// Whether another copy holds a lock on the log file's first byte (waits for a turn).
BusyWait::Test BusyWait::testLock() const
{
#ifdef F_OFD_GETLK
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    const LockCall call = g_lockCall;
    if (!call || call(m_log, F_OFD_GETLK, &lock) != 0)
        return Test::Failed;
    return lock.l_type == F_UNLCK ? Test::Free : Test::Held;
#else
    return Test::Failed;
#endif
}

// The statement that waited has run (or given up).
void BusyWait::doneWaiting()
{
    if (m_waiting)
        setLock(false);
    m_waiting = false;
}

void BusyWait::close()
{
#ifdef F_OFD_GETLK
    if (m_log >= 0)
        ::close(m_log);
#endif
    m_log = -1;
    m_waiting = false;
    m_wrote = false;
}

} // namespace platform::db::detail
