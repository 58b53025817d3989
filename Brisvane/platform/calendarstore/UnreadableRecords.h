#pragma once

#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace brisvane {

// The stored events whose body could not be read, as every connection to one store file
// meets them (the store's own and its readers' on their threads), so the store can say how
// many it leaves out. An event counts once, until it is read, saved again or removed.
class UnreadableRecords
{
public:
    void noteUnreadable(const QString &id);
    void noteReadable(const QString &id);
    int count() const { return m_count.load(std::memory_order_relaxed); }

    // Called when the count changes, on the thread that changed it; none stops the calls.
    void setOnChange(std::function<void()> onChange);

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_ids;
    std::atomic<int> m_count{0};
    std::function<void()> m_onChange;
};

} // namespace brisvane
