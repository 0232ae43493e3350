// The log search class over small files: line rules, context lines, folding, encodings, folders.
#include "protokan/LogSearch.h"

#include "platform/sys/errors.h"
#include "platform/sys/textfile.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using protokan::LogSearch;
using protokan::SearchOptions;
using protokan::SearchSink;

namespace {

// Keeps the paths passed to searching in call order. texts copies every line of the sink's line
// store into a list for comparison.
struct RecordingSink : SearchSink
{
    QStringList paths;
    void searching(const QString &path) override { paths.append(path); }
    QStringList texts() const
    {
        QStringList out;
        for (qsizetype i = 0; i < lines().lineCount(); ++i)
            out << lines().line(i);
        return out;
    }
};

// Builds options from the three values every test varies.
SearchOptions opts(const QString &text, bool previous, int following)
{
    SearchOptions o;
    o.text = text;
    o.previousLine = previous;
    o.followingLines = following;
    return o;
}

// Each test writes into its own temporary folder; write also creates the parent folders, so
// "sub/d.log" works.
class LogSearchTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // EXPECT rather than ASSERT, so a failed open still returns the path and the test goes on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// The block SearchFile writes for a file with hits.
QStringList block(const QString &path, const QStringList &body, int hits)
{
    // For example, block(p, {"x"}, 1) gives "", "Gefunden in: p", "", "x", "", "1 Zeile
    // gefunden.", "".
    QStringList out{QString(), QStringLiteral("Gefunden in: ") + path, QString()};
    out += body;
    out += QString();
    out += hits == 1 ? QStringLiteral("1 Zeile gefunden.") : QStringLiteral("%1 Zeilen gefunden.").arg(hits);
    out += QString();
    return out;
}

// The line rules written out plainly, to compare the streaming search against.
QStringList reference(const QStringList &fileLines, const QString &path, const QString &text, bool previous,
                      int following, int *hitsOut)
{
    // Only ASCII A to Z are folded, by adding 32; umlauts and every other character stay as they
    // are.
    QString needle = text;
    for (QChar &c : needle)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    auto fold = [](QString s) {
        for (QChar &c : s)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        return s;
    };
    QStringList out;
    int hits = 0;
    // prev is the line read before cur, including lines taken as following lines. It is empty
    // before the first line.
    QString prev, cur;
    for (qsizetype i = 0; i < fileLines.size();) {
        prev = cur;
        cur = fileLines.at(i++);
        // An empty needle never hits.
        if (!needle.isEmpty() && fold(cur).contains(needle)) {
            if (hits == 0)
                out << QString() << QStringLiteral("Gefunden in: ") + path << QString();
            if (previous)
                out << prev;
            out << cur;
            ++hits;
            // Following lines are taken from the input, so they are written but neither matched
            // nor counted, and the search stops at the file's end.
            for (int n = 0; n < following && i < fileLines.size(); ++n) {
                prev = cur;
                cur = fileLines.at(i++);
                out << cur;
            }
            // The empty separator is written only when a hit has context.
            if (following > 0 || previous)
                out << QString();
        }
    }
    // A file without hits writes nothing at all.
    if (hits > 0)
        out << QString()
            << (hits == 1 ? QStringLiteral("1 Zeile gefunden.") : QStringLiteral("%1 Zeilen gefunden.").arg(hits))
            << QString();
    *hitsOut = hits;
    return out;
}

} // namespace

TEST_F(LogSearchTest, WorkedExample)
{
    const QString path = write("a.log", "start\nError 1\nok\nERROR 2\nend\n");
    RecordingSink sink;
    // File mode with one given file: Run writes that file's block, then an empty line and the
    // total.
    const int total = LogSearch(opts("error", true, 1)).Run(false, QString(), path, sink);
    EXPECT_EQ(total, 2);
    // "Error 1" has "start" before it and "ok" after. "ok" was taken as a following line but is
    // still "ERROR 2"'s previous line.
    const QStringList expected{"",   "Gefunden in: " + path, "", "start", "Error 1", "ok", "",
                               "ok", "ERROR 2", "end", "", "", "2 Zeilen gefunden.", "", "",
                               "2 Zeilen gefunden."};
    EXPECT_EQ(sink.texts(), expected);
    // searching is called once, for the one file.
    EXPECT_EQ(sink.paths, QStringList{path});
}

TEST_F(LogSearchTest, LineRules)
{
    // One file content with its search options and the expected hits and block body.
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *text;
        bool previous;
        int following;
        int hits;
        QStringList body; // between the "Gefunden in" head and the file's closing lines
    };
    const Case cases[] = {
        {"no context: hits follow without empty lines", "a fehler\nb\nFEHLER c\n", "fehler", false, 0, 2,
         {"a fehler", "FEHLER c"}},
        {"previous line of a hit in the first line is empty", "Fehler\nx\n", "fehler", true, 0, 1,
         {"", "Fehler", ""}},
        {"needle folded too", "ein fehler\n", "FeHLeR", false, 0, 1, {"ein fehler"}},
        {"umlauts are not folded", "Über alles\nüber alles\n", "über", false, 0, 1, {"über alles"}},
        {"upper-case umlaut in the needle stays", "über\n", "ÜBER", false, 0, 0, {}},
        {"following lines are consumed and not counted", "fehler 1\nfehler 2\nfehler 3\nx\n", "fehler", false, 1,
         2, {"fehler 1", "fehler 2", "", "fehler 3", "x", ""}},
        {"following lines stop at the end of the file", "x\nfehler\ny\n", "fehler", true, 5, 1,
         {"x", "fehler", "y", ""}},
        {"previous line is the last consumed line", "fehler\na\nb fehler\nc\n", "fehler", true, 1, 2,
         {"", "fehler", "a", "", "a", "b fehler", "c", ""}},
        {"CRLF: CR is not part of a line", "eins\r\nfehler\r\ndrei\r\n", "fehler", true, 1, 1,
         {"eins", "fehler", "drei", ""}},
        {"last line without LF", "a\nb fehler", "fehler", true, 0, 1, {"a", "b fehler", ""}},
        {"a match across the line end is no hit", "xfeh\nler\n", "fehler", false, 0, 0, {}},
        {"a CR inside a line stays part of it", "a\rfehler\n", "a\rf", false, 0, 1, {"a\rfehler"}},
        {"empty lines count as lines", "\n\nfehler\n\n", "fehler", true, 1, 1, {"", "fehler", "", ""}},
        {"empty file", "", "fehler", true, 1, 0, {}},
        {"empty search text finds nothing", "abc\n\n", "", true, 1, 0, {}},
        {"byte order mark is not part of the first line", "\xef\xbb\xbf" "fehler\n", "fehler", true, 0, 1,
         {"", "fehler", ""}},
        {"UTF-8 text", "Größe überschritten\n", "grö", false, 0, 1, {"Größe überschritten"}},
        {"Windows-1252 text", "Gr\xf6\xdf" "e \xdc" "bertragungsfehler\r\n", "grö", false, 0, 1,
         {"Größe Übertragungsfehler"}},
        {"bytes of other letters are not folded", "\xc3\x84\xc3\x84\xc3\x84\xc3\x84\xc3\x84 \xc4\n", "c", false, 0, 0, {}},
        {"Windows-1252 bytes are not folded", "\xc4\xc1\xc4\xc1\xc4\xc1\xc4\xc1\xc4\xc1\n", "d", false, 0, 0, {}},
        {"character missing in Windows-1252", "Gr\xf6\xdf" "e\n", "ł", false, 0, 0, {}},
        {"digits and signs match as they are, letters in either case",
         "---------------------------------------- SATZ 12:00 ----------------------------------------\n"
         "---------------------------------------- satz 12-00 ----------------------------------------\n"
         "---------------------------------------- Satz 12:00 ----------------------------------------\n",
         "sAtz 12:", false, 0, 2,
         {"---------------------------------------- SATZ 12:00 ----------------------------------------",
          "---------------------------------------- Satz 12:00 ----------------------------------------"}},
        {"signs one case bit apart are not folded",
         "[fehler] @nmeldung ---------------------------------------------------------------------\n",
         "{fehler}", false, 0, 0, {}},
        {"nor are letters against signs",
         "---------------------------------------------------------------------------- `nmeldung\n",
         "@nmeldung", false, 0, 0, {}},
    };
    // Every case writes the same name; opening with WriteOnly truncates the old content.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write("case.log", c.content);
        RecordingSink sink;
        // SearchFile writes only the file's block, without the totals that Run adds.
        const int hits = LogSearch(opts(QString::fromUtf8(c.text), c.previous, c.following)).SearchFile(path, sink);
        EXPECT_EQ(hits, c.hits);
        // A file without hits writes no lines at all.
        EXPECT_EQ(sink.texts(), c.hits ? block(path, c.body, c.hits) : QStringList());
    }
}

TEST_F(LogSearchTest, OneHitAndTotals)
{
    const QString path = write("a.log", "x\nFehler\n");
    RecordingSink sink;
    EXPECT_EQ(LogSearch(opts("fehler", false, 0)).Run(false, QString(), path, sink), 1);
    ASSERT_GE(sink.texts().size(), 4);
    // The file's count says "Zeile" for one hit, and the total says "Zeilen".
    EXPECT_EQ(sink.texts().mid(sink.texts().size() - 4),
              (QStringList{"1 Zeile gefunden.", "", "", "1 Zeilen gefunden."}));
}

TEST_F(LogSearchTest, NoFileSearchesNothing)
{
    // A null path, a missing file and a folder each search nothing: only the totals, and no call
    // to searching.
    for (const QString &file : {QString(), dir.filePath("fehlt.log"), dir.path()}) {
        RecordingSink sink;
        EXPECT_EQ(LogSearch(opts("x", true, 1)).Run(false, QString(), file, sink), 0);
        EXPECT_EQ(sink.texts(), (QStringList{"", "0 Zeilen gefunden."}));
        EXPECT_TRUE(sink.paths.isEmpty());
    }
}

TEST_F(LogSearchTest, FolderMode)
{
    write("b.log", "fehler eins\nok\n");
    write("A.log", "ok\nFEHLER zwei\nfehler drei\n");
    write("c.log", "nichts\n");
    write(".versteckt", "fehler versteckt\n");
    write("ohnepunkt", "noch ein Fehler\n");
    write("sub/d.log", "fehler im Unterordner\n");
    // A named pipe in the folder must be skipped, not opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("rohr")).constData(), 0600), 0);

    RecordingSink sink;
    const QString folder = dir.path();
    // In folder mode the file argument is not used.
    const int total = LogSearch(opts("fehler", false, 0)).Run(true, folder, QString(), sink);
    // A.log has 2 hits and .versteckt, b.log and ohnepunkt 1 each: 5 in all.
    EXPECT_EQ(total, 5);
    // Regular files only, hidden ones too, in name order without regard to case.
    EXPECT_EQ(sink.paths, (QStringList{folder + "/.versteckt", folder + "/A.log", folder + "/b.log",
                                       folder + "/c.log", folder + "/ohnepunkt"}));
    QStringList found;
    for (const QString &l : sink.texts())
        if (l.startsWith("Gefunden in: "))
            found << l.mid(13);
    // c.log is searched but gets no block, because it has no hit.
    EXPECT_EQ(found, (QStringList{folder + "/.versteckt", folder + "/A.log", folder + "/b.log",
                                  folder + "/ohnepunkt"}));
    EXPECT_EQ(sink.texts().last(), "5 Zeilen gefunden.");
    // A.log's block shows its own count of two.
    EXPECT_TRUE(sink.texts().contains("2 Zeilen gefunden."));
}

TEST_F(LogSearchTest, FolderEndingInSeparatorGivesDoubledSeparator)
{
    write("a.log", "fehler\n");
    RecordingSink sink;
    LogSearch(opts("fehler", false, 0)).Run(true, dir.path() + "/", QString(), sink);
    // The folder and name are joined with '/' without trimming, so a trailing separator is
    // doubled.
    EXPECT_TRUE(sink.texts().contains("Gefunden in: " + dir.path() + "//a.log"));
}

// An empty folder entry is the root folder, not the working folder; the search is stopped at
// the first file so that no file of the root folder is read.
TEST_F(LogSearchTest, EmptyFolderEntrySearchesTheRootFolder)
{
    struct Stop
    {
    };
    // Throwing from searching ends Run at the first file, and EXPECT_THROW shows the exception
    // passes through Run.
    struct FirstFileSink : RecordingSink
    {
        void searching(const QString &path) override
        {
            paths.append(path);
            throw Stop{};
        }
    };
    // The same filter and order that folder mode uses, so the first name is the file folder mode
    // reads first.
    const QStringList rootFiles =
        QDir(QStringLiteral("/")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (rootFiles.isEmpty())
        GTEST_SKIP() << "no file in the root folder";
    write("a.log", "fehler\n");
    const QString workingFolder = QDir::currentPath();
    // The working folder holds a hit, so a search that used it would announce a.log instead of a
    // root file.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    FirstFileSink sink;
    EXPECT_THROW(LogSearch(opts("fehler", false, 0)).Run(true, QString(), QString(), sink), Stop);
    QDir::setCurrent(workingFolder);
    // The root folder is joined as "/" plus the name.
    EXPECT_EQ(sink.paths, QStringList{"/" + rootFiles.first()});
}

TEST_F(LogSearchTest, MissingOrEmptyFolderGivesOnlyClosingLines)
{
    QTemporaryDir empty;
    for (const QString &folder : {empty.path(), dir.filePath("gibtsnicht")}) {
        RecordingSink sink;
        EXPECT_EQ(LogSearch(opts("x", true, 1)).Run(true, folder, QString(), sink), 0);
        // Both give only the closing lines and a total of zero.
        EXPECT_EQ(sink.texts(), (QStringList{"", "0 Zeilen gefunden."}));
    }
}

TEST_F(LogSearchTest, UnreadableFileEndsSearchKeepingLinesSoFar)
{
    write("a.log", "fehler\n");
    // Reading a process's memory at offset 0 fails even for root.
    ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(dir.filePath("b.log")).constData()), 0);
    write("c.log", "fehler\n");
    RecordingSink sink;
    EXPECT_THROW(LogSearch(opts("fehler", false, 0)).Run(true, dir.path(), QString(), sink),
                 platform::sys::EInOutError);
    // a.log was fully written, b.log was announced and then failed, and c.log was never reached.
    EXPECT_EQ(sink.texts(), block(dir.path() + "/a.log", {"fehler"}, 1));
    EXPECT_EQ(sink.paths.last(), dir.path() + "/b.log");

    // root is not stopped by file permissions, so this part runs only for other users.
    if (::geteuid() != 0) {
        const QString locked = write("locked.log", "fehler\n");
        // No permission bits at all, so opening the file fails.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        RecordingSink s2;
        EXPECT_THROW(LogSearch(opts("fehler", false, 0)).SearchFile(locked, s2), platform::sys::EInOutError);
    }
}

// Large files with long lines and hits around the buffer boundaries give exactly what the plain
// line rules give.
TEST_F(LogSearchTest, StreamingMatchesLineRules)
{
    // A fixed seed makes the generated file the same on every run.
    QRandomGenerator rng(4711);
    QStringList lines;
    qsizetype size = 0;
    // Lines are generated until about 4 MiB of characters, well past the read buffer.
    while (size < 4 * 1024 * 1024) {
        QString line;
        const int kind = rng.bounded(100);
        const int len = lines.size() == 5000 ? 1500000 : rng.bounded(200); // one line longer than the buffer
        line.reserve(len + 10);
        for (int i = 0; i < len; ++i)
            line += QChar(u'a' + rng.bounded(26));
        // About 3 in 100 lines get the needle, in one of two letter cases, at a random position.
        if (kind < 3)
            line.insert(rng.bounded(line.size() + 1), rng.bounded(2) ? u"NaDeL" : u"nadel");
        lines << line;
        size += line.size() + 1;
    }
    // Joined without a final line feed, so this file's last line has no LF.
    QByteArray bytes = lines.join('\n').toUtf8();
    const QString path = write("gross.log", bytes);
    // The second file ends with a hit in a last line that has no LF.
    const QString pathNoLf = write("gross2.log", bytes + "\nnadel");
    struct Combo
    {
        bool previous;
        int following;
    };
    // Context settings that cover no context, previous line only, and both previous and following
    // lines.
    for (const Combo c : {Combo{true, 3}, Combo{false, 0}, Combo{true, 0}, Combo{false, 100}}) {
        SCOPED_TRACE(QStringLiteral("prev %1 following %2").arg(c.previous).arg(c.following).toStdString());
        int expectedHits = 0;
        const QStringList expected = reference(lines, path, "Nadel", c.previous, c.following, &expectedHits);
        RecordingSink sink;
        const int hits = LogSearch(opts("Nadel", c.previous, c.following)).SearchFile(path, sink);
        EXPECT_GT(hits, 10);
        EXPECT_EQ(hits, expectedHits);
        // EXPECT_TRUE on == instead of EXPECT_EQ, so a failure does not print lists of many
        // megabytes.
        EXPECT_TRUE(sink.texts() == expected);

        const QStringList lines2 = lines + QStringList{"nadel"};
        const QStringList expected2 = reference(lines2, pathNoLf, "Nadel", c.previous, c.following, &expectedHits);
        RecordingSink sink2;
        EXPECT_EQ(LogSearch(opts("Nadel", c.previous, c.following)).SearchFile(pathNoLf, sink2), expectedHits);
        EXPECT_TRUE(sink2.texts() == expected2);
    }
}
// A sink that cancels the search keeps the lines written so far: the start of the whole result.
TEST_F(LogSearchTest, CancelKeepsTheLinesSoFar)
{
    // Two of every three lines hold "fehler".
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += "Zeile " + QByteArray::number(i) + (i % 3 ? " fehler\n" : "\n");
    const QString path = write("a.log", bytes);
    write("b.log", "noch ein fehler\n");
    RecordingSink whole;
    // A full run to compare the cancelled run's lines against.
    LogSearch(opts("fehler", true, 1)).Run(true, dir.path(), QString(), whole);

    struct CancellingSink : RecordingSink
    {
        void progress() override
        {
            // Throws from progress once more than 5000 lines have been written.
            if (lines().lineCount() > 5000)
                throw protokan::SearchCancelled();
        }
    } sink;
    EXPECT_THROW(LogSearch(opts("fehler", true, 1)).Run(true, dir.path(), QString(), sink), protokan::SearchCancelled);
    const QStringList kept = sink.texts();
    EXPECT_GT(kept.size(), 5000);
    // Fewer than half of the full result shows the search stopped well before its end.
    EXPECT_LT(kept.size(), whole.texts().size() / 2);
    // The kept lines are exactly the start of the full result.
    EXPECT_EQ(kept, whole.texts().mid(0, kept.size()));
    // a.log sorts first, so b.log is never reached.
    EXPECT_EQ(sink.paths, QStringList{path});
}

// A file that shows only near its end that it is Windows-1252 is still read once, and every hit
// of it reads as Windows-1252.
TEST_F(LogSearchTest, EachFileIsReadOnceWhateverItsEncoding)
{
    // More than 3 MiB of UTF-8 lines come before the last line, which makes the file Windows-1252.
    QByteArray bytes;
    while (bytes.size() < 3 * 1024 * 1024)
        bytes += "Gr\xc3\xb6\xc3\x9f" "e fehler\nanderes\n";
    bytes += "\xe4 fehler\n";
    const QString path = write("spaet.log", bytes);
    struct Case
    {
        const char *text;
        int hits;
        const char *last; // the last line of the file's block body
    };
    // "fehler" hits every line that holds it, and all of them read as Windows-1252. "größe" in
    // UTF-8 is not found, because the file's bytes are not read as UTF-8.
    const Case cases[] = {
        {"fehler", int(bytes.count("fehler")), "ä fehler"},
        {"ä fehler", 1, "ä fehler"},
        {"größe", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        RecordingSink sink;
        const qint64 before = testsupport::bytesReadSoFar();
        const int hits = LogSearch(opts(QString::fromUtf8(c.text), false, 0)).SearchFile(path, sink);
        // The bytes read during this one SearchFile call.
        const qint64 read = testsupport::bytesReadSoFar() - before;
        EXPECT_EQ(hits, c.hits);
        EXPECT_GE(read, bytes.size());
        // At least the file's size and at most 64 KiB more, so the file is not read a second time.
        EXPECT_LE(read, bytes.size() + 64 * 1024);
        const QStringList lines = sink.texts();
        if (c.hits) {
            // Index 3 is the first body line. When the UTF-8 lines hit, they show as Windows-1252
            // characters.
            EXPECT_EQ(lines.at(3), c.hits > 1 ? "GrÃ¶ÃŸe fehler" : "ä fehler");
            EXPECT_EQ(lines.at(lines.size() - 4), QString::fromUtf8(c.last));
        } else {
            EXPECT_TRUE(lines.isEmpty());
        }
    }
}
