/*
 * Reads and writes whole text files. Reading opens without blocking and accepts only regular
 * files. The bytes decode as UTF-8, without a byte order mark, when they are valid UTF-8, and
 * otherwise as Windows-1252. Writing ends each line with CR LF in the chosen encoding. It fills a
 * temporary file beside the target, syncs it, then renames it over the target. writeAll and
 * saveAll differ only in the exception each failure raises.
 */
#include "textfile.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sys {

namespace {

QByteArray readAll(const QString &path)
{
    std::optional<QByteArray> bytes = readRegularFile(path);
    if (!bytes)
        throw fileOpenError(path);
    return *std::move(bytes);
}

struct WriteFailure
{
    int error;      // errno
    bool creating;  // the file could not be made at all
};

// Writes bytes into a temporary file beside path, then renames it over path (a link is followed
// to the file it names). Keeps the mode of the file it replaces.
std::optional<WriteFailure> replaceFile(const QString &path, const QByteArray &bytes)
{
    QString target = path;
    const QFileInfo given(path);
    // Resolving a link makes the rename replace the file it names, not the link; a dangling link
    // has no canonical path and is replaced as given.
    if (given.isSymLink() && !given.canonicalFilePath().isEmpty())
        target = given.canonicalFilePath();
    const QFileInfo info(target);
    if (info.isDir())
        return WriteFailure{EISDIR, true};
    const QByteArray name = QFile::encodeName(target);
    // The hidden temporary file sits in the target's folder, so the rename stays within one file
    // system, e.g. "/d/a.txt" uses "/d/.a.txt.XXXXXX", whose X's mkstemp fills in.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return WriteFailure{errno, true};
    struct stat old;
    mode_t mode;
    // A new file gets 0666 less the umask (0644 under 022); reading the umask requires setting it,
    // so it is restored at once.
    if (::stat(name.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // errno is cleared before each call, so a failure that leaves it zero reports EIO; the
    // temporary file is closed and removed, and the target stays untouched.
    auto fail = [&](bool creating) {
        const int err = errno ? errno : EIO;
        ::close(fd);
        ::unlink(temp.constData());
        return WriteFailure{err, creating};
    };
    errno = 0;
    if (::fchmod(fd, mode) != 0)
        return fail(true);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        errno = 0;
        // A short write advances and loops, EINTR retries, and a zero return fails so the loop
        // cannot spin.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(false);
        p += n;
        left -= n;
    }
    errno = 0;
    // The data reaches the disk before the rename makes it the target's contents.
    if (::fsync(fd) != 0)
        return fail(false);
    if (::close(fd) != 0) {
        const int err = errno ? errno : EIO;
        ::unlink(temp.constData());
        return WriteFailure{err, false};
    }
    // A failed rename is marked as creating, so saveAll reports it as a create error.
    if (::rename(temp.constData(), name.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return WriteFailure{err, true};
    }
    return std::nullopt;
}

// A file opened for rewriting: the class library's input/output errors.
void writeAll(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        throw fileCreateError(path);
    if (const auto failure = replaceFile(path, bytes))
        throw EInOutError(inOutErrorText(failure->error, path));
}

// A memo's or list's save: a file that cannot be made names its path.
void saveAll(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        throw fileCreateError(path);
    // Directory target, temporary file, mode and rename failures throw fileCreateError; write,
    // sync and close failures throw EInOutError with the errno text.
    if (const auto failure = replaceFile(path, bytes)) {
        if (failure->creating)
            throw fileCreateError(path);
        throw EInOutError(inOutErrorText(failure->error, path));
    }
}

QByteArray joinLines(const QStringList &lines, QByteArray (*encode)(const QString &))
{
    QByteArray out;
    for (const QString &line : lines) {
        out += encode(line);
        // Every line, the last one included, ends with CR LF, so an empty list gives an empty
        // file.
        out += "\r\n";
    }
    return out;
}

QByteArray toUtf8(const QString &s)
{
    return s.toUtf8();
}

QByteArray encodeLines(const QStringList &lines, TextEncoding encoding)
{
    return joinLines(lines, encoding == TextEncoding::Utf8 ? &toUtf8 : &toCp1252);
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    // The mark is dropped only when the rest is valid UTF-8; otherwise the whole content, mark
    // bytes included, decodes as Windows-1252.
    if (view.startsWith("\xEF\xBB\xBF") && isValidUtf8(view.data() + 3, view.size() - 3))
        return QString::fromUtf8(view.sliced(3));
    if (isValidUtf8(view.data(), view.size()))
        return QString::fromUtf8(view);
    return fromCp1252(bytes);
}

namespace {

// -1 with errno set on failure. Non-blocking: opening a pipe must not wait for a writer.
int openNonBlocking(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

int openForReading(const QString &path)
{
    const int fd = openNonBlocking(path);
    if (fd < 0)
        throw EInOutError(inOutErrorText(errno));
    return fd;
}

bool isRegularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString &path)
{
    const int fd = openNonBlocking(path);
    if (fd < 0)
        return std::nullopt;
    if (!isRegularFile(fd)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile f;
    // Once QFile has taken the descriptor, it closes it; a failed open leaves the descriptor to be
    // closed here.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    // A read error gives no bytes at all rather than the part read so far.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QString readTextFile(const QString &path)
{
    return decodeText(readAll(path));
}

QStringList readTextLines(const QString &path)
{
    const QString text = readTextFile(path);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        // Only LF splits, and a CR just before it is dropped, so "a\r\nb\rc\n" gives "a" and
        // "b\rc", with no empty line after the final break.
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        qsizetype len = end - start;
        if (len > 0 && text[end - 1] == u'\r')
            --len;
        lines << text.mid(start, len);
        start = next;
    }
    return lines;
}

void writeTextLinesCp1252(const QString &path, const QStringList &lines)
{
    writeAll(path, joinLines(lines, &toCp1252));
}

void writeTextLines(const QString &path, const QStringList &lines)
{
    writeAll(path, joinLines(lines, &toUtf8));
}

void saveTextLines(const QString &path, const QStringList &lines, TextEncoding encoding)
{
    saveAll(path, encodeLines(lines, encoding));
}

void saveTextFile(const QString &path, const QString &text, TextEncoding encoding)
{
    // Lines as a memo holds them: CR LF, LF or CR end a line; a final break starts no new one.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines << text.mid(start, i - start);
            // CR LF counts as one break, so "a\r\n\nb" gives "a", "" and "b".
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text that ends with a break adds no empty last line, since saveTextLines already ends every
    // line with CR LF.
    if (start < n)
        lines << text.mid(start);
    saveTextLines(path, lines, encoding);
}

} // namespace platform::sys
