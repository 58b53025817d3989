/*
 * Walks a projection's events once and its moon days once, and files their list positions, not
 * copies, into lookup tables. The positions are meaningful only for the projection given to the
 * constructor. The two dated lists are filled in document order and sorted by day after the walk.
 */
#include "core/ProjectionIndex.h"

#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"

#include <algorithm>

namespace brisvane {

namespace {
const QString kNewMoon = QStringLiteral("🌑");
}

ProjectionIndex::ProjectionIndex(const BrisvaneProjection &projection)
{
    const QList<BrisvaneEvent> &events = projection.events();
    eventsByStart.reserve(events.size());
    for (int i = 0; i < events.size(); ++i) {
        const BrisvaneEvent &event = events.at(i);
        // Comes before the filters below, so events that are not lunar or whose start cannot be
        // parsed are still found by their start text.
        eventsByStart[event.start].append(i);
        if (event.type != QLatin1String("lunar"))
            continue;
        const bool full = event.isFullMoon();
        const bool opensLunation = event.title.startsWith(kNewMoon);
        // The emoji alone does not admit an event, so newMoons is a subset of milestones.
        if (!full && !event.isNewMoon())
            continue;
        const auto day = parseDayNumber(event.start);
        if (!day)
            continue;
        milestones.push_back({*day, i});
        if (opensLunation)
            newMoons.push_back({*day, i});
    }
    const auto byDay = [](const DatedEvent &a, const DatedEvent &b) { return a.day < b.day; };
    std::stable_sort(newMoons.begin(), newMoons.end(), byDay);
    std::stable_sort(milestones.begin(), milestones.end(), byDay);

    const QList<BrisvaneMoonDay> &moonDays = projection.moonDays();
    firstValidMoonDay.reserve(moonDays.size());
    for (int i = 0; i < moonDays.size(); ++i) {
        const BrisvaneMoonDay &moonDay = moonDays.at(i);
        // The contains() test keeps the first entry for a date, since insert() would replace it
        // with a later one.
        if (moonDay.isValid() && !firstValidMoonDay.contains(moonDay.date))
            firstValidMoonDay.insert(moonDay.date, i);
    }
}

} // namespace brisvane
