#include "platform/calendarstore/CalendarStoreConnection.h"

namespace brisvane {

bool CalendarStoreConnection::enumerateEventsTitled(Instant start, Instant end, const std::optional<QSet<QString>> &calendarIds,
                                                    const std::function<bool(QStringView title)> &titleMatches,
                                                    std::stop_token stop,
                                                    const std::function<void(const StoreEvent &)> &visit) const
{
    // Slow but right for a connection that cannot look at titles first.
    return enumerateEvents(start, end, calendarIds, stop, [&](const StoreEvent &event) {
        if (titleMatches(event.title.value_or(QString())))
            visit(event);
    });
}

} // namespace brisvane
