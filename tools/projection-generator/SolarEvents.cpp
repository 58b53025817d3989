/*
 * Lists the equinoxes and solstices whose UTC day falls in a span. Each year of the span is solved
 * for its four seasons, and each instant is converted to universal time and rounded to the minute
 * before its date is tested. The name then supplies title, id and tag, while the rounded clock
 * time goes into both the description and the exact-time tag.
 */
#include "SolarEvents.h"

#include "UtcMinute.h"

#include "astro/DeltaT.h"

namespace projection {

namespace {

// Calendar order, which together with the rising year loop makes the events come out by date.
constexpr astro::Season kSeasons[] = {astro::Season::MarchEquinox, astro::Season::JuneSolstice, astro::Season::SeptemberEquinox,
                                      astro::Season::DecemberSolstice};

QString seasonDescription(astro::Season season, const QString &clock)
{
    switch (season) {
    case astro::Season::MarchEquinox:
        return QStringLiteral("The Sun crosses the celestial equator going north at %1 UTC.").arg(clock);
    case astro::Season::JuneSolstice:
        return QStringLiteral("The Sun stands farthest north at %1 UTC: the longest day in the north.").arg(clock);
    case astro::Season::SeptemberEquinox:
        return QStringLiteral("The Sun crosses the celestial equator going south at %1 UTC.").arg(clock);
    case astro::Season::DecemberSolstice:
        return QStringLiteral("The Sun stands farthest south at %1 UTC: the longest night in the north.").arg(clock);
    }
    // Reached only by a value outside the four seasons, which gets an empty text.
    return {};
}

} // namespace

double seasonInstant(int year, astro::Season season) { return astro::universalFromTerrestrial(astro::seasonJde(year, season)); }

QString seasonName(astro::Season season)
{
    switch (season) {
    case astro::Season::MarchEquinox: return QStringLiteral("Spring Equinox");
    case astro::Season::JuneSolstice: return QStringLiteral("Summer Solstice");
    case astro::Season::SeptemberEquinox: return QStringLiteral("Autumn Equinox");
    case astro::Season::DecemberSolstice: return QStringLiteral("Winter Solstice");
    }
    return {};
}

QList<Event> solarEvents(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    QList<Event> events;
    for (int year = from.year; year <= to.year; ++year) {
        for (const auto season : kSeasons) {
            // The range test must use the rounded date: an instant at 23:59:40 belongs to the next
            // day, and that is the day written.
            const UtcMinute at = utcMinute(seasonInstant(year, season));
            if (astro::daysBetween(from, at.date) < 0 || astro::daysBetween(at.date, to) < 0)
                continue;
            const QString name = seasonName(season);
            Event e;
            // The id is built from the display name, as in "solar-2026-spring-equinox", so
            // rewording a name also changes the ids.
            e.id = QStringLiteral("solar-%1-").arg(year) + name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
            e.title = name;
            e.start = at.dayKey();
            e.type = QStringLiteral("solar");
            e.description = seasonDescription(season, at.clock());
            e.tags = {QStringLiteral("solar"), name, at.exactTimeTag()};
            events.append(e);
        }
    }
    return events;
}

} // namespace projection
