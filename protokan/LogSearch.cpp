#include "LogSearch.h"

#include "platform/sys/encoding.h"
#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace protokan {

using platform::sys::EInOutError;
using platform::sys::inOutErrorText;

namespace {

constexpr std::size_t InitialBuffer = 1 << 20;

inline char foldByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return static_cast<char>(u + (static_cast<unsigned char>(u - 'A') < 26u ? 32 : 0));
}

// Finds a needle given with A-Z folded to a-z in text of either case. Two bytes of the needle,
// the rarest by a rough order of letters in log text, pick candidate positions sixteen at a time;
// each candidate is then compared whole.
class Finder
{
public:
    explicit Finder(std::string_view folded) : m_needle(folded)
    {
        const std::size_t m = folded.size();
        std::size_t first = 0, second = 0;
        for (std::size_t i = 1; i < m; ++i) {
            if (commonness(folded[i]) < commonness(folded[first])) {
                second = first;
                first = i;
            } else if (second == first || commonness(folded[i]) < commonness(folded[second])) {
                second = i;
            }
        }
        m_at1 = first;
        m_at2 = second;
        m_byte1 = folded.empty() ? 0 : folded[first];
        m_byte2 = folded.empty() ? 0 : folded[second];
    }

    std::size_t size() const { return m_needle.size(); }

    // Position of the first occurrence in text, or size when there is none.
    std::size_t find(const char *text, std::size_t size) const
    {
        const std::size_t m = m_needle.size();
        if (m == 0 || size < m)
            return size;
        const std::size_t last = size - m; // last position the needle can start at
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i byte1 = _mm_set1_epi8(m_byte1), byte2 = _mm_set1_epi8(m_byte2);
        const __m128i case1 = _mm_set1_epi8(isLower(m_byte1) ? 0x20 : 0);
        const __m128i case2 = _mm_set1_epi8(isLower(m_byte2) ? 0x20 : 0);
        for (; i + 16 <= last + 1; i += 16) {
            // A lower-case letter of the needle matches both cases: the text byte with 0x20 set.
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + m_at1));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + m_at2));
            const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, case1), byte1),
                                               _mm_cmpeq_epi8(_mm_or_si128(b, case2), byte2));
            for (unsigned bits = unsigned(_mm_movemask_epi8(both)); bits; bits &= bits - 1) {
                const std::size_t at = i + std::size_t(__builtin_ctz(bits));
                if (matches(text + at))
                    return at;
            }
        }
#endif
        for (; i <= last; ++i)
            if (foldByte(text[i + m_at1]) == m_byte1 && foldByte(text[i + m_at2]) == m_byte2 && matches(text + i))
                return i;
        return size;
    }

private:
    static bool isLower(char c) { return c >= 'a' && c <= 'z'; }

    // Higher for bytes met often in log lines: digits, blanks and the frequent letters.
    static int commonness(char c)
    {
        static constexpr std::string_view Frequent = " 0123456789:-.enisratdhulcgmo";
        const std::size_t at = Frequent.find(c);
        return at == std::string_view::npos ? 0 : int(Frequent.size() - at);
    }

    bool matches(const char *p) const
    {
        for (std::size_t j = 0; j < m_needle.size(); ++j)
            if (foldByte(p[j]) != m_needle[j])
                return false;
        return true;
    }

    std::string_view m_needle;
    std::size_t m_at1 = 0;
    std::size_t m_at2 = 0;
    char m_byte1 = 0;
    char m_byte2 = 0;
};

void foldAZ(QString &s)
{
    for (QChar &c : s) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
}

class FileHandle
{
public:
    explicit FileHandle(const QString &path)
    {
        m_fd = platform::sys::openForReading(path);
        // Reads block normally from here on.
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    int fd() const { return m_fd; }
    bool isRegular() const { return platform::sys::isRegularFile(m_fd); }

private:
    int m_fd = -1;
};

// Reads at most size bytes; 0 at the end of the file. EInOutError on a read failure.
std::size_t readSome(int fd, char *into, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw EInOutError(inOutErrorText(errno));
    }
}

// One pass over a file through one buffer. Each needle is hunted by a
// cursor of its own over the same buffer, so that a file is read once even when the needle's
// bytes differ between UTF-8 and Windows-1252: the file is UTF-8 until a byte sequence shows
// otherwise, and then every line of it reads as Windows-1252.
class FileScan
{
public:
    struct Options
    {
        bool previousLine;
        int followingLines;
    };

    // The result lines of one needle: written to the sink's store directly, or held aside until
    // the file's encoding is known.
    struct Cursor
    {
        Finder needle;
        platform::sys::LineStore *out = nullptr;
        bool cp1252 = false;                  // file lines are converted from Windows-1252
        std::vector<qsizetype> *undecided = nullptr; // stored UTF-8 lines that hold non-ASCII bytes
        std::size_t pos = 0;                  // start of the next line to read
        std::ptrdiff_t prev = -1;             // start of the line before pos, -1 at the start
        int follow = 0;                       // following lines still to take
        int hits = 0;
        bool finished = false;
    };

    FileScan(int fd, const QString &path, const Options &options, std::vector<char> &raw, SearchSink &sink)
        : m_fd(fd), m_path(path), m_options(options), m_raw(raw), m_sink(sink)
    {
    }

    // Runs the cursors to the end of the file; onSwitch runs once when the file turns out not to
    // be UTF-8, before any line after that point is taken.
    template<class OnSwitch>
    void run(std::initializer_list<Cursor *> cursors, OnSwitch onSwitch)
    {
        m_cursors.assign(cursors.begin(), cursors.end());
        fill(onSwitch);
        if (m_len >= 3 && std::memcmp(m_raw.data(), "\xEF\xBB\xBF", 3) == 0)
            for (Cursor *c : m_cursors)
                c->pos = 3;
        for (;;) {
            bool more = false;
            for (Cursor *c : m_cursors)
                if (!c->finished && !step(*c))
                    more = true;
            if (!more)
                return;
            fill(onSwitch);
            m_sink.progress();
        }
    }

    bool utf8() const { return m_utf8; }

    void addOwn(Cursor &c, const QString &text) const { c.out->append(text); }

private:
    // Takes what the buffer holds; false when the cursor needs more of the file.
    bool step(Cursor &c)
    {
        for (;;) {
            if (c.follow > 0) {
                if (c.pos == m_len) {
                    if (!m_eof)
                        return false;
                    c.follow = 0;
                    endBlock(c);
                    continue;
                }
                const char *nl = static_cast<const char *>(std::memchr(m_raw.data() + c.pos, '\n', m_len - c.pos));
                if (!nl && !m_eof)
                    return false;
                const std::size_t end = nl ? std::size_t(nl - m_raw.data()) : m_len;
                addFileLine(c, lineAt(c.pos, end));
                c.prev = std::ptrdiff_t(c.pos);
                c.pos = nl ? end + 1 : end;
                if (--c.follow == 0)
                    endBlock(c);
                continue;
            }
            const std::size_t end = completeEnd(c.pos);
            std::size_t from = c.pos;
            bool found = false;
            while (from < end) {
                const std::size_t k = from + c.needle.find(m_raw.data() + from, end - from);
                if (k == end)
                    break;
                const std::size_t ls = lineStart(c.pos, k);
                const char *nl = static_cast<const char *>(std::memchr(m_raw.data() + k, '\n', end - k));
                const std::size_t le = nl ? std::size_t(nl - m_raw.data()) : end;
                const std::string_view line = lineAt(ls, le);
                if (k + c.needle.size() > ls + line.size()) {
                    from = k + 1; // runs past the end of its line
                    continue;
                }
                std::string_view prev;
                if (ls > c.pos)
                    prev = lineAt(lineStart(c.pos, ls - 1), ls - 1);
                else if (c.prev >= 0)
                    prev = lineAt(std::size_t(c.prev), c.pos - 1);
                if (c.hits == 0) {
                    addOwn(c, QString());
                    addOwn(c, QStringLiteral("Gefunden in: ") + m_path);
                    addOwn(c, QString());
                }
                if (m_options.previousLine)
                    addFileLine(c, prev);
                addFileLine(c, line);
                if (++c.hits % 4096 == 0)
                    m_sink.progress(); // dense hits: the window repaints within a chunk too
                c.prev = std::ptrdiff_t(ls);
                c.pos = nl ? le + 1 : le;
                c.follow = m_options.followingLines;
                if (c.follow == 0)
                    endBlock(c);
                found = true;
                break;
            }
            if (found)
                continue;
            if (end > c.pos) {
                c.prev = std::ptrdiff_t(lineStart(c.pos, end - 1));
                c.pos = end;
            }
            if (m_eof && c.pos == m_len) {
                c.finished = true;
                return true;
            }
            return false;
        }
    }

    void endBlock(Cursor &c) const
    {
        if (m_options.followingLines > 0 || m_options.previousLine)
            addOwn(c, QString());
    }

    void addFileLine(Cursor &c, std::string_view line) const
    {
        if (c.cp1252) {
            c.out->append(platform::sys::fromCp1252(QByteArray(line.data(), qsizetype(line.size()))));
            return;
        }
        if (c.undecided && !platform::sys::isAscii(line.data(), line.size()))
            c.undecided->push_back(c.out->lineCount());
        c.out->appendUtf8(line);
    }

    // End of the lines complete in the buffer: after the last LF, or everything at the end of file.
    std::size_t completeEnd(std::size_t pos) const
    {
        if (m_eof)
            return m_len;
        const void *nl = ::memrchr(m_raw.data() + pos, '\n', m_len - pos);
        return nl ? std::size_t(static_cast<const char *>(nl) - m_raw.data()) + 1 : pos;
    }

    // Start of the line holding position k, not before lower.
    std::size_t lineStart(std::size_t lower, std::size_t k) const
    {
        const void *nl = ::memrchr(m_raw.data() + lower, '\n', k - lower);
        return nl ? std::size_t(static_cast<const char *>(nl) - m_raw.data()) + 1 : lower;
    }

    std::string_view lineAt(std::size_t start, std::size_t end) const
    {
        if (end > start && m_raw[end - 1] == '\r')
            --end;
        return {m_raw.data() + start, end - start};
    }

    template<class OnSwitch>
    void fill(OnSwitch onSwitch)
    {
        std::size_t keep = m_len;
        for (const Cursor *c : m_cursors)
            if (!c->finished)
                keep = std::min(keep, c->prev >= 0 ? std::size_t(c->prev) : c->pos);
        if (keep > 0) {
            std::memmove(m_raw.data(), m_raw.data() + keep, m_len - keep);
            m_len -= keep;
            for (Cursor *c : m_cursors) {
                if (c->finished)
                    continue;
                c->pos -= keep;
                if (c->prev >= 0)
                    c->prev -= std::ptrdiff_t(keep);
            }
        }
        if (m_len == m_raw.size()) // one line fills the buffer
            m_raw.resize(m_raw.size() * 2);
        const std::size_t n = readSome(m_fd, m_raw.data() + m_len, m_raw.size() - m_len);
        const bool wasUtf8 = m_utf8;
        if (n == 0) {
            m_eof = true;
            m_utf8 = m_utf8 && m_validator.finish();
        } else {
            m_utf8 = m_utf8 && m_validator.feed(m_raw.data() + m_len, qsizetype(n));
            m_len += n;
        }
        if (wasUtf8 && !m_utf8)
            onSwitch();
    }

    int m_fd;
    QString m_path;
    Options m_options;
    std::vector<char> &m_raw;
    SearchSink &m_sink;
    std::vector<Cursor *> m_cursors;
    platform::sys::Utf8Validator m_validator;
    std::size_t m_len = 0;
    bool m_eof = false;
    bool m_utf8 = true;
};

} // namespace

LogSearch::LogSearch(const SearchOptions &options) : m_options(options)
{
    m_options.followingLines = std::clamp(m_options.followingLines, 0, 100);
    QString folded = m_options.text;
    foldAZ(folded);
    m_needleUtf8 = folded.toUtf8();
    m_needleCp1252 = platform::sys::toCp1252Exact(folded);
}

int LogSearch::SearchFile(const QString &path, SearchSink &sink) const
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    sink.searching(path);
    FileHandle file(path);
    if (!file.isRegular() || m_needleUtf8.isEmpty())
        return 0;
    if (m_raw.empty())
        m_raw.resize(InitialBuffer);

    platform::sys::LineStore &out = sink.lines();
    const qsizetype mark = out.lineCount();
    FileScan scan(file.fd(), path, {m_options.previousLine, m_options.followingLines}, m_raw, sink);
    using Cursor = FileScan::Cursor;
    const auto view = [](const QByteArray &b) { return std::string_view(b.constData(), std::size_t(b.size())); };
    int hits = 0;
    if (m_needleCp1252 && *m_needleCp1252 == m_needleUtf8) {
        // The needle reads the same in both encodings: one cursor; lines already taken as UTF-8
        // are read again from their bytes when the file turns out to be Windows-1252.
        std::vector<qsizetype> undecided;
        Cursor c{Finder(view(m_needleUtf8)), &out, false, &undecided};
        scan.run({&c}, [&] {
            for (qsizetype i : undecided) {
                const std::string_view b = out.bytes(i);
                out.replace(i, platform::sys::fromCp1252(QByteArray(b.data(), qsizetype(b.size()))));
            }
            c.cp1252 = true;
            c.undecided = nullptr;
        });
        hits = c.hits;
        if (hits > 0)
            closeBlock(hits, out);
        return hits;
    }
    // Different bytes: the UTF-8 needle writes to the result, the Windows-1252 needle aside until
    // the file shows which one counts.
    platform::sys::LineStore aside;
    Cursor u{Finder(view(m_needleUtf8)), &out};
    Cursor w{Finder(m_needleCp1252 ? view(*m_needleCp1252) : std::string_view()), &aside, true};
    if (!m_needleCp1252)
        w.finished = true;
    scan.run({&u, &w}, [&] {
        out.truncate(mark);
        u.finished = true;
        u.hits = 0;
        for (qsizetype i = 0; i < aside.lineCount(); ++i)
            out.appendUtf8(aside.bytes(i));
        aside.clear();
        w.out = &out;
    });
    hits = scan.utf8() ? u.hits : w.hits;
    if (hits > 0)
        closeBlock(hits, out);
    return hits;
}

void LogSearch::closeBlock(int hits, platform::sys::LineStore &out)
{
    out.append(QString());
    out.append(hits == 1 ? QStringLiteral("1 Zeile gefunden.") : QStringLiteral("%1 Zeilen gefunden.").arg(hits));
    out.append(QString());
}

int LogSearch::SearchFolder(const QString &folder, SearchSink &sink) const
{
    // An empty folder entry stands for the root folder, as the pattern "/*" does.
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase);
    int total = 0;
    for (const QString &name : names)
        total += SearchFile(folder + u'/' + name, sink);
    return total;
}

int LogSearch::Run(bool folderMode, const QString &folder, const QString &file, SearchSink &sink) const
{
    const int total = folderMode ? SearchFolder(folder, sink) : SearchFile(file, sink);
    writeTotal(total, sink);
    return total;
}

void LogSearch::writeTotal(int total, SearchSink &sink)
{
    sink.lines().append(QString());
    sink.lines().append(QStringLiteral("%1 Zeilen gefunden.").arg(total));
    sink.progress();
}

SearchSink::SearchSink(std::shared_ptr<platform::sys::LineStore> lines) : m_lines(std::move(lines)) {}

} // namespace protokan
