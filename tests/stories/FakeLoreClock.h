/*
 * Keeps a time that moves only through advance() and a list of waits filed by after(). The caller
 * owns each wait through the returned handle, and the list holds only a weak reference, so letting
 * the handle go cancels the work. Equal due times run in the order they were filed.
 */
#pragma once

#include "stories/CalendarLoreClock.h"

#include <algorithm>
#include <vector>

namespace brisvane::testing {

// A clock that moves only when told; waits due by then run in time order.
class FakeLoreClock final : public CalendarLoreClock
{
public:
    double now() const override { return m_now; }
    Wait after(double seconds, std::function<void()> work) override
    {
        auto handle = std::make_shared<int>(0);
        m_waits.push_back({m_now + seconds, m_order++, handle, std::move(work)});
        return handle;
    }

    void advance(double seconds)
    {
        const double end = m_now + seconds;
        for (;;) {
            // Repeated each round, since the work just run may have dropped another wait's handle.
            std::erase_if(m_waits, [](const Entry &e) { return e.handle.expired(); });
            auto due = std::min_element(m_waits.begin(), m_waits.end(), [](const Entry &a, const Entry &b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (due == m_waits.end() || due->at > end)
                break;
            m_now = due->at;
            // Taken out and erased before it runs: the work may call after(), and growing the
            // vector would invalidate due.
            auto work = std::move(due->work);
            m_waits.erase(due);
            work();
        }
        m_now = end;
    }
    int pendingWaits()
    {
        std::erase_if(m_waits, [](const Entry &e) { return e.handle.expired(); });
        return int(m_waits.size());
    }

private:
    struct Entry
    {
        double at;
        int order;
        std::weak_ptr<void> handle;
        std::function<void()> work;
    };
    double m_now = 0;
    int m_order = 0;
    std::vector<Entry> m_waits;
};

} // namespace brisvane::testing
