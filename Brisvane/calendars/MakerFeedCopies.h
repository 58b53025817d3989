#pragma once

#include "calendars/CalendarEvent.h"
#include "core/BrisvaneProjection.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace brisvane {

// Identifiers of the user's calendars that are read-only subscriptions to the maker's feed
// of the projection (see makerFeed::isMakerFeedCalendar).
using MakerFeedCalendars = QSet<QString>;

// The projection event that a calendar event copies: only events of a maker-feed calendar
// can be copies, matched by title, feast title, runic title, moon emoji or a feast's tag.
std::optional<BrisvaneEvent> canonicalStoryEvent(const CalendarEvent &event, const QList<BrisvaneEvent> &among,
                                                 const MakerFeedCalendars &makerFeeds);
bool isCanonicalCalendarEntry(const CalendarEvent &event, const QList<BrisvaneEvent> &among,
                              const MakerFeedCalendars &makerFeeds);

} // namespace brisvane
