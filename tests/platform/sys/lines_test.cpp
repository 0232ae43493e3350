// Lines outside widgets: a text file indexed by its line starts, and the append-only line store.
#include "platform/sys/lines.h"

#include "platform/sys/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

using platform::sys::FileLines;
using platform::sys::LineStore;

namespace {

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QStringList allLines(const platform::sys::LineSource &source)
{
    QStringList out;
    for (qsizetype i = 0; i < source.lineCount(); ++i)
        out << source.line(i);
    return out;
}

// Resident memory of this process.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

} // namespace

TEST(FileLines, LineEndsAndEncodings)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"LF", "eins\nzwei\n", {"eins", "zwei"}},
        {"CR LF", "eins\r\nzwei\r\n", {"eins", "zwei"}},
        {"a lone CR stays inside its line", "Fortschritt 10%\rFortschritt 100% fehler\n",
         {"Fortschritt 10%\rFortschritt 100% fehler"}},
        {"no line end after the last line", "eins\nzwei", {"eins", "zwei"}},
        {"empty lines count", "\n\nx\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"UTF-8 with byte order mark", "\xef\xbb\xbf" "Größe\n", {"Größe"}},
        {"Windows-1252 read whole as such", "Gr\xc3\xb6\xc3\x9f" "e\nGr\xf6\xdf" "e\n", {"GrÃ¶ÃŸe", "Größe"}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileLines lines(write(dir, "f.log", c.bytes));
        lines.waitForComplete();
        EXPECT_TRUE(lines.complete());
        EXPECT_EQ(allLines(lines), c.lines);
    }
}

TEST(FileLines, IndexesInTheBackgroundAndStaysReadable)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "Zeile " + QByteArray::number(i) + "\n";
    bytes += "ende \xe4"; // not UTF-8: the whole file reads as Windows-1252 once this is seen
    FileLines lines(write(dir, "gross.log", bytes), 64);
    EXPECT_GE(lines.lineCount(), 1);
    EXPECT_EQ(lines.line(0), "Zeile 0");
    lines.waitForComplete();
    EXPECT_EQ(lines.lineCount(), 20001);
    EXPECT_FALSE(lines.isUtf8());
    EXPECT_EQ(lines.line(19999), "Zeile 19999");
    EXPECT_EQ(lines.line(20000), "ende ä");
    EXPECT_EQ(lines.line(20001), "");
    EXPECT_EQ(lines.line(0, 3), "Zei");
    EXPECT_EQ(lines.longestLine(), 11);
}

// The index keeps resident about what its line starts need (8 bytes a line), however the length
// of the lines changes along the file.
TEST(FileLines, IndexMemoryFollowsTheLines)
{
    struct Case
    {
        const char *name;
        int shortLines; // "x\n" at the start
        int longLines;  // then lines of 1,000 bytes
        int emptyLines; // then "\n" alone
    };
    const Case cases[] = {
        {"1 MB of short lines, then 7 MB of long ones", 1 << 19, 7000, 0},
        {"more lines than the file's size promised at the open", 0, 100, 3 << 20},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("gemischt.log");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray shortLine("x\n"), longLine(QByteArray(999, 'a') + '\n');
            QByteArray piece;
            for (int i = 0; i < c.shortLines; ++i)
                piece += shortLine;
            for (int i = 0; i < c.longLines; ++i)
                piece += longLine;
            f.write(piece);
            f.write(QByteArray(c.emptyLines, '\n'));
        }
        const qint64 before = residentBytes();
        FileLines lines(path);
        lines.waitForComplete();
        const qint64 lineCount = c.shortLines + c.longLines + c.emptyLines;
        ASSERT_EQ(lines.lineCount(), lineCount);
        EXPECT_EQ(lines.line(lineCount - 1), c.emptyLines ? "" : QString(999, u'a'));
        const qint64 need = (lineCount + 1) * 8;
        EXPECT_LT(residentBytes() - before, 2 * need);
    }
}

TEST(FileLines, ShrunkOrRemovedFileGivesNoForeignBytes)
{
    QTemporaryDir dir;
    const QString path = write(dir, "f.log", "erste Zeile\nzweite Zeile\n");
    FileLines lines(path);
    ASSERT_EQ(lines.lineCount(), 2);
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 5), 0);
    EXPECT_EQ(lines.line(0), "erste");
    EXPECT_EQ(lines.line(1), "");
    QFile::remove(path);
    EXPECT_EQ(lines.line(0), "erste"); // still open
}

TEST(FileLines, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("rohr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(FileLines{fifo}, platform::sys::EInOutError); // never waits for a writer
    EXPECT_THROW(FileLines{dir.path()}, platform::sys::EInOutError);
    EXPECT_THROW(FileLines{dir.filePath("fehlt.log")}, platform::sys::EInOutError);
}

TEST(LineStore, AppendsAcrossBlocksReplacesAndTruncates)
{
    LineStore store;
    store.append("eins");
    const QByteArray big(3 << 20, 'x'); // longer than a block
    store.appendUtf8({big.constData(), std::size_t(big.size())});
    store.append("drei ä");
    EXPECT_EQ(store.lineCount(), 3);
    EXPECT_EQ(store.line(1).size(), big.size());
    EXPECT_EQ(store.line(2), "drei ä");
    EXPECT_EQ(store.line(2, 5), "drei ");
    EXPECT_EQ(store.longestLine(), big.size());

    const int generation = store.generation();
    store.replace(0, "EINS neu");
    EXPECT_EQ(store.line(0), "EINS neu");
    EXPECT_EQ(store.lineCount(), 3);
    EXPECT_NE(store.generation(), generation); // lines shown already read differently

    store.truncate(2);
    EXPECT_EQ(store.lineCount(), 2);
    store.append("vier");
    EXPECT_EQ(allLines(store).last(), "vier");
    EXPECT_EQ(store.line(0), "EINS neu");
    store.clear();
    EXPECT_EQ(store.lineCount(), 0);
}

// The listener hears once of completion: at once for a complete source, from the writing thread
// otherwise; a replaced listener is not called.
TEST(LineSource, TellsItsListenerWhenComplete)
{
    LineStore store;
    int calls = 0;
    store.whenComplete([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    store.setComplete(false);
    store.whenComplete([&] { ++calls; });
    store.append("eins");
    EXPECT_EQ(calls, 1);
    store.setComplete(true);
    EXPECT_EQ(calls, 2);
    store.setComplete(true);
    EXPECT_EQ(calls, 2);
    store.setComplete(false);
    store.whenComplete([&] { ++calls; });
    store.whenComplete(nullptr);
    store.setComplete(true);
    EXPECT_EQ(calls, 2);

    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += "Zeile " + QByteArray::number(i) + "\n";
    FileLines lines(write(dir, "gross.log", bytes), 4096);
    std::atomic<qsizetype> counted{-1};
    lines.whenComplete([&] { counted = lines.lineCount(); });
    lines.waitForComplete();
    EXPECT_EQ(counted.load(), 300000);
}

// The encoding is judged across the index's read chunks (1 MB): a sequence cut by a chunk's end
// and followed by a chunk of plain ASCII, then by a third chunk.
TEST(FileLines, EncodingAcrossChunks)
{
    struct Case
    {
        const char *name;
        QByteArray atBoundary; // the bytes from 1 MB - 1 on
        QByteArray third;      // the third chunk
        bool utf8;
        const char *lineEnd; // of the line holding the bytes at the boundary, as read
    };
    const Case cases[] = {
        {"a sequence completed in the next chunk", "\xc3\xa4 ascii\n", "ende\n", true, "xä ascii"},
        {"a sequence left open before ASCII", "\xc3 ascii\n", "\xa4\n", false, "xÃ ascii"},
        {"ASCII alone", "a ascii\n", "\xc3\xa4\n", true, "xa ascii"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        while (bytes.size() < (1 << 20) - 1 - 40)
            bytes += "2024-03-11 Zeile in reinem ASCII\n";
        bytes += QByteArray((1 << 20) - 1 - bytes.size(), 'x');
        bytes += c.atBoundary;
        bytes += QByteArray((2 << 20) - bytes.size(), 'y') + c.third;
        FileLines lines(write(dir, "grenze.log", bytes), 1);
        lines.waitForComplete();
        EXPECT_EQ(lines.isUtf8(), c.utf8);
        EXPECT_TRUE(lines.line(lines.lineCount() - 2).endsWith(QString::fromUtf8(c.lineEnd)));
    }
}
