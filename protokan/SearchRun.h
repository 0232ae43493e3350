#pragma once
// A log search on a thread of its own, writing into a line store that a view reads meanwhile.

#include "LogSearch.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace protokan {

struct SearchRequest
{
    SearchOptions options;
    bool folderMode = true;
    QString folder; // searched in folder mode
    QString file;   // searched otherwise; none when empty
};

class SearchRun : public QObject
{
    Q_OBJECT
public:
    // Marks the store as being written; start() begins the search.
    explicit SearchRun(std::shared_ptr<platform::sys::LineStore> store, QObject *parent = nullptr);
    // Cancels the search and waits for its thread.
    ~SearchRun() override;
    SearchRun(const SearchRun &) = delete;
    SearchRun &operator=(const SearchRun &) = delete;

    void start(const SearchRequest &request);
    // Asks the search to stop where it stands: the lines so far stay, no closing lines follow.
    void cancel() { m_cancel = true; }
    // Blocks until the search thread has ended.
    void wait();

    // After wait(): the total of hit lines, whether it was cancelled, and the failure that ended it.
    int total() const { return m_total; }
    bool cancelled() const { return m_cancelled; }
    std::exception_ptr error() const { return m_error; }

signals:
    // Emitted on the search thread; connections on the object's thread receive them queued.
    void searching(const QString &path);
    // The search is over and the store complete.
    void finished();

private:
    void run(const SearchRequest &request);

    std::shared_ptr<platform::sys::LineStore> m_store;
    std::atomic<bool> m_cancel{false};
    int m_total = 0;
    bool m_cancelled = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace protokan
