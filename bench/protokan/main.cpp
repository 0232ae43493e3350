// Benchmark of the log search: a 200 MB folder of logs, one needle hitting 1 line in 10,000,
// searched with the previous line and 3 following lines, side by side with
// LC_ALL=C grep -F -i -B1 -A3 -r. Also the peak memory of searching small and large files.
//
// usage: bench_protokan [folder]   (default: <temp>/protokan-bench, generated when missing)

#include "protokan/LogSearch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

struct CountingSink : protokan::SearchSink
{
    qint64 lines = 0;
    void addLine(const QString &) override { ++lines; }
    void searching(const QString &) override {}
};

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

double timeSearch(const QString &folder, qint64 &lines)
{
    const protokan::LogSearch search(options());
    CountingSink sink;
    const auto start = std::chrono::steady_clock::now();
    search.SearchFolder(folder, sink);
    const double t = seconds(start);
    lines = sink.lines;
    return t;
}

double timeGrep(const QString &folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Not /dev/null: grep stops at the first match when its output goes there.
        const QByteArray out = QFile::encodeName(QDir::tempPath() + "/protokan-bench-grep.txt");
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::setenv("LC_ALL", "C", 1);
        const QByteArray dir = QFile::encodeName(folder);
        ::execlp("grep", "grep", "-F", "-i", "-B1", "-A3", "-r", Needle, dir.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double t = seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "grep failed\n");
        std::exit(1);
    }
    return t;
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

    qint64 lines = 0;
    timeSearch(folder, lines); // warm the page cache
    timeGrep(folder);
    double ours = 1e9, grep = 1e9;
    for (int i = 0; i < 3; ++i) {
        ours = std::min(ours, timeSearch(folder, lines));
        grep = std::min(grep, timeGrep(folder));
    }
    std::printf("folder %s: 200 MB in 4 files, 1 hit in 10000 lines\n", qPrintable(folder));
    std::printf("search class (previous line, 3 following): %.3f s, %lld result lines\n", ours,
                static_cast<long long>(lines));
    std::printf("LC_ALL=C grep -F -i -B1 -A3 -r:            %.3f s\n", grep);
    std::printf("ratio search/grep: %.2f (target <= 2)\n", ours / grep);

    const long small = peakMemoryKb(folder + "/dienst_klein.log", false);
    const long large = peakMemoryKb(folder + "/dienst_gross.log", false);
    const long all = peakMemoryKb(folder, true);
    std::printf("peak memory: 10 MB file %ld KB, 100 MB file %ld KB, whole folder %ld KB\n", small, large, all);
    return 0;
}
