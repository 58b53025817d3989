/*
 * Runs blocking gazetteer lookups on a pool of one thread and hands their answers to coroutines.
 * Each lookup takes the next number of its own counter, queues a job and awaits the job's future.
 * The number is compared before the job reads and again after the wait, and a mismatch gives a
 * cancellation. The reader is opened, used and destroyed on the pool thread, because a Qt SQL
 * connection may only be used by the thread that made it.
 */
#include "platform/placesearch/GazetteerPlaceSearch.h"

#include "platform/placesearch/GazetteerReader.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <type_traits>

namespace brisvane {
namespace {

using Suggestions = PlaceSearch::Suggestions;
using Completion = Result<Suggestions, PlaceSearchFailure>;
using Resolution = Result<PlaceLocation, PlaceSearchFailure>;

// The promise is held by a shared_ptr because the pool stores the callable in a copyable
// std::function, while QPromise can only be moved.
template <typename Job>
auto runOn(QThreadPool &pool, Job job) -> QFuture<std::invoke_result_t<Job &>>
{
    using T = std::invoke_result_t<Job &>;
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool.start([promise, job = std::move(job)]() mutable {
        promise->addResult(job());
        promise->finish();
    });
    return future;
}

// Wraps the reader's plain error code in the failure type that the interface answers with; a found
// value is moved through unchanged.
template <typename T, typename E>
Result<T, PlaceSearchFailure> asAnswer(Result<T, E> found)
{
    if (!found.ok())
        return Result<T, PlaceSearchFailure>::failure({found.error()});
    return std::move(found).value();
}

} // namespace

GazetteerPlaceSearch::GazetteerPlaceSearch(QString path)
    : m_path(std::move(path))
{
    // One thread that never expires, so the connection stays on the thread that opened it.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

GazetteerPlaceSearch::~GazetteerPlaceSearch()
{
    cancel(); // what is queued is skipped
    // Queued jobs capture this, so the pool has to drain before the members go. The reset stands
    // behind them in the queue and so runs last, on the thread that opened the connection.
    m_pool.start([this] { m_reader.reset(); });
    m_pool.waitForDone();
}

// Sets error only when it returns null.
GazetteerReader *GazetteerPlaceSearch::reader(PlaceSearchError &error)
{
    if (!m_reader) {
        auto opened = GazetteerReader::open(m_path);
        if (!opened.ok()) {
            error = opened.error();
            return nullptr;
        }
        m_reader = std::move(opened).value();
    }
    return m_reader.get();
}

QCoro::Task<Completion> GazetteerPlaceSearch::complete(QString fragment)
{
    // Runs up to its first wait within the call, so call order decides which answer wins.
    const std::shared_ptr<Generations> generations = m_generations;
    // Counted before the empty check, so clearing the field also supersedes the lookup before it.
    const quint64 call = ++generations->completion;
    if (fragment.trimmed().isEmpty())
        co_return Suggestions{};
    // The job and its future are named: GCC 12 destroys temporaries of a co_await operand twice.
    auto job = [this, generations, call, fragment = std::move(fragment)]() -> Completion {
        // If calls 1 and 2 are both queued, job 1 finds the counter at 2 and skips its read. A job
        // already reading is not interrupted; its answer is dropped after the wait instead.
        if (generations->completion != call)
            return Completion::failure(PlaceSearchFailure::cancellation());
        PlaceSearchError error{};
        GazetteerReader *r = reader(error);
        if (!r)
            return Completion::failure({error});
        return asAnswer(r->suggestions(fragment));
    };
    const QFuture<Completion> lookup = runOn(m_pool, std::move(job));
    Completion answer = co_await lookup;
    // Only the shared counters from here on: this object may be gone.
    if (generations->completion != call)
        co_return Completion::failure(PlaceSearchFailure::cancellation());
    co_return answer;
}

// Takes the same path as complete but has its own counter, so further typing does not cancel a
// resolution under way, nor the other way round.
QCoro::Task<Resolution> GazetteerPlaceSearch::resolve(QString id)
{
    const std::shared_ptr<Generations> generations = m_generations;
    const quint64 call = ++generations->resolution;
    auto job = [this, generations, call, id = std::move(id)]() -> Resolution {
        if (generations->resolution != call)
            return Resolution::failure(PlaceSearchFailure::cancellation());
        PlaceSearchError error{};
        GazetteerReader *r = reader(error);
        if (!r)
            return Resolution::failure({error});
        return asAnswer(r->place(id));
    };
    const QFuture<Resolution> lookup = runOn(m_pool, std::move(job));
    Resolution answer = co_await lookup;
    if (generations->resolution != call)
        co_return Resolution::failure(PlaceSearchFailure::cancellation());
    co_return answer;
}

// Advancing a counter puts the number of every earlier call out of date, without touching the
// queue or waiting for the thread.
void GazetteerPlaceSearch::cancel()
{
    ++m_generations->completion;
    ++m_generations->resolution;
}

} // namespace brisvane
