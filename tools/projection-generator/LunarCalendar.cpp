/*
 * Finds the new and full moons around a range of days, numbers the lunations from the December
 * solstice, and derives events and daily moon values from them. lunarCalendar does the search and
 * must run first: the other two functions take its result and rely on its new moons being present,
 * in order and numbered 1 to 13. It throws when it cannot meet that, so they make no checks of
 * their own. Days come from instants rounded to the minute, so range limits and event dates agree.
 */
#include "LunarCalendar.h"

#include "UtcMinute.h"

#include "astro/DeltaT.h"
#include "astro/Moon.h"
#include "astro/MoonIllumination.h"
#include "astro/MoonPhases.h"
#include "astro/Seasons.h"

#include <algorithm>
#include <stdexcept>

namespace projection {

namespace {

QString numberText(int number) { return QString::number(number); }

// Needs a number in 1...13, since it indexes the name list with number - 1.
QStringList lunarTags(const LunarPhaseInstant &phase)
{
    const QString name = moonNames().at(phase.number - 1);
    return {QStringLiteral("lunar"), numberText(phase.number), name, utcMinute(phase.jdUt).exactTimeTag()};
}

} // namespace

// The thirteenth name is used only in years that hold thirteen lunations.
const QStringList &moonNames()
{
    static const QStringList names = {
        QStringLiteral("Wolf Moon"),       QStringLiteral("Snow Moon"),     QStringLiteral("Worm Moon"),
        QStringLiteral("Pink Moon"),       QStringLiteral("Flower Moon"),   QStringLiteral("Strawberry Moon"),
        QStringLiteral("Buck Moon"),       QStringLiteral("Sturgeon Moon"), QStringLiteral("Corn Moon"),
        QStringLiteral("Hunter's Moon"),   QStringLiteral("Beaver Moon"),   QStringLiteral("Cold Moon"),
        QStringLiteral("Long Night Moon"),
    };
    return names;
}

LunarCalendar lunarCalendar(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    // Reach back past the December solstice that numbers the first lunation.
    const double searchFrom = astro::julianDay(from.year - 2, 12, 1.0);
    // A new moon after the last day comes within about 30 days, so 40 days past the end are enough
    // to find the closing one.
    const double searchTo = astro::julianDay(astro::addDays(to, 1)) + 40.0;
    const auto phases = astro::lunarPhasesBetween(searchFrom, searchTo);

    // Filled in year order, so it is ascending, as the binary search below needs. Example for
    // reaching back two years: a range from 1 January 2024 opens with the new moon of 12 December
    // 2023, which precedes that year's solstice and is therefore counted from the solstice of
    // December 2022, as moon 13.
    QList<double> solstices;
    for (int year = from.year - 2; year <= to.year + 1; ++year)
        solstices.append(astro::universalFromTerrestrial(astro::seasonJde(year, astro::Season::DecemberSolstice)));

    QList<LunarPhaseInstant> newMoons;
    QList<LunarPhaseInstant> fullMoons;
    for (const auto &phase : phases) {
        if (phase.phase == astro::LunarPhase::NewMoon) {
            newMoons.append({phase.jdUt, phase.jde, 0});
        } else if (!newMoons.isEmpty()) {
            fullMoons.append({phase.jdUt, phase.jde, 0});
        }
    }

    // Number each new moon by the new moons since the latest solstice before it.
    for (qsizetype i = 0; i < newMoons.size(); ++i) {
        const double instant = newMoons[i].jdUt;
        // Finds the first solstice strictly later than the new moon, so the entry before it is the
        // latest one at or before it. A new moon at the very instant of the solstice thus counts
        // as number 1.
        const auto after = std::upper_bound(solstices.begin(), solstices.end(), instant);
        if (after == solstices.begin())
            continue; // before the first solstice searched: outside the document
        const double solstice = *(after - 1);
        int count = 0;
        // Counts backwards and includes the new moon itself, so the count is at least 1.
        for (qsizetype j = i; j >= 0 && newMoons[j].jdUt >= solstice; --j)
            ++count;
        newMoons[i].number = count;
    }

    // Whole lunations around the range, by UTC day.
    const auto dayOf = [](double jdUt) { return utcMinute(jdUt).date; };
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < newMoons.size(); ++i) {
        // Overwritten by each match, which leaves the latest new moon on or before the first day.
        if (astro::daysBetween(dayOf(newMoons[i].jdUt), from) >= 0)
            first = i;
        // Set only once, which leaves the earliest new moon after the last day.
        if (last < 0 && astro::daysBetween(to, dayOf(newMoons[i].jdUt)) > 0)
            last = i;
    }
    if (first < 0 || last < 0)
        throw std::runtime_error("the lunar search window does not cover the range");

    LunarCalendar calendar;
    // Includes the closing new moon, which bounds the last lunation and still gets its own event.
    calendar.newMoons = newMoons.mid(first, last - first + 1);
    // Also catches a new moon left at number 0 by the skip above, before it could be used as a
    // name index.
    for (const auto &newMoon : calendar.newMoons)
        if (newMoon.number < 1 || newMoon.number > 13)
            throw std::runtime_error("a lunation number left 1...13");

    for (auto full : fullMoons) {
        if (full.jdUt <= calendar.newMoons.first().jdUt || full.jdUt >= calendar.newMoons.last().jdUt)
            continue;
        // A full moon belongs to the lunation of the new moon before it.
        for (qsizetype i = calendar.newMoons.size() - 1; i >= 0; --i) {
            if (calendar.newMoons[i].jdUt < full.jdUt) {
                full.number = calendar.newMoons[i].number;
                break;
            }
        }
        calendar.fullMoons.append(full);
    }
    return calendar;
}

QList<Event> lunarEvents(const LunarCalendar &calendar)
{
    QList<Event> events;
    for (const auto &newMoon : calendar.newMoons) {
        const UtcMinute at = utcMinute(newMoon.jdUt);
        const QString name = moonNames().at(newMoon.number - 1);
        Event e;
        e.id = QStringLiteral("lunar-new-") + at.dayKey();
        e.title = QStringLiteral("🌑 ") + name;
        e.start = at.dayKey();
        e.type = QStringLiteral("lunar");
        e.description = QStringLiteral("New moon at %1 UTC opens the %2, moon %3 of the year.")
                            .arg(at.clock(), name, QString::number(newMoon.number));
        e.tags = lunarTags(newMoon);
        e.runicTitle = transliterate(name);
        events.append(e);
    }
    for (const auto &full : calendar.fullMoons) {
        const UtcMinute at = utcMinute(full.jdUt);
        const QString name = moonNames().at(full.number - 1);
        // Apparent size goes with the inverse of distance: at 0.95 of the mean distance the ratio
        // is about 1.05. The position is taken at the terrestrial time jde, while the clock text
        // uses jdUt.
        const double size = astro::kMoonMeanDistanceKm / astro::moonPosition(full.jde).distanceKm;
        Event e;
        e.id = QStringLiteral("lunar-full-") + at.dayKey();
        e.title = QStringLiteral("🌕 Full ") + name;
        e.start = at.dayKey();
        e.type = QStringLiteral("lunar");
        e.description = QStringLiteral("Full moon at %1 UTC; the disc looks %2 times its mean size.")
                            .arg(at.clock(), QString::asprintf("%.2f", size));
        e.tags = lunarTags(full);
        e.moonSize = size;
        e.runicTitle = transliterate(name);
        events.append(e);
    }
    return events;
}

QList<MoonDay> moonDays(const LunarCalendar &calendar)
{
    QList<MoonDay> days;
    const astro::CalendarDate first = utcMinute(calendar.newMoons.first().jdUt).date;
    const astro::CalendarDate end = utcMinute(calendar.newMoons.last().jdUt).date;
    // The day of the closing new moon is left out, since it belongs to the next lunation.
    for (astro::CalendarDate day = first; astro::daysBetween(day, end) > 0; day = astro::addDays(day, 1)) {
        // Half a day added to the day number gives 12:00 UT, which is converted to terrestrial
        // time for the illumination.
        const double noon = astro::julianDay(day.year, day.month, day.day + 0.5);
        const auto moon = astro::moonIllumination(astro::terrestrialFromUniversal(noon));
        days.append({dayKey(day), moon.phaseFraction, moon.illuminatedFraction});
    }
    return days;
}

} // namespace projection
