/*
 * Decides which projection events of a day become chips, and whether the day counts as a moon
 * feast.
 */
#include "month/MonthEventMarkers.h"

namespace brisvane {

namespace {

const QString kLunar = QStringLiteral("lunar");
const QString kHolyDay = QStringLiteral("holy_day");
} // namespace

bool hasMoonFeast(const QList<BrisvaneEvent> &events)
{
    // The feast and the moon may come from different events in either order, so each is tracked
    // separately; an empty list gives false.
    bool feast = false;
    bool moon = false;
    for (const BrisvaneEvent &e : events) {
        feast = feast || e.type == kHolyDay;
        moon = moon || (e.type == kLunar && (e.isNewMoon() || e.isFullMoon()));
    }
    return feast && moon;
}

QList<BrisvaneEvent> monthCanonicalEntries(const QList<BrisvaneEvent> &events)
{
    if (hasMoonFeast(events))
        return events;
    QList<BrisvaneEvent> entries;
    for (const BrisvaneEvent &e : events)
        if (e.type != kLunar)
            entries.append(e);
    return entries;
}

} // namespace brisvane
