/*
 * Turns a span of days into sky events: shower peaks solved year by year from a table of solar
 * longitudes, then comet perihelion passages. Both kinds take the same path: an instant is
 * converted to universal time, rounded to the minute, and kept if its rounded date lies in the
 * span. The list is not sorted as a whole, since comet passages follow the last year's showers.
 */
#include "SkyEvents.h"

#include "UtcMinute.h"

#include "astro/DeltaT.h"
#include "astro/Sun.h"

namespace projection {

namespace {

bool inRange(const astro::CalendarDate &day, const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    // Both end days count as inside; a span whose start is after its end holds no day.
    return astro::daysBetween(from, day) >= 0 && astro::daysBetween(day, to) >= 0;
}

} // namespace

const QList<MeteorShower> &meteorShowers()
{
    // Rows run from longitude 127 to 270.7, which the Sun passes between late July and late
    // December, so a peak falls in the year it is sought for. The slug ends the event id and must
    // stay unique.
    static const QList<MeteorShower> showers = {
        {"Alpha Capricornids", "alpha-capricornids", 127.0, "comet 169P/NEAT"},
        {"Southern Delta Aquariids", "southern-delta-aquariids", 127.0, "the Machholz comet complex"},
        {"Perseids", "perseids", 140.0, "comet 109P/Swift-Tuttle"},
        {"Draconids", "draconids", 195.4, "comet 21P/Giacobini-Zinner"},
        {"Southern Taurids", "southern-taurids", 197.0, "comet Encke"},
        {"Orionids", "orionids", 208.0, "comet Halley"},
        {"Northern Taurids", "northern-taurids", 230.0, "comet Encke"},
        {"Leonids", "leonids", 235.27, "comet 55P/Tempel-Tuttle"},
        {"Geminids", "geminids", 262.2, "asteroid 3200 Phaethon"},
        {"Ursids", "ursids", 270.7, "comet 8P/Tuttle"},
    };
    return showers;
}

double showerPeak(const MeteorShower &shower, int year)
{
    // The calendar gives longitudes for the equinox of J2000.0; the Sun's apparent
    // longitude is of date, ahead by the precession since (1.397 degrees a century).
    const double janFirst = astro::terrestrialFromUniversal(astro::julianDay(year, 1, 1.0));
    // Precession is taken at mid-year: for 2026 this is about 0.265, so the Perseids' 140.0
    // becomes 140.37, some nine hours of the Sun's motion.
    const double centuries = (janFirst + 182.0 - astro::kJ2000) / 36525.0;
    const double ofDate = shower.solarLongitude + 1.397 * centuries;
    return astro::universalFromTerrestrial(astro::jdeOfSolarLongitude(ofDate, janFirst));
}

const astro::CometElements &enckeElements()
{
    // JPL Small-Body Database solution. A2 is set so that the integrated passages of
    // 2000 to 2023 fall on their published days; it stands in for the comet's
    // outgassing and for the rounding of the elements.
    static const astro::CometElements elements{2461446.7271, 0.338614, 0.847315, 11.3479, 334.0194, 187.2869, -0.5e-10};
    return elements;
}

QList<Event> skyEvents(const astro::CalendarDate &from, const astro::CalendarDate &to)
{
    QList<Event> events;
    for (int year = from.year; year <= to.year; ++year) {
        for (const auto &shower : meteorShowers()) {
            const UtcMinute peak = utcMinute(showerPeak(shower, year));
            if (!inRange(peak.date, from, to))
                continue;
            const QString name = QString::fromUtf8(shower.name);
            Event e;
            e.id = QStringLiteral("celestial-%1-").arg(year) + QLatin1String(shower.slug);
            e.title = name + QStringLiteral(" Meteor Shower");
            e.start = peak.dayKey();
            e.type = QStringLiteral("celestial");
            e.description =
                QStringLiteral("Peak of the %1, the yearly meteor shower from %2.").arg(name, QString::fromUtf8(shower.parent));
            e.tags = {QStringLiteral("celestial"), QStringLiteral("meteor_shower"), name};
            events.append(e);
        }
    }

    // The day of margin at each end keeps a passage near the edge of the span from being lost to
    // the time-scale difference or to minute rounding; the date check in the loop trims the
    // extras.
    const double jdeFrom = astro::terrestrialFromUniversal(astro::julianDay(from)) - 1.0;
    const double jdeTo = astro::terrestrialFromUniversal(astro::julianDay(astro::addDays(to, 1))) + 1.0;
    for (double jde : astro::perihelionPassages(enckeElements(), jdeFrom, jdeTo)) {
        const UtcMinute at = utcMinute(astro::universalFromTerrestrial(jde));
        if (!inRange(at.date, from, to))
            continue;
        Event e;
        // With 3.3 years between passages, the year alone keeps these ids distinct.
        e.id = QStringLiteral("celestial-%1-encke").arg(at.date.year);
        e.title = QStringLiteral("Comet 2P/Encke at Perihelion");
        e.start = at.dayKey();
        e.type = QStringLiteral("celestial");
        e.description = QStringLiteral(
            "Comet 2P/Encke passes closest to the Sun, a third of the Earth's distance out, as it does every 3.3 years.");
        e.tags = {QStringLiteral("celestial"), QStringLiteral("comet"), QStringLiteral("2P/Encke")};
        events.append(e);
    }
    return events;
}

} // namespace projection
