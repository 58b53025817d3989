#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <optional>

namespace brisvane::testing {

// Runs a task to completion in a nested event loop and returns its value (which need not
// be default-constructible).
template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> out;
    QEventLoop loop;
    auto wait = [&]() -> QCoro::Task<> {
        out.emplace(co_await task);
        loop.quit();
    };
    auto running = wait();
    if (!out)
        loop.exec();
    return std::move(*out);
}

inline void runTask(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto wait = [&]() -> QCoro::Task<> {
        co_await task;
        done = true;
        loop.quit();
    };
    auto running = wait();
    if (!done)
        loop.exec();
}

} // namespace brisvane::testing
