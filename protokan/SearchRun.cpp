/*
 * Runs a LogSearch on a worker thread that writes into a shared line store. RunSink turns every
 * file notice and progress call into a check of the cancel flag, throwing SearchCancelled to
 * unwind the search. The thread records the total, the cancellation or the error, then marks the
 * store complete and emits finished. The destructor cancels, joins and marks the store complete,
 * including when start never ran.
 */
#include "SearchRun.h"

#include <functional>
#include <utility>

namespace protokan {

namespace {

// Passes the searched paths on and ends the search once it is cancelled.
class RunSink : public SearchSink
{
public:
    RunSink(std::shared_ptr<platform::sys::LineStore> store, const std::atomic<bool> &cancel,
            std::function<void(const QString &)> searching)
        : SearchSink(std::move(store)), m_cancel(cancel), m_searching(std::move(searching))
    {
    }
    void searching(const QString &path) override
    {
        // The cancel check comes first, so a cancelled search reports no further path.
        progress();
        m_searching(path);
    }
    void progress() override
    {
        if (m_cancel.load(std::memory_order_relaxed))
            throw SearchCancelled();
    }

private:
    const std::atomic<bool> &m_cancel;
    std::function<void(const QString &)> m_searching;
};

} // namespace

SearchRun::SearchRun(std::shared_ptr<platform::sys::LineStore> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
    m_store->setComplete(false);
}

void SearchRun::start(const SearchRequest &request)
{
    // The request is captured by value, so the caller's copy may go away at once.
    m_thread = std::thread([this, request] { run(request); });
}

SearchRun::~SearchRun()
{
    cancel();
    wait();
    m_store->setComplete(true);
}

void SearchRun::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void SearchRun::run(const SearchRequest &request)
{
    RunSink sink(m_store, m_cancel, [this](const QString &path) { emit searching(path); });
    try {
        const LogSearch search(request.options);
        m_total = search.Run(request.folderMode, request.folder, request.file, sink);
    } catch (const SearchCancelled &) {
        m_cancelled = true;
    } catch (...) {
        m_error = std::current_exception();
    }
    // Also reached after a cancel or an error, so readers of the store stop waiting for lines.
    m_store->setComplete(true);
    emit finished();
}

} // namespace protokan
