/*
 * Finds the new or full moon band a day belongs to, looking at the day itself, then the next day,
 * then the previous one, and looks up a day's moon sample in a projection. The first match wins,
 * so an exact band comes before a neighbour's.
 */
#include "month/MoonBand.h"

#include "core/DayKeys.h"

namespace brisvane {

namespace {

std::optional<MoonBandKind> moonBandKind(const QString &dayKey, const BrisvaneCycle *within,
                                         const CanonicalEventsOf &canonicalEvents)
{
    // Day keys order like the dates they name.
    if (within && (dayKey < within->startDate || dayKey > within->nextNewMoonDate))
        return std::nullopt;
    // Only noted, not returned, so that a full moon later in the list still wins.
    bool newMoon = false;
    for (const BrisvaneEvent &e : canonicalEvents(dayKey)) {
        if (e.type != QLatin1String("lunar"))
            continue;
        if (e.isFullMoon())
            return MoonBandKind::fullMoon;
        newMoon = newMoon || e.isNewMoon();
    }
    return newMoon ? std::optional(MoonBandKind::newMoon) : std::nullopt;
}

} // namespace

std::optional<BrisvaneMoonDay> moonSample(const std::optional<BrisvaneProjection> &projection, const QString &dayKey)
{
    if (!projection)
        return std::nullopt;
    for (const BrisvaneMoonDay &day : projection->moonDays())
        if (day.date == dayKey)
            return day;
    return std::nullopt;
}

std::optional<MoonBand> moonBand(const QString &dayKey, const BrisvaneCycle *within, const CanonicalEventsOf &canonicalEvents)
{
    if (const auto kind = moonBandKind(dayKey, within, canonicalEvents))
        return MoonBand{*kind, MoonBandPosition::exact};
    // Only the neighbours need a day number.
    const auto day = parseDayNumber(dayKey);
    if (!day)
        return std::nullopt;
    // The cycle's bounds are tested on the neighbour's key, so the day before the cycle starts can
    // still get a band from the start day.
    if (const auto kind = moonBandKind(brisvane::dayKey(*day + 1), within, canonicalEvents))
        return MoonBand{*kind, MoonBandPosition::before};
    if (const auto kind = moonBandKind(brisvane::dayKey(*day - 1), within, canonicalEvents))
        return MoonBand{*kind, MoonBandPosition::after};
    return std::nullopt;
}

} // namespace brisvane
