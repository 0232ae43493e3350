/*
 * Reads a file's stamp with stat and judges whether a copy read at a given moment still matches
 * the file's content.
 */
#include "platform/sys/filestamp.h"

#include <QFile>

#include <chrono>

#include <sys/stat.h>

namespace platform::sys {

namespace {

// Longer than the coarsest grain of file times on a local disk (FAT: 2 s).
constexpr std::int64_t SettleNanoseconds = 3'000'000'000;

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    struct stat st;
    // stat follows symbolic links. An empty path or a failing stat gives the default stamp, whose
    // exists is false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    s.changed = std::int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return s;
}

std::int64_t FileStamp::now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool FileStamp::settledAt(std::int64_t readAt) const
{
    // A file modified at t and read at t + 2 s is not settled, since 2 s lies within the 3 s
    // margin; the same file read at t + 4 s is.
    return !exists || modified < readAt - SettleNanoseconds;
}

} // namespace platform::sys
