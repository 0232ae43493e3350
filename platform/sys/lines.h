#pragma once
// Lines of text held outside widgets, for views of any size: a text file indexed by its line starts
// (read once, in the background, decoded only where a line is asked for) and an append-only store
// of lines (search results, written by one thread while others read). Only "\n" and "\r\n" end a
// line; a lone "\r" is part of its line.

#include "platform/sys/textfile.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::sys {

class LineSource
{
public:
    virtual ~LineSource() = default;
    // The lines known so far.
    virtual qsizetype lineCount() const = 0;
    // Line i decoded; at most maxBytes of its bytes when maxBytes >= 0.
    virtual QString line(qsizetype i, qsizetype maxBytes = -1) const = 0;
    // The byte length of the longest line known so far.
    virtual qsizetype longestLine() const = 0;
    // False while lines are still being added.
    virtual bool complete() const = 0;
    // Changes whenever lines already given may now read differently (a changed encoding).
    virtual int generation() const { return 0; }

    // Calls listener once when the source becomes complete, on the thread that completes it, or at
    // once when it is complete already. One listener at a time: a new one (or nullptr) replaces
    // the last; once this returns, a replaced listener is neither running nor called again.
    void whenComplete(std::function<void()> listener) const;

protected:
    // Called by a source after complete() has turned true.
    void notifyComplete();

private:
    mutable std::mutex m_listenerMutex;
    mutable std::function<void()> m_listener;
};

// A text file indexed by its line starts, as UTF-8, or as Windows-1252 once a byte sequence shows
// that it is not UTF-8 (the whole file then reads as Windows-1252). A UTF-8 byte order mark is not
// part of the first line. The file is read once for the index; a line asked for is read again
// from the file. The file stays open while the index lives, so a file removed meanwhile still
// reads; one that shrinks gives short lines, never bytes of another file.
class FileLines : public LineSource
{
public:
    // Opens the file; EInOutError when it cannot be opened or is not a regular file. The first
    // syncBytes are indexed before the constructor returns, the rest in the background.
    explicit FileLines(const QString &path, std::int64_t syncBytes = 4 << 20);
    ~FileLines() override;
    FileLines(const FileLines &) = delete;
    FileLines &operator=(const FileLines &) = delete;

    qsizetype lineCount() const override;
    QString line(qsizetype i, qsizetype maxBytes = -1) const override;
    qsizetype longestLine() const override;
    bool complete() const override { return m_complete.load(); }
    int generation() const override { return m_utf8.load() ? 0 : 1; }

    bool isUtf8() const { return m_utf8.load(); }
    // Blocks until the whole file is indexed.
    void waitForComplete();
    QString path() const { return m_path; }

private:
    void indexRange(std::int64_t limit);
    std::size_t indexChunk(const char *p, std::size_t n);
    void run();

    // Line starts in address space reserved ahead; a page becomes resident when a start is
    // written into it. Growing moves the pages, never copies them.
    class Starts
    {
    public:
        Starts() = default;
        ~Starts();
        Starts(const Starts &) = delete;
        Starts &operator=(const Starts &) = delete;
        std::size_t size() const { return m_size; }
        std::int64_t operator[](std::size_t i) const { return m_data[i]; }
        std::int64_t back() const { return m_data[m_size - 1]; }
        // Makes room for n more starts (std::bad_alloc when there is no address space left).
        void reserveMore(std::size_t n);
        // Adds a start in the room made.
        void push(std::int64_t start) { m_data[m_size++] = start; }
        // Makes the pages of the next n starts (as far as there is room) resident in one call
        // instead of a fault for each page.
        void prepare(std::size_t n);

    private:
        std::int64_t *m_data = nullptr;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
        std::size_t m_prepared = 0; // starts whose pages are resident
    };

    QString m_path;
    int m_fd = -1;
    mutable std::mutex m_mutex;
    Starts m_starts; // start of each complete line, then the end of the last
    std::int64_t m_scanned = 0;         // bytes looked at so far
    qsizetype m_longest = 0;
    std::atomic<bool> m_utf8{true};
    std::atomic<bool> m_complete{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    Utf8Validator m_validator;          // state carried across chunks
    bool m_bom = false;                 // set with the first chunk, before the constructor returns
};

// Lines appended one after another and kept as UTF-8 in blocks, so the store grows with its text.
// One thread writes (append, replace, truncate, clear) while others read; the writer's own reads
// may use bytes(), whose view stays valid until that line is replaced or dropped.
class LineStore : public LineSource
{
public:
    qsizetype lineCount() const override;
    QString line(qsizetype i, qsizetype maxBytes = -1) const override;
    qsizetype longestLine() const override;
    // True unless the writer says that more lines are coming.
    bool complete() const override { return m_complete.load(); }
    int generation() const override { return m_generation.load(); }

    // Marks the store as being written (false) or done (true, which tells the listener).
    void setComplete(bool complete);
    void append(const QString &text);
    void appendUtf8(std::string_view bytes);
    // Line i as its stored UTF-8 bytes.
    std::string_view bytes(qsizetype i) const;
    // Gives line i another text (its bytes go to the end of the store).
    void replace(qsizetype i, const QString &text);
    // Drops the lines from first on.
    void truncate(qsizetype first);
    void clear();

    // Where the bytes of a line lie.
    struct Span
    {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t size;
    };

private:
    void appendLocked(std::string_view bytes);
    std::size_t nextBlockSize(std::size_t bytes) const;

    mutable std::mutex m_mutex;
    std::atomic<bool> m_complete{true};
    std::atomic<int> m_generation{0}; // bumped when lines given already change
    // Memory given its page tables at once: one system call instead of a page fault for each
    // page. Not cleared by the program.
    class Mapped
    {
    public:
        explicit Mapped(std::size_t size);
        Mapped(Mapped &&other) noexcept;
        Mapped &operator=(Mapped &&other) noexcept;
        ~Mapped();
        char *data() const { return m_data; }
        std::size_t size() const { return m_size; }

    private:
        char *m_data = nullptr;
        std::size_t m_size = 0;
    };
    // The spans of the lines, in chunks that never move.
    Span &span(std::size_t i) const;
    void pushSpan(const Span &s);
    void resizeSpans(std::size_t count);

    std::vector<Mapped> m_blocks;
    std::vector<Mapped> m_spanChunks;
    std::size_t m_count = 0; // lines
    std::size_t m_used = 0; // bytes used in the last block
    Span m_replacedEnd{}; // end of the last replacement's bytes
    qsizetype m_longest = 0;
};

} // namespace platform::sys
