#pragma once

#include <QCoro/QCoroTask>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace brisvane {

// Tasks a view starts and does not await (a button's access request); each stays here
// until it ends or its owner goes away.
class ViewTasks
{
public:
    void start(std::function<QCoro::Task<>()> work)
    {
        std::erase_if(m_tasks, [](const auto &task) { return task->isReady(); });
        auto task = std::make_shared<QCoro::Task<>>(run(std::move(work)));
        if (!task->isReady())
            m_tasks.push_back(std::move(task));
    }

private:
    // Keeps the callable (a capturing lambda coroutine) alive as long as its task.
    static QCoro::Task<> run(std::function<QCoro::Task<>()> work) { co_await work(); }

    std::vector<std::shared_ptr<QCoro::Task<>>> m_tasks;
};

} // namespace brisvane
