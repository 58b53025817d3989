/*
 * Works out the UTC day of each feast in a given year and turns those days into holy day events. A
 * feast day comes from one of three sources: a solstice or equinox instant, a weekday inside a
 * fixed seven-day span, or a full moon searched for near one of those. feastEvents walks the years
 * of the range and the feast table, asks feastDay for each date and keeps those inside the range.
 * Nothing is shared between calls except the constant table.
 */
#include "Feasts.h"

#include "SolarEvents.h"
#include "UtcMinute.h"

#include "astro/MoonPhases.h"

#include <cmath>

namespace projection {

namespace {

// Fixed text of one feast. The char pointers hold UTF-8 and are decoded when an event is built;
// the slug is read as Latin-1 and becomes part of the event id, so it must stay plain ASCII and
// differ from feast to feast.
struct FeastInfo
{
    Feast feast;
    const char *slug;
    const char *name;
    const char *emoji;
    const char *description;
    Rune rune;
};

const QList<FeastInfo> &feastTable()
{
    // Built once, on the first call, and then shared by reference.
    static const QList<FeastInfo> table = {
        {Feast::Jol,
         "jol",
         "Jól",
         "🌲",
         "Yule, kept on the day of the winter solstice, when the Sun turns back.",
         {QStringLiteral("ᛃ"), QStringLiteral("Jera"), QStringLiteral("YEH-rah"), QStringLiteral("year, harvest"),
          QStringLiteral("The turning year: what was sown comes back in its season.")}},
        {Feast::Sigrblot,
         "sigrblot",
         "Sigrblót",
         "⚔️",
         "Victory feast on the first day of summer, the Thursday between 19 and 25 April.",
         {QStringLiteral("ᛏ"), QStringLiteral("Tiwaz"), QStringLiteral("TEE-wahz"), QStringLiteral("Týr, victory"),
          QStringLiteral("The rune of Týr, who gave his hand to bind the wolf: courage that wins.")}},
        {Feast::Vetrnaetr,
         "vetrnaetr",
         "Vetrnætr",
         "🍂",
         "Winter Nights on the first day of winter, the Saturday between 21 and 27 October.",
         {QStringLiteral("ᛁ"), QStringLiteral("Isa"), QStringLiteral("EE-sah"), QStringLiteral("ice"),
          QStringLiteral("Stillness and waiting as the year turns to winter.")}},
        {Feast::Ostara,
         "ostara",
         "Ostara",
         "🌱",
         "Spring feast on the day of the spring equinox.",
         {QStringLiteral("ᛒ"), QStringLiteral("Berkano"), QStringLiteral("BER-kah-no"), QStringLiteral("birch"),
          QStringLiteral("The birch in bud: growth, birth and new beginnings.")}},
        {Feast::Midsumar,
         "midsumar",
         "Miðsumar",
         "🔥",
         "Midsummer on the day of the summer solstice.",
         {QStringLiteral("ᛊ"), QStringLiteral("Sowilo"), QStringLiteral("so-WEE-lo"), QStringLiteral("sun"),
          QStringLiteral("The Sun at its height: strength, light and wholeness.")}},
        {Feast::Haustblot,
         "haustblot",
         "Haustblót",
         "🌾",
         "Harvest feast on the full moon nearest the autumn equinox.",
         {QStringLiteral("ᚠ"), QStringLiteral("Fehu"), QStringLiteral("FAY-hoo"), QStringLiteral("cattle, wealth"),
          QStringLiteral("Wealth gathered in: the harvest brought home and shared.")}},
        {Feast::Alfablot,
         "alfablot",
         "Álfablót",
         "🧝",
         "Offering to the elves and the ancestors on the first full moon of winter.",
         {QStringLiteral("ᛟ"), QStringLiteral("Othala"), QStringLiteral("OH-thah-lah"), QStringLiteral("heritage, home"),
          QStringLiteral("The ancestral home: the dead and the elves honoured at the hearth.")}},
    };
    return table;
}

// The day in [first, first + 6] of the month that falls on a weekday (0 = Monday).
astro::CalendarDate weekdayFrom(int year, int month, int first, int weekday)
{
    // Steps forward from the first day to the wanted weekday; adding 7 before the remainder keeps
    // the offset in 0...6. 19 April 2024 is a Friday (4), so Thursday (3) gives (3 - 4 + 7) % 7 =
    // 6 and the result is 25 April.
    const astro::CalendarDate start{year, month, first};
    const int offset = (weekday - astro::weekdayMondayFirst(start) + 7) % 7;
    return astro::addDays(start, offset);
}

QList<double> fullMoonsBetween(double jdUtFrom, double jdUtTo)
{
    QList<double> fullMoons;
    for (const auto &phase : astro::lunarPhasesBetween(jdUtFrom, jdUtTo))
        if (phase.phase == astro::LunarPhase::FullMoon)
            fullMoons.append(phase.jdUt);
    return fullMoons;
}

} // namespace

// The result lies in the given year for every feast, which lets feastEvents look at no year
// outside its range.
astro::CalendarDate feastDay(Feast feast, int year)
{
    switch (feast) {
    case Feast::Jol: return utcMinute(seasonInstant(year, astro::Season::DecemberSolstice)).date;
    case Feast::Ostara: return utcMinute(seasonInstant(year, astro::Season::MarchEquinox)).date;
    case Feast::Midsumar: return utcMinute(seasonInstant(year, astro::Season::JuneSolstice)).date;
    case Feast::Sigrblot: return weekdayFrom(year, 4, 19, 3);
    case Feast::Vetrnaetr: return weekdayFrom(year, 10, 21, 5);
    case Feast::Haustblot: {
        const double equinox = seasonInstant(year, astro::Season::SeptemberEquinox);
        // Zero stands for "none found yet"; no real candidate can be near Julian day 0. The window
        // of 40 days is longer than a lunation of about 29.5 days, so it holds at least one full
        // moon, and the nearest one cannot be cut off.
        double nearest = 0.0;
        for (double full : fullMoonsBetween(equinox - 20.0, equinox + 20.0))
            if (nearest == 0.0 || std::abs(full - equinox) < std::abs(nearest - equinox))
                nearest = full;
        return utcMinute(nearest).date;
    }
    case Feast::Alfablot: {
        const astro::CalendarDate winter = feastDay(Feast::Vetrnaetr, year);
        const double midnight = astro::julianDay(winter);
        // The search opens a day early because rounding to the minute can carry an instant just
        // before midnight into the first winter day. Comparing rounded days then drops full moons
        // that really fall before it, while one on the day itself counts. The 33 days exceed a
        // lunation, so the return below the loop is only a fallback.
        for (double full : fullMoonsBetween(midnight - 1.0, midnight + 32.0))
            if (astro::daysBetween(winter, utcMinute(full).date) >= 0)
                return utcMinute(full).date;
        return winter;
    }
    }
    // Reached only by a value outside the enum, as each feast has its own case.
    return {};
}

QList<Event> feastEvents(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    QList<Event> events;
    for (int year = from.year; year <= to.year; ++year) {
        for (const auto &info : feastTable()) {
            const astro::CalendarDate day = feastDay(info.feast, year);
            // Both ends of the range are included; a negative distance means the day lies before
            // from or after to.
            if (astro::daysBetween(from, day) < 0 || astro::daysBetween(day, to) < 0)
                continue;
            const QString name = QString::fromUtf8(info.name);
            Event e;
            // The year keeps the ids of one feast apart, as in feast-2024-jol.
            e.id = QStringLiteral("feast-%1-").arg(year) + QLatin1String(info.slug);
            e.title = QString::fromUtf8(info.emoji) + QLatin1Char(' ') + name;
            e.start = dayKey(day);
            e.type = QStringLiteral("holy_day");
            e.description = QString::fromUtf8(info.description);
            e.rune = info.rune;
            e.tags = {QStringLiteral("holy_day"), name};
            e.runicTitle = transliterate(name);
            events.append(e);
        }
    }
    return events;
}

} // namespace projection
