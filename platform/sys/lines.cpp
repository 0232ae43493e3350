#include "lines.h"

#include "encoding.h"
#include "errors.h"
#include "textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {

namespace {

constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::size_t BlockSize = 2 << 20;
constexpr std::size_t FirstBlockSize = 64 << 10;
// The most line starts given address space at the open (the index grows past it when needed).
constexpr std::int64_t MaxReserved = 1 << 24;

std::size_t preadSome(int fd, char *into, std::size_t size, std::int64_t offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, into, size, offset);
        if (n >= 0)
            return std::size_t(n);
        if (errno != EINTR)
            throw EInOutError(inOutErrorText(errno));
    }
}

// Makes the page tables for the memory at p in one call instead of a page fault for each page;
// memory that has them already costs next to nothing.
void populate(void *p, std::size_t size)
{
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(p) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(p) + size) / page * page;
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
}

} // namespace

void LineSource::whenComplete(std::function<void()> listener) const
{
    // The listener runs under the lock, so that replacing it waits for a call in progress.
    std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
    if (m_listener && complete())
        std::exchange(m_listener, nullptr)();
}

void LineSource::notifyComplete()
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener)
        std::exchange(m_listener, nullptr)();
}

FileLines::FileLines(const QString &path, std::int64_t syncBytes) : m_path(path)
{
    // A pipe or device never blocks the open; only regular files are read.
    m_fd = openForReading(path);
    if (!isRegularFile(m_fd)) {
        ::close(m_fd);
        throw EInOutError(inOutErrorText(ENOENT));
    }
    try {
        // Address space for a start every 8 bytes of the file as it is now, up to 128 MB; more
        // when needed.
        struct stat st {};
        const std::int64_t size = ::fstat(m_fd, &st) == 0 ? st.st_size : 0;
        m_starts.reserveMore(std::size_t(std::clamp<std::int64_t>(size / 8, 0, MaxReserved)) + 1);
        m_starts.push(0);
        indexRange(std::max<std::int64_t>(syncBytes, 1));
    } catch (...) {
        ::close(m_fd);
        throw;
    }
    if (!m_complete.load())
        m_thread = std::thread([this] { run(); });
}

FileLines::~FileLines()
{
    whenComplete(nullptr);
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_fd);
}

void FileLines::run()
{
    try {
        indexRange(-1);
    } catch (...) {
        // A read error ends the index where it stands: what was indexed stays readable.
        {
            std::lock_guard lock(m_mutex);
            m_complete = true;
        }
        notifyComplete();
    }
}

void FileLines::waitForComplete()
{
    if (m_thread.joinable())
        m_thread.join();
}

// Indexes from where the index stands up to limit bytes in all (-1: to the end of the file).
void FileLines::indexRange(std::int64_t limit)
{
    const auto buf = std::make_unique_for_overwrite<char[]>(ChunkSize);
    while (!m_stop.load()) {
        if (limit >= 0 && m_scanned >= limit)
            return;
        const std::size_t n = preadSome(m_fd, buf.get(), ChunkSize, m_scanned);
        const char *p = buf.get();
        if (m_scanned == 0 && n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            m_bom = true;
        if (n == 0) {
            {
                std::lock_guard lock(m_mutex);
                // A last line without a line end counts.
                if (m_scanned > m_starts.back()) {
                    m_longest = std::max<qsizetype>(m_longest, m_scanned - m_starts.back());
                    m_starts.reserveMore(1);
                    m_starts.push(m_scanned);
                }
                if (!m_validator.finish())
                    m_utf8 = false;
                m_complete = true;
            }
            notifyComplete();
            return;
        }
        // A chunk of ASCII alone needs only its first byte checked: that byte ends a sequence
        // left open by the chunk before, or keeps the text valid.
        if (m_utf8.load() && !m_validator.feed(p, isAscii(p, n) ? 1 : qsizetype(n)))
            m_utf8 = false;
        const std::size_t added = indexChunk(p, n);
        // In the background the pages that the next chunk will likely fill are made resident in
        // one call (never more than the index holds already); the window's thread only writes.
        if (limit < 0)
            m_starts.prepare(std::min(added, m_starts.size()));
    }
}

// Adds the line starts of the next n bytes of the file; gives how many.
std::size_t FileLines::indexChunk(const char *p, std::size_t n)
{
    std::lock_guard lock(m_mutex);
    m_starts.reserveMore(n); // a line end at every byte at most
    const std::size_t before = m_starts.size();
    const std::int64_t base = m_scanned;
    std::int64_t last = m_starts.back();
    qsizetype longest = m_longest;
    const auto lineEnd = [&](std::size_t at) {
        const std::int64_t start = base + std::int64_t(at) + 1;
        longest = std::max<qsizetype>(longest, start - 1 - last);
        m_starts.push(start);
        last = start;
    };
    for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\n', std::size_t(p + n - q)))); ++q)
        lineEnd(std::size_t(q - p));
    m_longest = longest;
    m_scanned += std::int64_t(n);
    return m_starts.size() - before;
}

FileLines::Starts::~Starts()
{
    if (m_data)
        ::munmap(m_data, m_capacity * sizeof(std::int64_t));
}

void FileLines::Starts::reserveMore(std::size_t n)
{
    if (n <= m_capacity - m_size)
        return;
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t wanted = std::max(m_size + n, 2 * m_capacity) * sizeof(std::int64_t);
    const std::size_t bytes = (wanted + page - 1) / page * page;
    void *p = m_data ? ::mremap(m_data, m_capacity * sizeof(std::int64_t), bytes, MREMAP_MAYMOVE)
                     : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<std::int64_t *>(p);
    m_capacity = bytes / sizeof(std::int64_t);
}

void FileLines::Starts::prepare(std::size_t n)
{
    const std::size_t from = std::max(m_prepared, m_size);
    const std::size_t to = std::min(m_size + n, m_capacity);
    if (to > from) {
        populate(m_data + from, (to - from) * sizeof(std::int64_t));
        m_prepared = to;
    }
}

qsizetype FileLines::lineCount() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_starts.size()) - 1;
}

qsizetype FileLines::longestLine() const
{
    std::lock_guard lock(m_mutex);
    return m_longest;
}

QString FileLines::line(qsizetype i, qsizetype maxBytes) const
{
    std::int64_t start, end;
    {
        std::lock_guard lock(m_mutex);
        if (i < 0 || i + 1 >= qsizetype(m_starts.size()))
            return QString();
        start = m_starts[std::size_t(i)];
        end = m_starts[std::size_t(i) + 1];
    }
    const bool utf8 = m_utf8.load();
    if (i == 0 && m_bom && utf8)
        start = std::min<std::int64_t>(start + 3, end);
    std::int64_t size = end - start;
    if (maxBytes >= 0 && size > maxBytes)
        size = maxBytes;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::size_t got = 0;
    try {
        while (got < std::size_t(size)) {
            const std::size_t n = preadSome(m_fd, bytes.data() + got, std::size_t(size) - got, start + std::int64_t(got));
            if (n == 0)
                break; // the file shrank
            got += n;
        }
    } catch (const EInOutError &) {
        got = 0;
    }
    bytes.truncate(qsizetype(got));
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r') && std::int64_t(got) == end - start)
        bytes.chop(1);
    return utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
}

// Store

namespace {

constexpr std::size_t SpanChunkBytes = 256 << 10;
constexpr std::size_t SpansPerChunk = SpanChunkBytes / sizeof(LineStore::Span);

} // namespace

LineStore::Mapped::Mapped(std::size_t size) : m_data(new char[size]), m_size(size)
{
    populate(m_data, size);
}

LineStore::Mapped::Mapped(Mapped &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

LineStore::Mapped &LineStore::Mapped::operator=(Mapped &&other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    return *this;
}

LineStore::Mapped::~Mapped()
{
    delete[] m_data;
}

LineStore::Span &LineStore::span(std::size_t i) const
{
    return reinterpret_cast<Span *>(m_spanChunks[i / SpansPerChunk].data())[i % SpansPerChunk];
}

void LineStore::pushSpan(const Span &s)
{
    if (m_count == m_spanChunks.size() * SpansPerChunk)
        m_spanChunks.emplace_back(SpanChunkBytes);
    span(m_count++) = s;
}

void LineStore::resizeSpans(std::size_t count)
{
    m_count = std::min(count, m_count);
    m_spanChunks.erase(m_spanChunks.begin() + std::ptrdiff_t((m_count + SpansPerChunk - 1) / SpansPerChunk), m_spanChunks.end());
}

qsizetype LineStore::lineCount() const
{
    std::lock_guard lock(m_mutex);
    return qsizetype(m_count);
}

qsizetype LineStore::longestLine() const
{
    std::lock_guard lock(m_mutex);
    return m_longest;
}

QString LineStore::line(qsizetype i, qsizetype maxBytes) const
{
    std::lock_guard lock(m_mutex);
    if (i < 0 || i >= qsizetype(m_count))
        return QString();
    const Span &s = span(std::size_t(i));
    const std::size_t size = maxBytes >= 0 ? std::min<std::size_t>(s.size, std::size_t(maxBytes)) : s.size;
    return QString::fromUtf8(m_blocks[s.block].data() + s.offset, qsizetype(size));
}

std::string_view LineStore::bytes(qsizetype i) const
{
    std::lock_guard lock(m_mutex);
    if (i < 0 || i >= qsizetype(m_count))
        return {};
    const Span &s = span(std::size_t(i));
    return {m_blocks[s.block].data() + s.offset, s.size};
}

void LineStore::setComplete(bool complete)
{
    m_complete = complete;
    if (complete)
        notifyComplete();
}

void LineStore::append(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    appendUtf8({bytes.constData(), std::size_t(bytes.size())});
}

void LineStore::appendUtf8(std::string_view bytes)
{
    // Only the writer changes the store, so it may look without the lock; new memory is made
    // ready before the lock is taken, so that readers never wait for it.
    std::optional<Mapped> block, chunk;
    if (m_blocks.empty() || m_used + bytes.size() > m_blocks.back().size())
        block.emplace(nextBlockSize(bytes.size()));
    if (m_count == m_spanChunks.size() * SpansPerChunk)
        chunk.emplace(SpanChunkBytes);
    std::lock_guard lock(m_mutex);
    if (block) {
        m_blocks.push_back(std::move(*block));
        m_used = 0;
    }
    if (chunk)
        m_spanChunks.push_back(std::move(*chunk));
    appendLocked(bytes);
}

// Blocks grow from a small first one, so that a short result takes little memory.
std::size_t LineStore::nextBlockSize(std::size_t bytes) const
{
    const std::size_t size = m_blocks.empty() ? FirstBlockSize : std::min(2 * m_blocks.back().size(), BlockSize);
    return std::max(size, (bytes + 4095) / 4096 * 4096);
}

void LineStore::appendLocked(std::string_view bytes)
{
    if (m_blocks.empty() || m_used + bytes.size() > m_blocks.back().size()) {
        m_blocks.emplace_back(nextBlockSize(bytes.size()));
        m_used = 0;
    }
    if (!bytes.empty())
        std::memcpy(m_blocks.back().data() + m_used, bytes.data(), bytes.size());
    pushSpan({std::uint32_t(m_blocks.size() - 1), std::uint32_t(m_used), std::uint32_t(bytes.size())});
    m_used += bytes.size();
    m_longest = std::max(m_longest, qsizetype(bytes.size()));
}

void LineStore::replace(qsizetype i, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::lock_guard lock(m_mutex);
    if (i < 0 || i >= qsizetype(m_count))
        return;
    appendLocked({bytes.constData(), std::size_t(bytes.size())});
    const Span moved = span(m_count - 1);
    resizeSpans(m_count - 1);
    span(std::size_t(i)) = moved;
    m_replacedEnd = {moved.block, moved.offset + moved.size, 0};
    ++m_generation;
}

void LineStore::truncate(qsizetype first)
{
    std::lock_guard lock(m_mutex);
    if (first < 0 || first >= qsizetype(m_count))
        return;
    Span cut = span(std::size_t(first));
    // Bytes of replaced lines lie at the end of the store; they stay.
    if (std::tie(m_replacedEnd.block, m_replacedEnd.offset) > std::tie(cut.block, cut.offset))
        cut = m_replacedEnd;
    resizeSpans(std::size_t(first));
    m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(cut.block) + 1, m_blocks.end());
    m_used = cut.offset;
    ++m_generation;
}

void LineStore::clear()
{
    std::lock_guard lock(m_mutex);
    m_blocks.clear();
    m_spanChunks.clear();
    m_count = 0;
    m_used = 0;
    m_longest = 0;
    m_replacedEnd = {};
    ++m_generation;
}

} // namespace platform::sys
