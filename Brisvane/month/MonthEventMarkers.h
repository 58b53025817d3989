#pragma once

#include "calendars/MakerFeedCopies.h"
#include "core/BrisvaneProjection.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// One chip of a day cell; `id` is unique within the cell.
struct MonthEventMarker
{
    QString id;
    QString title;
    QColor color;
    bool isProminent = false; // drawn on a tinted background
    bool isCanonical = false; // stands for one of the projection's own events
    bool operator==(const MonthEventMarker &) const = default;
};

// A chip placed in a lane of a cell (0 = top lane).
struct MonthDedicatedLane
{
    int lane = 0;
    MonthEventMarker marker;
    const QString &id() const { return marker.id; }
    bool operator==(const MonthDedicatedLane &) const = default;
};

// A day with a feast and a new or full moon.
bool hasMoonFeast(const QList<BrisvaneEvent> &events);

// The projection events of a day shown as chips: all of them on a moon feast day, else all
// but the lunar ones (moons show through the band and disc instead).
QList<BrisvaneEvent> monthCanonicalEntries(const QList<BrisvaneEvent> &events);

} // namespace brisvane
