#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace brisvane {

class BrisvaneProjection;

// Lookup tables of one projection, so a lunation or a milestone is found without walking
// the whole document. Built once per document (the document never changes).
struct ProjectionIndex
{
    explicit ProjectionIndex(const BrisvaneProjection &projection);

    struct DatedEvent
    {
        qint64 day; // UTC day number of the event's start
        int eventIndex; // position in the projection's events
    };

    // Lunar events whose title begins with the new-moon emoji, by start day (stable).
    std::vector<DatedEvent> newMoons;
    // Lunar full and new moons (milestones), by start day (stable).
    std::vector<DatedEvent> milestones;
    // The first valid moon day of each date text.
    QHash<QString, int> firstValidMoonDay;
    // Events grouped by their whole start text, in document order.
    QHash<QString, QList<int>> eventsByStart;
};

} // namespace brisvane
