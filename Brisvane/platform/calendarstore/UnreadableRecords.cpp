#include "platform/calendarstore/UnreadableRecords.h"

namespace brisvane {

void UnreadableRecords::noteUnreadable(const QString &id)
{
    const std::lock_guard lock(m_mutex);
    if (m_ids.contains(id))
        return;
    m_ids.insert(id);
    m_count.store(static_cast<int>(m_ids.size()), std::memory_order_relaxed);
    // Under the lock, so a store that stops the calls is never called afterwards.
    if (m_onChange)
        m_onChange();
}

void UnreadableRecords::noteReadable(const QString &id)
{
    if (count() == 0)
        return;
    const std::lock_guard lock(m_mutex);
    if (!m_ids.remove(id))
        return;
    m_count.store(static_cast<int>(m_ids.size()), std::memory_order_relaxed);
    if (m_onChange)
        m_onChange();
}

void UnreadableRecords::setOnChange(std::function<void()> onChange)
{
    const std::lock_guard lock(m_mutex);
    m_onChange = std::move(onChange);
}

} // namespace brisvane
