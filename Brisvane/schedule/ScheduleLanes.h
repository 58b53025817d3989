#pragma once

#include "core/CivilCalendar.h"

#include <QList>
#include <QString>

// Lane packing of one day column: timed events become minute spans of the civil day, and
// events that overlap share the column side by side.
namespace brisvane::ScheduleLayout {

struct Entry
{
    QString id; // the occurrence key; also the last sort key
    Instant start;
    Instant end;
};

struct Placement
{
    QString id;
    double startMinute = 0; // wall-clock minutes of the civil day
    double endMinute = 0; // at least startMinute + 1; may pass 1440 by the one-minute floor
    int lane = 0;
    int laneCount = 1; // shared by the whole cluster

    bool operator==(const Placement &) const = default;
};

// The entries that overlap the civil day of `projectionDay`, clipped to it and packed into
// lanes, sorted by (start, end, id). Events that only touch are in different clusters, and
// a lane whose event ends when the next begins is reused.
QList<Placement> placements(const QList<Entry> &entries, Instant projectionDay, const CivilCalendar &calendar);

} // namespace brisvane::ScheduleLayout
