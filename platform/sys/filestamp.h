#pragma once
// What identifies a file's content without reading it: device, inode, size and the times of its
// last change. A copy read earlier is still the file's content while the stamp stays the same, as
// long as it was read after the file's last change had settled: file times have a coarse grain,
// so two changes of the same size within one tick leave the same stamp.

#include <QString>

#include <cstdint>

namespace platform::sys {

struct FileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0;  // status change, nanoseconds since the epoch

    // The file's stamp now (links followed); a missing file has exists false.
    static FileStamp of(const QString &path);
    // Nanoseconds since the epoch, for readAt below.
    static std::int64_t now();

    // A copy read from the file at readAt (taken before the read) while its stamp was this one
    // stays valid while the stamp does: the file is missing, or its last change lay well before
    // the read.
    bool settledAt(std::int64_t readAt) const;

    bool operator==(const FileStamp &) const = default;
};

} // namespace platform::sys
