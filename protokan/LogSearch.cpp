#include "LogSearch.h"

#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Copies bytes with A-Z turned into a-z, eight at a time.
void foldAZ(const char *src, char *dst, std::size_t n)
{
    constexpr std::uint64_t High = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, src + i, 8);
        const std::uint64_t low7 = x & ~High;
        const std::uint64_t aboveZ = low7 + 0x2525252525252525ull; // high bit set above 'Z'
        const std::uint64_t fromA = low7 + 0x3F3F3F3F3F3F3F3Full;  // high bit set from 'A' on
        const std::uint64_t upper = (fromA ^ aboveZ) & ~x & High;
        x |= upper >> 2;
        std::memcpy(dst + i, &x, 8);
    }
    for (; i < n; ++i)
        dst[i] = foldByte(src[i]);
}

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
        const QByteArray native = QFile::encodeName(path);
        do {
            m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            throw EInOutError(inOutErrorText(errno));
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
    bool isRegular() const
    {
        struct stat st {};
        return ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    }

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

bool fileIsUtf8(int fd, std::vector<char> &buf)
{
    platform::sys::Utf8Validator v;
    for (;;) {
        const std::size_t n = readSome(fd, buf.data(), buf.size());
        if (n == 0)
            return v.finish();
        if (!v.feed(buf.data(), static_cast<qsizetype>(n)))
            return false;
    }
}

// Streams a file line by line through a buffer and its A-Z folded twin. The previous line and
// the unfinished line are kept when the buffer moves on; lines are LF-terminated, a trailing CR
// is not part of the line, a last line without LF counts.
class LineScanner
{
public:
    // The buffers are the caller's, so that one search reuses them from file to file.
    LineScanner(int fd, std::vector<char> &raw, std::vector<char> &low) : m_fd(fd), m_raw(raw), m_low(low)
    {
        m_low.resize(m_raw.size());
    }

    // Steps over a UTF-8 byte order mark at the start of the file.
    void skipUtf8Bom()
    {
        while (m_len < 3 && !m_eof)
            fill();
        if (m_len >= 3 && std::memcmp(m_raw.data(), "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
    }

    // True when no line is left.
    bool atEnd()
    {
        while (m_pos == m_len && !m_eof)
            fill();
        return m_pos == m_len;
    }

    // The next line; valid until the next call. Call only when !atEnd().
    std::string_view nextLine()
    {
        for (;;) {
            const char *nl = static_cast<const char *>(
                std::memchr(m_raw.data() + m_pos, '\n', m_len - m_pos));
            if (nl || m_eof) {
                const std::size_t end = nl ? static_cast<std::size_t>(nl - m_raw.data()) : m_len;
                const std::string_view line = lineAt(m_pos, end);
                m_prev = static_cast<std::ptrdiff_t>(m_pos);
                m_pos = nl ? end + 1 : end;
                return line;
            }
            fill();
        }
    }

    // Moves on to the next line that holds the folded needle. Gives that line and the one before
    // it (empty for the first line of the file); false at the end of the file.
    bool findLine(std::string_view needle, std::string_view &prev, std::string_view &line)
    {
        for (;;) {
            const std::size_t end = completeEnd();
            std::size_t from = m_pos;
            while (from < end) {
                const void *hit = ::memmem(m_low.data() + from, end - from, needle.data(), needle.size());
                if (!hit)
                    break;
                const std::size_t k = static_cast<const char *>(hit) - m_low.data();
                const std::size_t ls = lineStart(m_pos, k);
                const char *nl = static_cast<const char *>(std::memchr(m_raw.data() + k, '\n', end - k));
                const std::size_t le = nl ? static_cast<std::size_t>(nl - m_raw.data()) : end;
                line = lineAt(ls, le);
                if (k + needle.size() > ls + line.size()) {
                    from = k + 1; // runs past the end of its line
                    continue;
                }
                if (ls > m_pos)
                    prev = lineAt(lineStart(m_pos, ls - 1), ls - 1);
                else if (m_prev >= 0)
                    prev = lineAt(static_cast<std::size_t>(m_prev), m_pos - 1);
                else
                    prev = {};
                m_prev = static_cast<std::ptrdiff_t>(ls);
                m_pos = nl ? le + 1 : le;
                return true;
            }
            if (end > m_pos) {
                m_prev = static_cast<std::ptrdiff_t>(lineStart(m_pos, end - 1));
                m_pos = end;
            }
            if (m_eof && m_pos == m_len)
                return false;
            fill();
        }
    }

private:
    // End of the lines complete in the buffer: after the last LF, or everything at the end of file.
    std::size_t completeEnd() const
    {
        if (m_eof)
            return m_len;
        const void *nl = ::memrchr(m_raw.data() + m_pos, '\n', m_len - m_pos);
        return nl ? static_cast<std::size_t>(static_cast<const char *>(nl) - m_raw.data()) + 1 : m_pos;
    }

    // Start of the line holding position k, not before lower.
    std::size_t lineStart(std::size_t lower, std::size_t k) const
    {
        const void *nl = ::memrchr(m_raw.data() + lower, '\n', k - lower);
        return nl ? static_cast<std::size_t>(static_cast<const char *>(nl) - m_raw.data()) + 1 : lower;
    }

    std::string_view lineAt(std::size_t start, std::size_t end) const
    {
        if (end > start && m_raw[end - 1] == '\r')
            --end;
        return {m_raw.data() + start, end - start};
    }

    void fill()
    {
        const std::size_t keep = m_prev >= 0 ? static_cast<std::size_t>(m_prev) : m_pos;
        if (keep > 0) {
            std::memmove(m_raw.data(), m_raw.data() + keep, m_len - keep);
            std::memmove(m_low.data(), m_low.data() + keep, m_len - keep);
            m_len -= keep;
            m_pos -= keep;
            if (m_prev >= 0)
                m_prev -= static_cast<std::ptrdiff_t>(keep);
        }
        if (m_len == m_raw.size()) { // one line fills the buffer
            m_raw.resize(m_raw.size() * 2);
            m_low.resize(m_raw.size());
        }
        const std::size_t n = readSome(m_fd, m_raw.data() + m_len, m_raw.size() - m_len);
        if (n == 0) {
            m_eof = true;
            return;
        }
        foldAZ(m_raw.data() + m_len, m_low.data() + m_len, n);
        m_len += n;
    }

    int m_fd;
    std::vector<char> &m_raw;
    std::vector<char> &m_low;
    std::size_t m_len = 0;
    std::size_t m_pos = 0;     // start of the next line to read
    std::ptrdiff_t m_prev = -1; // start of the line before m_pos, -1 at the start of the file
    bool m_eof = false;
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
    const bool utf8 = fileIsUtf8(file.fd(), m_raw);
    if (::lseek(file.fd(), 0, SEEK_SET) < 0)
        throw EInOutError(inOutErrorText(errno));
    if (utf8)
        return searchOpenFile(file.fd(), path, true, m_needleUtf8, sink);
    if (!m_needleCp1252)
        return 0; // the text cannot occur in this file
    return searchOpenFile(file.fd(), path, false, *m_needleCp1252, sink);
}

int LogSearch::searchOpenFile(int fd, const QString &path, bool utf8, const QByteArray &needle,
                              SearchSink &sink) const
{
    const auto decode = [utf8](std::string_view s) {
        return utf8 ? QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                    : platform::sys::fromCp1252(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
    };
    const std::string_view folded(needle.constData(), static_cast<std::size_t>(needle.size()));
    LineScanner scanner(fd, m_raw, m_low);
    if (utf8)
        scanner.skipUtf8Bom();
    int hits = 0;
    std::string_view prev, line;
    while (scanner.findLine(folded, prev, line)) {
        if (hits == 0) {
            sink.addLine(QString());
            sink.addLine(QStringLiteral("Gefunden in: ") + path);
            sink.addLine(QString());
        }
        if (m_options.previousLine)
            sink.addLine(decode(prev));
        sink.addLine(decode(line));
        ++hits;
        for (int i = 0; i < m_options.followingLines && !scanner.atEnd(); ++i)
            sink.addLine(decode(scanner.nextLine()));
        if (m_options.followingLines > 0 || m_options.previousLine)
            sink.addLine(QString());
    }
    if (hits > 0) {
        sink.addLine(QString());
        sink.addLine(hits == 1 ? QStringLiteral("1 Zeile gefunden.")
                               : QStringLiteral("%1 Zeilen gefunden.").arg(hits));
        sink.addLine(QString());
    }
    return hits;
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
    sink.addLine(QString());
    sink.addLine(QStringLiteral("%1 Zeilen gefunden.").arg(total));
}

} // namespace protokan
