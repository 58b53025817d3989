#pragma once

// A schedule clock the test moves by hand: callbacks run only inside advance(), in the order
// of their due time (then of scheduling).

#include "schedule/ScheduleClock.h"

#include <map>
#include <tuple>

namespace brisvane::testing {

class ManualScheduleClock final : public ScheduleClock
{
public:
    Milliseconds now() const override { return m_now; }

    Token after(Milliseconds delay, std::function<void()> fire) override
    {
        const Token token = m_next++;
        m_pending.emplace(std::make_tuple(m_now + delay, token), std::move(fire));
        return token;
    }

    void cancel(Token token) override
    {
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (std::get<1>(it->first) == token) {
                m_pending.erase(it);
                return;
            }
    }

    // Moves time on, running what falls due on the way (also what those callbacks schedule).
    void advance(Milliseconds by)
    {
        const Milliseconds until = m_now + by;
        while (!m_pending.empty() && std::get<0>(m_pending.begin()->first) <= until) {
            auto first = m_pending.begin();
            m_now = std::max(m_now, std::get<0>(first->first));
            auto fire = std::move(first->second);
            m_pending.erase(first);
            fire();
        }
        m_now = until;
    }
    void advance(int ms) { advance(Milliseconds(ms)); }
    // Runs what is due now: the next turn of the event loop.
    void runDue() { advance(Milliseconds(0)); }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    Milliseconds m_now{1000};
    Token m_next = 1;
    std::map<std::tuple<Milliseconds, Token>, std::function<void()>> m_pending;
};

} // namespace brisvane::testing
