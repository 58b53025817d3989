#pragma once

#include "platform/calendarstore/CalendarStoreConnection.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <type_traits>

namespace brisvane {

// A second connection to the store that lives on a thread of its own; jobs run one at a
// time there and their results come back as futures.
class CalendarStoreReader
{
public:
    using ConnectionFactory = std::function<std::unique_ptr<CalendarStoreConnection>()>;

    explicit CalendarStoreReader(ConnectionFactory factory);
    ~CalendarStoreReader();
    CalendarStoreReader(const CalendarStoreReader &) = delete;
    CalendarStoreReader &operator=(const CalendarStoreReader &) = delete;

    template <typename Job>
    auto run(Job job) -> QFuture<std::invoke_result_t<Job &, const CalendarStoreConnection &>>
    {
        using T = std::invoke_result_t<Job &, const CalendarStoreConnection &>;
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        m_pool.start([this, promise, job = std::move(job)]() mutable {
            promise->addResult(job(connection()));
            promise->finish();
        });
        return future;
    }

private:
    const CalendarStoreConnection &connection();

    ConnectionFactory m_factory;
    std::unique_ptr<CalendarStoreConnection> m_connection; // touched only on the pool's thread
    QThreadPool m_pool;
};

} // namespace brisvane
