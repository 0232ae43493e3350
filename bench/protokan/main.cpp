// Benchmark of the log search: a 200 MB folder of logs, one needle hitting 1 line in 10,000,
// searched with the previous line and 3 following lines, side by side with
// LC_ALL=C grep -F -i -B1 -A3 -r, by the search class alone and as the window runs it (on its own
// thread into the result view). Also the peak memory of searching small and large files, the
// bytes a folder search reads, opening a 200 MB file in the line view against wc -l, and a search
// with a hit on most lines into the result view against grep writing the same hits to a file,
// with the longest time the window's event loop did not answer meanwhile. Last, a file of 1 MB of
// short lines followed by 100 MB of long ones: the open, the first screen and the index's memory
// against what its line starts need.
//
// usage: bench_protokan [folder]   (default: <temp>/protokan-bench, generated when missing)

#include "protokan/LogSearch.h"
#include "protokan/SearchRun.h"

#include "platform/sys/lines.h"
#include "platform/ui/lineview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *Needle = "Pruefsummenfehler";

struct FileSpec
{
    const char *name;
    qint64 megabytes;
};
const FileSpec Files[] = {{"dienst_klein.log", 10}, {"dienst_mittel.log", 40}, {"auftraege.log", 50},
                          {"dienst_gross.log", 100}};

using CountingSink = protokan::SearchSink;

// Shows a line of text once, as a window that has been on screen did: fonts and glyphs loaded.
void warmUp(platform::ui::LineView &view)
{
    auto text = std::make_shared<platform::sys::LineStore>();
    text->append(QStringLiteral("2024-03-11 12:00:00 INFO [start] 0123456789"));
    view.setSource(text);
    view.grab();
    QCoreApplication::processEvents();
    view.clear();
}

// A search as the window runs it: on its own thread into the result view, the event loop turning
// meanwhile. A 1 ms timer measures the longest time the loop did not answer. Gives the seconds
// until the window learned that the search was over.
struct WindowSearch
{
    double seconds = 0;
    qint64 longestGapMs = 0;
    qint64 lines = 0;
    double resultBytes = 0;
};

WindowSearch searchInWindow(const protokan::SearchRequest &request, bool resultBytes = false)
{
    platform::ui::LineView view;
    view.resize(800, 600);
    view.show();
    warmUp(view);
    auto store = std::make_shared<platform::sys::LineStore>();
    QEventLoop loop;
    QElapsedTimer sinceTick;
    qint64 gap = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { gap = std::max(gap, sinceTick.restart()); });
    QElapsedTimer clock;
    clock.start();
    protokan::SearchRun run(store);
    QObject::connect(&run, &protokan::SearchRun::finished, &loop, &QEventLoop::quit);
    view.setFollowEnd(true);
    view.setSource(store);
    sinceTick.start();
    tick.start();
    run.start(request);
    loop.exec();
    WindowSearch out;
    out.seconds = double(clock.nsecsElapsed()) / 1e9;
    out.longestGapMs = std::max(gap, sinceTick.elapsed());
    run.wait();
    out.lines = store->lineCount();
    if (resultBytes)
        for (qsizetype k = 0; k < out.lines; ++k)
            out.resultBytes += double(store->bytes(k).size() + 1);
    return out;
}

// rchar of this process: the bytes its read calls returned.
qint64 readChars()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

std::uint32_t next(std::uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void generateFile(const QString &path, qint64 bytes, std::uint32_t seed)
{
    static const char *levels[] = {"INFO   ", "INFO   ", "INFO   ", "WARNUNG", "DEBUG  "};
    static const char *modules[] = {"auftrag", "dienst", "anmeldung", "export", "druck", "zug"};
    static const char *texts[] = {
        "Anfrage bearbeitet: /api/zuege/tag",
        "Auftrag gespeichert, Kunde Hafenlogistik Weser GmbH",
        "Anmeldung Benutzer disponent von 10.0.4.17",
        "Export geschrieben: /srv/zeb/export/Nord.csv",
        "Druckauftrag an Buchhaltung uebergeben",
        "Verbindung zur Datenbank wiederhergestellt",
        "Tagesbeginn fuer Gruppe Sued durchgefuehrt",
        "Antwortzeit ueber Grenzwert",
    };
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::uint32_t state = seed;
    std::string chunk;
    chunk.reserve(1 << 20);
    qint64 written = 0;
    qint64 line = 0;
    char buf[256];
    while (written < bytes) {
        const int h = static_cast<int>((line / 3600) % 24), m = static_cast<int>((line / 60) % 60),
                  s = static_cast<int>(line % 60);
        int n;
        if (line % 10000 == 9999) {
            n = std::snprintf(buf, sizeof buf, "2024-03-11 %02d:%02d:%02d FEHLER  [pruefung] %s in Block %u\n", h, m,
                              s, (line / 10000) % 2 ? "PRUEFSUMMENFEHLER" : Needle, next(state) % 100000);
        } else {
            n = std::snprintf(buf, sizeof buf, "2024-03-11 %02d:%02d:%02d %s [%s] %s (%u ms, Satz %u)\n", h, m, s,
                              levels[next(state) % 5], modules[next(state) % 6], texts[next(state) % 8],
                              next(state) % 900, next(state) % 1000000);
        }
        chunk.append(buf, static_cast<std::size_t>(n));
        written += n;
        ++line;
        if (chunk.size() > (1 << 20) - 256) {
            f.write(chunk.data(), static_cast<qint64>(chunk.size()));
            chunk.clear();
        }
    }
    f.write(chunk.data(), static_cast<qint64>(chunk.size()));
}

// 1 MB of two-byte lines, then lines of 1,000 bytes up to the size.
void generateShortThenLong(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray shortLines;
    for (int i = 0; i < (1 << 19); ++i)
        shortLines += char('0' + i % 10) + QByteArray("\n");
    f.write(shortLines);
    QByteArray longLines;
    for (int i = 0; i < 1000; ++i)
        longLines += "2024-03-11 12:00:00 INFO [dienst] " + QByteArray(965, char('a' + i % 26)) + '\n';
    for (qint64 written = shortLines.size(); written < bytes; written += longLines.size())
        f.write(longLines);
}

// Resident memory of this process in KB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void ensureFolder(const QString &folder)
{
    QDir().mkpath(folder);
    std::uint32_t seed = 1;
    for (const FileSpec &spec : Files) {
        const QString path = folder + u'/' + QLatin1String(spec.name);
        const qint64 bytes = spec.megabytes * 1000 * 1000;
        const QFileInfo info(path);
        if (!info.exists() || info.size() < bytes || info.size() > bytes + 256) {
            std::printf("generating %s (%lld MB)\n", qPrintable(path), static_cast<long long>(spec.megabytes));
            generateFile(path, bytes, seed);
        }
        ++seed;
    }
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

protokan::SearchOptions options()
{
    protokan::SearchOptions o;
    o.text = QString::fromLatin1(Needle);
    o.previousLine = true;
    o.followingLines = 3;
    return o;
}

protokan::SearchRequest folderRequest(const QString &folder)
{
    protokan::SearchRequest r;
    r.options = options();
    r.folderMode = true;
    r.folder = folder;
    return r;
}

double timeSearch(const QString &folder, qint64 &lines)
{
    const protokan::LogSearch search(options());
    CountingSink sink;
    const auto start = std::chrono::steady_clock::now();
    search.SearchFolder(folder, sink);
    const double t = seconds(start);
    lines = sink.lines().lineCount();
    return t;
}

// Runs a command with its output into a file (not /dev/null: grep stops at the first match when
// its output goes there); the time and the child's peak memory in KB.
double timeCommand(const std::vector<const char *> &argv, long *peakKb = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray out = QFile::encodeName(QDir::tempPath() + "/protokan-bench-out.txt");
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::setenv("LC_ALL", "C", 1);
        std::vector<char *> args;
        for (const char *a : argv)
            args.push_back(const_cast<char *>(a));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    const double t = seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    if (peakKb)
        *peakKb = ru.ru_maxrss;
    return t;
}

double timeGrep(const QString &folder)
{
    const QByteArray dir = QFile::encodeName(folder);
    return timeCommand({"grep", "-F", "-i", "-B1", "-A3", "-r", Needle, dir.constData()});
}

// Runs f in a child process; its peak memory in KB. f writes up to four numbers back.
template<class F>
long inChild(F f, std::array<double, 4> &results)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::array<double, 4> r{};
        f(r);
        if (::write(fds[1], r.data(), sizeof r) != sizeof r)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    results = {};
    if (::read(fds[0], results.data(), sizeof results) != sizeof results)
        std::fprintf(stderr, "child gave no figures\n");
    ::close(fds[0]);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    return ru.ru_maxrss;
}

// A file opened in the line view as the window does: the seconds until the open returned, until
// the first screen was drawn and until the view had the count, and the line count.
std::array<double, 4> openInView(const QString &path)
{
    platform::ui::LineView view;
    view.resize(800, 600);
    warmUp(view);
    QEventLoop loop;
    QObject::connect(&view, &platform::ui::LineView::completed, &loop, &QEventLoop::quit);
    std::array<double, 4> out{};
    const auto start = std::chrono::steady_clock::now();
    auto lines = std::make_shared<platform::sys::FileLines>(path);
    out[0] = seconds(start);
    view.setSource(lines);
    view.grab(); // the first screen drawn
    out[1] = seconds(start);
    if (!lines->complete())
        loop.exec(); // until the view has the count, as the window shows it
    out[2] = seconds(start);
    lines->waitForComplete();
    out[3] = double(lines->lineCount());
    return out;
}

// A file indexed alone in a child process: the time, the growth of the resident memory while the
// index is alive and what its line starts need (8 bytes a line).
struct IndexMemory
{
    double seconds = 0;
    double growthKb = 0;
    double needKb = 0;
};

IndexMemory indexAlone(const QString &path)
{
    std::array<double, 4> r{};
    inChild([&](std::array<double, 4> &out) {
        const long before = residentKb();
        const auto start = std::chrono::steady_clock::now();
        platform::sys::FileLines lines(path);
        lines.waitForComplete();
        out[0] = seconds(start);
        out[1] = double(residentKb() - before);
        out[2] = double(lines.lineCount() + 1) * 8 / 1024;
    }, r);
    return {r[0], r[1], r[2]};
}

// Peak resident memory in KB of a child process that searches one path (file or folder).
long peakMemoryKb(const QString &path, bool folder)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const protokan::LogSearch search(options());
        CountingSink sink;
        if (folder)
            search.SearchFolder(path, sink);
        else
            search.SearchFile(path, sink);
        ::_exit(0);
    }
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    return ru.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/protokan-bench";
    ensureFolder(folder);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    qint64 lines = 0;
    timeSearch(folder, lines); // warm the page cache
    timeGrep(folder);
    double ours = 1e9, grep = 1e9, window = 1e9;
    std::array<double, 4> r{};
    for (int i = 0; i < 3; ++i) {
        ours = std::min(ours, timeSearch(folder, lines));
        // In a child, as every run that paints: the parent forks and so must start no threads.
        inChild([&](std::array<double, 4> &out) { out[0] = searchInWindow(folderRequest(folder)).seconds; }, r);
        window = std::min(window, r[0]);
        grep = std::min(grep, timeGrep(folder));
    }
    std::printf("folder %s: 200 MB in 4 files, 1 hit in 10000 lines\n", qPrintable(folder));
    std::printf("search class (previous line, 3 following): %.3f s, %lld result lines\n", ours,
                static_cast<long long>(lines));
    std::printf("search as the window runs it:              %.3f s\n", window);
    std::printf("LC_ALL=C grep -F -i -B1 -A3 -r:            %.3f s\n", grep);
    std::printf("ratio search/grep: class %.2f, window %.2f (target <= 0.9)\n", ours / grep, window / grep);

    const long small = peakMemoryKb(folder + "/dienst_klein.log", false);
    const long large = peakMemoryKb(folder + "/dienst_gross.log", false);
    const long all = peakMemoryKb(folder, true);
    std::printf("peak memory: 10 MB file %ld KB, 100 MB file %ld KB, whole folder %ld KB\n", small, large, all);

    // Bytes read by a folder search against the bytes searched.
    inChild([&](std::array<double, 4> &out) {
        const protokan::LogSearch search(options());
        CountingSink sink;
        const qint64 before = readChars();
        search.SearchFolder(folder, sink);
        out[0] = double(readChars() - before);
    }, r);
    qint64 folderBytes = 0;
    for (const FileSpec &spec : Files)
        folderBytes += QFileInfo(folder + u'/' + QLatin1String(spec.name)).size();
    std::printf("folder search read %.0f bytes of %lld searched: %.3fx (target <= 1.05)\n", r[0],
                static_cast<long long>(folderBytes), r[0] / double(folderBytes));

    // One 200 MB file opened in the view: first screen, line count, against wc -l.
    const QString single = folder + "-einzeln/einzeln.log";
    if (QFileInfo(single).size() < 200LL * 1000 * 1000) {
        QDir().mkpath(QFileInfo(single).absolutePath());
        std::printf("generating %s (200 MB)\n", qPrintable(single));
        generateFile(single, 200LL * 1000 * 1000, 99);
    }
    const QByteArray singleName = QFile::encodeName(single);
    double wc = 1e9, firstScreen = 1e9, counted = 1e9, indexed = 1e9, lineCount = 0, indexGrowth = 0, indexNeed = 0;
    long wcPeak = 0, viewPeak = 0;
    for (int i = 0; i < 3; ++i) {
        wc = std::min(wc, timeCommand({"wc", "-l", singleName.constData()}, &wcPeak));
        viewPeak = inChild([&](std::array<double, 4> &out) { out = openInView(single); }, r);
        firstScreen = std::min(firstScreen, r[1]);
        counted = std::min(counted, r[2]);
        lineCount = r[3];
        const IndexMemory m = indexAlone(single);
        indexed = std::min(indexed, m.seconds);
        indexGrowth = m.growthKb;
        indexNeed = m.needKb;
    }
    std::printf("200 MB file, %.0f lines: first screen %.3f s (target <= 0.2), line count shown %.3f s "
                "(index alone %.3f s), wc -l %.3f s, ratio %.2f (target <= 2)\n", lineCount, firstScreen, counted,
                indexed, wc, counted / wc);
    std::printf("peak memory: view %ld KB (target < 65536), wc -l %ld KB; index %.0f KB resident for %.0f KB of line "
                "starts\n", viewPeak, wcPeak, indexGrowth, indexNeed);

    // 1 MB of short lines, then 100 MB of long ones: what the window waits for and what the index
    // keeps resident.
    const QString mixed = folder + "-einzeln/kurz-lang.log";
    const qint64 mixedBytes = 101LL * 1000 * 1000;
    if (QFileInfo(mixed).size() < mixedBytes) {
        std::printf("generating %s (101 MB)\n", qPrintable(mixed));
        generateShortThenLong(mixed, mixedBytes);
    }
    double mixedOpen = 1e9, mixedScreen = 1e9, mixedLines = 0;
    IndexMemory mixedIndex;
    for (int i = 0; i < 3; ++i) {
        inChild([&](std::array<double, 4> &out) { out = openInView(mixed); }, r);
        mixedOpen = std::min(mixedOpen, r[0]);
        mixedScreen = std::min(mixedScreen, r[1]);
        mixedLines = r[3];
        mixedIndex = indexAlone(mixed);
    }
    std::printf("short-then-long file, %.0f lines: open %.3f s, first screen %.3f s; index %.0f KB resident for "
                "%.0f KB of line starts (%.2fx, target <= 2)\n", mixedLines, mixedOpen, mixedScreen,
                mixedIndex.growthKb, mixedIndex.needKb, mixedIndex.growthKb / mixedIndex.needKb);

    // A hit on most lines into the result view, against grep writing the same hits to a file.
    double dense = 1e9, denseGrep = 1e9, hits = 0, gap = 0, resultBytes = 0;
    long densePeak = 0, grepPeak = 0;
    for (int i = 0; i < 3; ++i) {
        denseGrep = std::min(denseGrep, timeCommand({"grep", "-F", "-i", "satz", singleName.constData()}, &grepPeak));
        densePeak = inChild([&](std::array<double, 4> &out) {
            protokan::SearchRequest request;
            request.options.text = QStringLiteral("satz");
            request.options.previousLine = false;
            request.options.followingLines = 0;
            request.folderMode = false;
            request.file = single;
            const WindowSearch w = searchInWindow(request, true);
            out[0] = w.seconds;
            out[1] = double(w.lines - 8); // less the head and closing lines
            out[2] = double(w.longestGapMs);
            out[3] = w.resultBytes;
        }, r);
        dense = std::min(dense, r[0]);
        hits = r[1];
        gap = std::max(gap, r[2]);
        resultBytes = r[3];
    }
    std::printf("search for \"satz\" (no context), %.0f hits into the view: %.3f s, grep -F -i to a file %.3f s, "
                "ratio %.2f (target <= 3); longest time the window did not answer %.0f ms (target < 100)\n",
                hits, dense, denseGrep, dense / denseGrep, gap);
    std::printf("peak memory: search %ld KB for %.0f KB of result text (%.2fx, target <= 2), grep %ld KB\n",
                densePeak, resultBytes / 1024, densePeak / (resultBytes / 1024), grepPeak);
    return 0;
}
