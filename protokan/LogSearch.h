#pragma once
// The text search through log files: line by line, only the letters A to Z folded, with the line
// before each hit and up to 100 following lines. Each file is read once. Writes its result lines
// to a sink's line store as they are found.

#include "platform/sys/lines.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace protokan {

// Holds the result lines; told the path of each file searched and, now and then while a file is
// read, that the search goes on. Either call may end the search by throwing SearchCancelled; the
// lines written so far stay.
class SearchSink
{
public:
    explicit SearchSink(std::shared_ptr<platform::sys::LineStore> lines = std::make_shared<platform::sys::LineStore>());
    virtual ~SearchSink() = default;
    platform::sys::LineStore &lines() const { return *m_lines; }
    std::shared_ptr<platform::sys::LineStore> store() const { return m_lines; }
    virtual void searching(const QString &path) { (void)path; }
    virtual void progress() {}

private:
    std::shared_ptr<platform::sys::LineStore> m_lines;
};

struct SearchCancelled
{
};

struct SearchOptions
{
    QString text;              // the text looked for; empty finds nothing
    bool previousLine = true;  // show the line before each hit
    int followingLines = 1;    // lines after each hit, 0..100
};

class LogSearch
{
public:
    explicit LogSearch(const SearchOptions &options);

    // Searches one file and appends its block of results; 0 and nothing appended when no
    // regular file exists at the path. EInOutError when the file cannot be opened or read.
    int SearchFile(const QString &path, SearchSink &sink) const;
    // Every regular file of the folder (hidden ones too, no sub-folders), in name order;
    // paths are formed as folder + "/" + name. Returns the total of hit lines.
    int SearchFolder(const QString &folder, SearchSink &sink) const;
    // The whole search: the folder, or the one file (none when empty), then the closing lines.
    int Run(bool folderMode, const QString &folder, const QString &file, SearchSink &sink) const;

    // The closing lines of a search: an empty line and "%d Zeilen gefunden.".
    static void writeTotal(int total, SearchSink &sink);

private:
    // The closing lines of a file's block.
    static void closeBlock(int hits, platform::sys::LineStore &out);

    SearchOptions m_options;
    QByteArray m_needleUtf8;                  // folded needle in UTF-8
    std::optional<QByteArray> m_needleCp1252; // folded needle in Windows-1252, if it has one
    mutable std::vector<char> m_raw;          // read buffer, reused from file to file
};

} // namespace protokan
