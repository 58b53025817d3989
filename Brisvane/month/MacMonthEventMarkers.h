#pragma once

#include "calendars/MacCalendarEvent.h"
#include "core/BrisvaneProjection.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace brisvane {

// One chip of a day cell; `id` is unique within the cell.
struct MacMonthEventMarker
{
    QString id;
    QString title;
    QColor color;
    bool isProminent = false; // drawn on a tinted background
    bool isCanonical = false; // stands for one of the projection's own events
    bool operator==(const MacMonthEventMarker &) const = default;
};

// A chip placed in a lane of a cell (0 = top lane).
struct MacMonthDedicatedLane
{
    int lane = 0;
    MacMonthEventMarker marker;
    const QString &id() const { return marker.id; }
    bool operator==(const MacMonthDedicatedLane &) const = default;
};

// Identifiers of the user's calendars that are read-only subscriptions to the maker's feed
// of the projection (see makerFeed::isMakerFeedCalendar).
using MacMakerFeedCalendars = QSet<QString>;

// A day with a feast and a new or full moon.
bool macIsMoonFeastDay(const QList<BrisvaneEvent> &events);

// The projection events of a day shown as chips: all of them on a moon feast day, else all
// but the lunar ones (moons show through the band and disc instead).
QList<BrisvaneEvent> macMonthCanonicalEntries(const QList<BrisvaneEvent> &events);

// The projection event that a calendar event copies: only events of a maker-feed calendar
// can be copies, matched by title, feast title, runic title, moon emoji or a feast's tag.
std::optional<BrisvaneEvent> macCanonicalStoryEvent(const MacCalendarEvent &event, const QList<BrisvaneEvent> &among,
                                                    const MacMakerFeedCalendars &makerFeeds);
bool macIsCanonicalCalendarEntry(const MacCalendarEvent &event, const QList<BrisvaneEvent> &among,
                                 const MacMakerFeedCalendars &makerFeeds);

} // namespace brisvane
