#include "month/ClickLayer.h"

namespace brisvane {

ClickLayer::ClickLayer(Clock clock)
    : m_clock(std::move(clock))
{
}

void ClickLayer::setActions(Action onSingleClick, Action onDoubleClick)
{
    m_onSingleClick = onSingleClick ? std::move(onSingleClick) : [] {};
    m_onDoubleClick = onDoubleClick ? std::move(onDoubleClick) : [] {};
}

void ClickLayer::release(int clickCount)
{
    // A single click whose time has passed has run, even if the timer is late.
    advance();
    if (clickCount < 2) {
        // A new sequence: a later release replaces the waiting single click.
        m_doubleClickRan = false;
        m_pendingSingle = m_clock.now() + m_clock.doubleClickInterval();
        return;
    }
    m_pendingSingle.reset();
    // A third click of the same sequence is not another double click.
    if (m_doubleClickRan)
        return;
    m_doubleClickRan = true;
    m_onDoubleClick();
}

void ClickLayer::advance()
{
    if (!m_pendingSingle || m_clock.now() < *m_pendingSingle)
        return;
    m_pendingSingle.reset();
    m_onSingleClick();
}

} // namespace brisvane
