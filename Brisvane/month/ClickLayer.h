#pragma once

#include <functional>
#include <optional>

namespace brisvane {

// Tells a single click on a day cell from a double click. A single click waits one
// double-click interval before it runs, so that a second click can cancel it; a double
// click runs at once, and only once however many clicks follow in the same sequence.
//
// The view reports every release of the button with the platform's click count, and calls
// `advance()` when `pendingDeadline()` has come (a single-shot timer).
class ClickLayer
{
public:
    using Action = std::function<void()>;
    struct Clock
    {
        std::function<double()> now; // seconds, steadily increasing
        std::function<double()> doubleClickInterval; // seconds, read at each release
    };

    explicit ClickLayer(Clock clock);

    // The actions of the latest rendering; a waiting single click runs the newer one.
    void setActions(Action onSingleClick, Action onDoubleClick);

    void release(int clickCount);
    // Runs the waiting single click once its time has come.
    void advance();
    std::optional<double> pendingDeadline() const { return m_pendingSingle; }

private:
    Clock m_clock;
    Action m_onSingleClick = [] {};
    Action m_onDoubleClick = [] {};
    std::optional<double> m_pendingSingle;
    bool m_doubleClickRan = false;
};

} // namespace brisvane
