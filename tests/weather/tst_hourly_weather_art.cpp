/*
 * Checks the two steps that lead from an hour of weather to its icon. First `sky()` combines the
 * hour with the optional sun and moon facts and decides on night, sun event and moon. Then
 * `skyIcon::frame` turns hour, sky and a time into shapes, positions and opacities that can be
 * compared without painting. A frame time of 0 gives the still picture, while large times drive
 * the animation loops. Most rows change one field of a shared starting value, so later rows in a
 * slot build on earlier ones and cannot be reordered freely.
 */
#include "weather/HourlyWeatherArt.h"
#include "weather/SkyIconFrame.h"

#include <QTest>

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;
using SkyState = HourlyWeatherArt::SkyState;

namespace {

// The zone is named, so the results do not depend on the zone of the machine that runs the tests.
const CivilCalendar oslo(QTimeZone("Europe/Oslo"));

// 2025-06-10 at a wall-clock time in Oslo.
Instant at(int hour, int minute = 0, int second = 0)
{
    return fromDateTime(QDateTime(QDate(2025, 6, 10), QTime(hour, minute, second), QTimeZone("Europe/Oslo")));
}

// The moon sets at 06:00 and rises at 20:00 on the same date, so it is up at both ends of the day
// and down in between. The flags for sun and moon visibility stay unset.
BrisvaneDayCelestialContext day(std::optional<Instant> sunrise = at(4, 0), std::optional<Instant> sunset = at(22, 0))
{
    BrisvaneDayCelestialContext c;
    c.dateKey = QStringLiteral("2025-06-10");
    c.sunrise = sunrise;
    c.sunset = sunset;
    c.moonrise = at(20, 0);
    c.moonset = at(6, 0);
    return c;
}

// Sets only time, symbol and calendar. Without a context, day and night come from the symbol or
// the clock, and the moon counts as down.
HourlyWeatherArt art(Instant time, std::optional<QString> symbol = std::nullopt)
{
    HourlyWeatherArt a;
    a.hour.time = time;
    a.hour.symbolCode = symbol;
    a.calendar = oslo;
    return a;
}

// Only title and start are set, so a new or a full moon has to be told apart by the emoji in the
// title.
BrisvaneEvent moonEvent(const QString &emoji, const QString &start = QStringLiteral("2025-06-10"))
{
    BrisvaneEvent e;
    e.title = emoji + QStringLiteral(" moon");
    e.start = start;
    return e;
}

// The defaults describe a full moon: half way through the cycle and fully lit.
BrisvaneMoonDay moonDay(double phase = 0.5, double illumination = 1)
{
    BrisvaneMoonDay m;
    m.date = QStringLiteral("2025-06-10");
    m.phaseFraction = phase;
    m.illumination = illumination;
    return m;
}

// A clear night at 23:30 with the moon up (moonrise 20:00, moonset 06:00).
HourlyWeatherArt clearNight()
{
    HourlyWeatherArt a = art(at(23, 30));
    a.celestialContext = day();
    a.moon = moonDay();
    return a;
}

} // namespace

class HourlyWeatherArtTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void night_data()
    {
        QTest::addColumn<HourlyWeatherArt>("art");
        QTest::addColumn<bool>("night");
        // Noon and the suffix contradict each other on purpose. Without a context the `_night` or
        // `_day` suffix goes before the clock.
        HourlyWeatherArt a = art(at(12), QStringLiteral("clearsky_night"));
        QTest::newRow("_night without context, at noon") << a << true;
        a = art(at(2), QStringLiteral("partlycloudy_day"));
        QTest::newRow("_day without context, at 02:00") << a << false;
        // 02:00 lies before sunrise, so the context makes it night although the symbol ends in
        // `_day`.
        a.celestialContext = day(at(4), at(22));
        QTest::newRow("the context decides over the symbol") << a << true;
        a = art(at(4), QStringLiteral("clearsky_night"));
        // Day includes the instant of sunrise and excludes that of sunset; the next row shows the
        // other end.
        a.celestialContext = day(at(4), at(22));
        QTest::newRow("sunrise instant is day") << a << false;
        a.hour.time = at(22);
        QTest::newRow("sunset instant is night") << a << true;
        // With one time missing the pair cannot be used. The flags decide next, and as they are
        // absent too the result is night.
        a.celestialContext = day(std::nullopt, at(22));
        QTest::newRow("no sunrise, flags absent: night") << a << true;
        a.celestialContext->solarNoonVisible = true;
        a.celestialContext->solarMidnightVisible = true;
        QTest::newRow("no sunrise, sun never sets: day") << a << false;
        // This symbol has no suffix, so the clock decides: day runs from 06:00 up to but not
        // including 19:00.
        QTest::newRow("clock: 05:00") << art(at(5), QStringLiteral("cloudy")) << true;
        QTest::newRow("clock: 06:00") << art(at(6)) << false;
        QTest::newRow("clock: 18:59") << art(at(18, 59)) << false;
        QTest::newRow("clock: 19:00") << art(at(19), QStringLiteral("cloudy")) << true;
        a = art(at(19));
        // The same instant is 19:00 in Oslo but 17:00 in UTC, so only the calendar turns it from
        // night into day.
        a.calendar = CivilCalendar::utc(); // 17:00 UTC
        QTest::newRow("clock read in the art's calendar") << a << false;
    }
    void night()
    {
        QFETCH(HourlyWeatherArt, art);
        QFETCH(bool, night);
        QCOMPARE(art.sky().night, night);
    }

    void sunEvents_data()
    {
        QTest::addColumn<HourlyWeatherArt>("art");
        QTest::addColumn<std::optional<QString>>("event");
        // An hour is marked when it lies less than 1800 seconds from the event, before or after.
        // Exactly 1800 is already too far.
        HourlyWeatherArt a = art(at(4, 29, 59));
        a.celestialContext = day(at(4), at(22));
        QTest::newRow("1799 s after sunrise") << a << std::optional<QString>(QStringLiteral("sunrise"));
        a.hour.time = at(4, 30);
        QTest::newRow("1800 s after sunrise") << a << std::optional<QString>();
        a.hour.time = at(21, 40);
        QTest::newRow("20 min before sunset") << a << std::optional<QString>(QStringLiteral("sunset"));
        // 10 minutes from sunrise and 20 from sunset; both are in range and sunrise is chosen.
        a.celestialContext = day(at(12, 10), at(12, 20));
        a.hour.time = at(12);
        QTest::newRow("near both: sunrise") << a << std::optional<QString>(QStringLiteral("sunrise"));
        a.automaticallyMarksSunEvents = false;
        QTest::newRow("not marked by itself") << a << std::optional<QString>();
        // An event set by hand needs neither closeness nor automatic marking: 03:00 is far from
        // both sun times.
        a.sunEvent = HourlyWeatherArt::SunEvent::sunset;
        a.hour.time = at(3);
        QTest::newRow("a given event, any hour") << a << std::optional<QString>(QStringLiteral("sunset"));
        QTest::newRow("no context") << art(at(4)) << std::optional<QString>();
    }
    void sunEvents()
    {
        QFETCH(HourlyWeatherArt, art);
        QFETCH(std::optional<QString>, event);
        QCOMPARE(art.sky().event, event);
    }

    void moonAppearance_data()
    {
        QTest::addColumn<HourlyWeatherArt>("art");
        QTest::addColumn<bool>("aboveHorizon");
        QTest::addColumn<bool>("disc");
        // The two results differ in meaning: one says whether the moon is up, the other whether
        // its disc is drawn. Cloud, fog or a new moon hide the disc without moving the moon.
        HourlyWeatherArt a = clearNight();
        QTest::newRow("clear night, moon up") << a << true << true;
        a.hour.cloudCover = 0.85;
        QTest::newRow("cloud cover 0.85 keeps it") << a << true << true;
        // The disc is still drawn at exactly 0.85 and disappears above it.
        a.hour.cloudCover = 0.86;
        QTest::newRow("cloud cover 0.86") << a << true << false;
        a = clearNight();
        a.hour.condition = Condition::fog;
        QTest::newRow("fog") << a << true << false;
        a = clearNight();
        // A new moon has no lit disc to draw, although the moon is above the horizon.
        a.milestone = moonEvent(QStringLiteral("🌑"));
        QTest::newRow("new-moon milestone") << a << true << false;
        a.milestone = moonEvent(QStringLiteral("🌕"));
        QTest::newRow("full-moon milestone") << a << true << true;
        a = clearNight();
        a.hour.time = at(5);
        // Sunrise is moved later so that 05:00 is still night. With the default of 04:00 it would
        // be day.
        a.celestialContext->sunrise = at(5, 30);
        QTest::newRow("05:00, before moonset") << a << true << true;
        a.hour.time = at(12);
        // Sunrise moves again to keep noon in the night, so that the missing disc comes from the
        // moon being down and not from daylight.
        a.celestialContext->sunrise = at(13);
        QTest::newRow("12:00, moon down") << a << false << false;
        a = clearNight();
        a.hour.time = at(6);
        // The moon counts as down from the very instant of moonset, while the row with only a
        // moonrise shows it up from the instant of rising.
        a.celestialContext->sunrise = at(7);
        QTest::newRow("moonset instant") << a << false << false;
        a = clearNight();
        a.celestialContext->moonset.reset();
        a.hour.time = at(20);
        // An earlier sunset makes 20:00 night, so the disc can appear.
        a.celestialContext->sunset = at(19);
        QTest::newRow("only a moonrise, at it") << a << true << true;
        a = clearNight();
        a.celestialContext.reset();
        QTest::newRow("no context: moon not up") << a << false << false;
        a = clearNight();
        a.celestialContext = day(at(4), at(23));
        a.celestialContext->moonrise.reset();
        a.celestialContext->moonset.reset();
        a.hour.time = at(23, 45);
        // With neither moonrise nor moonset, the two visibility flags say that the moon stays up.
        a.celestialContext->highMoonVisible = true;
        a.celestialContext->lowMoonVisible = true;
        QTest::newRow("moon up all day") << a << true << true;
    }
    void moonAppearance()
    {
        QFETCH(HourlyWeatherArt, art);
        QFETCH(bool, aboveHorizon);
        QFETCH(bool, disc);
        const SkyState sky = art.sky();
        QCOMPARE(sky.aboveHorizon, aboveHorizon);
        QCOMPARE(sky.moonAppearance.has_value(), disc);
        QCOMPARE(sky.milestone, art.milestone);
        QCOMPARE(sky.key, QStringLiteral("2025-06-10"));
    }

    void sunEventNames()
    {
        QCOMPARE(toString(HourlyWeatherArt::SunEvent::sunrise), QStringLiteral("sunrise"));
        QCOMPARE(sunEventFromString(QStringLiteral("sunset")), std::optional(HourlyWeatherArt::SunEvent::sunset));
        // The names are matched exactly, so a capital letter gives no event.
        QCOMPARE(sunEventFromString(QStringLiteral("Sunrise")), std::nullopt);
    }

    void levels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precipitation");
        QTest::addColumn<int>("cloud");
        QTest::addColumn<int>("wind");
        // One number read three ways: as precipitation, cloud cover and wind speed.
        QTest::newRow("0.14") << 0.14 << 0 << 0 << 0;
        // Reaching 0.15 is enough for precipitation level 1. The later precipitation steps and the
        // cloud steps begin only above their limit, as 0.5 and 0.51 show.
        QTest::newRow("0.15") << 0.15 << 1 << 0 << 0;
        QTest::newRow("0.2") << 0.2 << 1 << 0 << 0;
        QTest::newRow("0.5") << 0.5 << 1 << 1 << 0;
        QTest::newRow("0.51") << 0.51 << 2 << 2 << 0;
        QTest::newRow("0.85") << 0.85 << 2 << 2 << 0;
        QTest::newRow("0.86") << 0.86 << 2 << 3 << 0;
        QTest::newRow("2.99") << 2.99 << 4 << 3 << 0;
        // Wind steps begin at their limit: 3, 7 and 11 already give levels 1, 2 and 3.
        QTest::newRow("3") << 3.0 << 4 << 3 << 1;
        QTest::newRow("4") << 4.0 << 4 << 3 << 1;
        QTest::newRow("4.01") << 4.01 << 5 << 3 << 1;
        QTest::newRow("7") << 7.0 << 5 << 3 << 2;
        QTest::newRow("7.01") << 7.01 << 6 << 3 << 2;
        QTest::newRow("11") << 11.0 << 6 << 3 << 3;
        QTest::newRow("100") << 100.0 << 6 << 3 << 3;
        QTest::newRow("negative") << -1.0 << 0 << 0 << 0;
        // Comparisons with a not-a-number value are false, so this row makes sure that such input
        // ends at level 0 and not at the highest one.
        QTest::newRow("not a number") << qQNaN() << 0 << 0 << 0;
    }
    void levels()
    {
        QFETCH(double, value);
        QFETCH(int, precipitation);
        QFETCH(int, cloud);
        QFETCH(int, wind);
        QCOMPARE(skyIcon::precipitationLevel(value), precipitation);
        QCOMPARE(skyIcon::cloudLevel(value), cloud);
        QCOMPARE(skyIcon::windLevel(value), wind);
    }

    void thunderAndSnow_data()
    {
        QTest::addColumn<std::optional<double>>("probability");
        QTest::addColumn<std::optional<QString>>("symbol");
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<int>("bolts");
        QTest::addColumn<int>("drops");
        QTest::addColumn<int>("flakes");
        const auto none = std::optional<double>();
        const auto symbol = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
        // Every row rains 1 mm: level 2.
        QTest::newRow("10 per cent in thunder") << std::optional(10.0) << symbol("rain") << Condition::thunder << 0 << 2 << 0;
        QTest::newRow("15 per cent") << std::optional(15.0) << symbol("rain") << Condition::rain << 1 << 2 << 0;
        QTest::newRow("30 per cent") << std::optional(30.0) << symbol("rain") << Condition::rain << 2 << 2 << 0;
        QTest::newRow("60 per cent") << std::optional(60.0) << symbol("rain") << Condition::rain << 3 << 2 << 0;
        // Without a probability, a thunder symbol or a thunder condition gives exactly one bolt.
        QTest::newRow("no probability, thunder symbol") << none << symbol("rainandthunder") << Condition::rain << 1 << 2 << 0;
        QTest::newRow("no probability, thunder condition")
            << none << std::optional<QString>() << Condition::thunder << 1 << 2 << 0;
        // The symbol also outranks the condition for the kind of precipitation. Snow replaces the
        // drops, sleet shows both, and the condition counts only where there is no symbol.
        QTest::newRow("snow symbol: flakes only") << none << symbol("lightsnowshowers_day") << Condition::rain << 0 << 0 << 2;
        QTest::newRow("sleet: drops and flakes") << none << symbol("sleet") << Condition::rain << 0 << 2 << 2;
        QTest::newRow("snow condition, no symbol") << none << std::optional<QString>() << Condition::snow << 0 << 0 << 2;
        QTest::newRow("snow condition, rain symbol") << none << symbol("rain") << Condition::snow << 0 << 2 << 0;
    }
    void thunderAndSnow()
    {
        QFETCH(std::optional<double>, probability);
        QFETCH(std::optional<QString>, symbol);
        QFETCH(Condition, condition);
        QFETCH(int, bolts);
        QFETCH(int, drops);
        QFETCH(int, flakes);
        HourlyWeatherArt a = art(at(12), symbol);
        a.hour.thunderProbability = probability;
        a.hour.condition = condition;
        a.hour.precipitation = 1;
        const skyIcon::Frame f = skyIcon::frame(a.hour, a.sky(), 0);
        QCOMPARE(f.bolts.size(), bolts);
        QCOMPARE(f.drops.size(), drops);
        QCOMPARE(f.flakes.size(), flakes);
        // The place is fixed only for a single bolt. With no bolts, index 0 would be out of range.
        if (bolts == 1)
            QCOMPARE(f.bolts[0].at, QPointF(14, 23));
    }

    void layers_data()
    {
        QTest::addColumn<HourlyWeatherArt>("art");
        QTest::addColumn<QString>("shown");
        HourlyWeatherArt a = art(at(12));
        a.hour.cloudCover = 0.2;
        QTest::newRow("clear day") << a << "sun";
        a.hour.cloudCover = 0.5;
        // Some cloud leaves the sun visible; from level 2 on, in the next row, the cloud replaces
        // it.
        QTest::newRow("some cloud") << a << "sun cloud1";
        a.hour.cloudCover = 0.51;
        QTest::newRow("cloudy day") << a << "cloud2";
        a.hour.cloudCover = 0.9;
        QTest::newRow("overcast") << a << "cloud3";
        a = art(at(4, 10));
        // 04:10 is 10 minutes after sunrise, so the sunrise scene and its horizon take the place
        // of the plain sun.
        a.celestialContext = day(at(4), at(22));
        QTest::newRow("sunrise on a clear day") << a << "sunrise horizon";
        a = clearNight();
        QTest::newRow("clear night, moon up") << a << "moon";
        // 23:30 now lies after moonset and before moonrise. Stars show only when there is no moon
        // disc.
        a.celestialContext->moonrise = at(23, 50);
        QTest::newRow("clear night, moon down") << a << "stars";
        a = clearNight();
        a.hour.condition = Condition::fog;
        QTest::newRow("foggy night") << a << "fog";
        // The milestone mark appears when the disc cannot. Fog hides the disc, so the full moon is
        // shown by a mark of radius 8; without the fog, two rows below, the disc alone is enough.
        a.milestone = moonEvent(QStringLiteral("🌕"));
        QTest::newRow("foggy night, full moon") << a << "full8 fog";
        a = clearNight();
        a.milestone = moonEvent(QStringLiteral("🌕"));
        QTest::newRow("full moon with the disc") << a << "moon";
        a.hour.cloudCover = 0.9;
        QTest::newRow("full moon behind cloud") << a << "full8 cloud3";
        // A milestone from the day before still counts at 23:30. The new-moon mark is smaller than
        // the full-moon one, 7 against 8.
        a.milestone = moonEvent(QStringLiteral("🌑"), QStringLiteral("2025-06-09"));
        a.hour.cloudCover = 0;
        QTest::newRow("new moon of the day before") << a << "new7 stars";
        // Sunrise is 10 minutes ahead, so it is still night with stars, but the sunrise scene
        // suppresses the mark.
        a.celestialContext->sunrise = at(23, 40);
        QTest::newRow("new moon at sunrise: no mark") << a << "stars sunrise horizon";
        a = clearNight();
        a.hour.windSpeed = 20;
        QTest::newRow("gale") << a << "moon wind3";
    }
    void layers()
    {
        QFETCH(HourlyWeatherArt, art);
        QFETCH(QString, shown);
        const skyIcon::Frame f = skyIcon::frame(art.hour, art.sky(), 0);
        // The words are added in a fixed order that the expected texts have to follow. It serves
        // the comparison and says nothing about the order of painting.
        QStringList layers;
        if (f.milestone)
            layers << QStringLiteral("%1%2").arg(f.newMoonMilestone ? u"new" : u"full").arg(f.milestoneRadius);
        if (f.moon)
            layers << QStringLiteral("moon");
        if (f.stars)
            layers << QStringLiteral("stars");
        if (f.sun)
            layers << QStringLiteral("sun");
        if (f.sunEvent)
            layers << (f.setting ? QStringLiteral("sunset") : QStringLiteral("sunrise"));
        if (f.cloudLevel > 0)
            layers << QStringLiteral("cloud%1").arg(f.cloudLevel);
        if (f.wind.gusts > 0)
            layers << QStringLiteral("wind%1").arg(f.wind.gusts);
        if (f.fog)
            layers << QStringLiteral("fog");
        if (f.horizon)
            layers << QStringLiteral("horizon");
        QCOMPARE(layers.join(u' '), shown);
    }

    void stillPicture()
    {
        HourlyWeatherArt a = art(at(12), QStringLiteral("sleet"));
        a.hour.precipitation = 0.3; // level 1
        a.hour.thunderProbability = 60;
        a.hour.windSpeed = 20;
        a.hour.cloudCover = 0.1;
        skyIcon::Frame f = skyIcon::frame(a.hour, a.sky(), 0);
        // The sun must be present before it is read. Noon by the clock and a cloud cover of 0.1
        // ensure that.
        QCOMPARE(f.sun->scale, 1.0);
        QCOMPARE(f.sun->opacity, 1.0);
        QCOMPARE(f.drops.size(), 1);
        QCOMPARE(f.drops[0].from, QPointF(24, 25)); // the level-1 drop hangs at x 24
        // Opacity grows with the root of the amount: for 0.3 it is 0.55 + 0.12 × 0.548, about
        // 0.616. The limit of 0.95 is not reached here.
        QCOMPARE(f.drops[0].opacity, std::min(0.95, 0.55 + 0.12 * std::sqrt(0.3)));
        QCOMPARE(f.flakes[0].opacity, 1.0);
        QCOMPARE(f.flakes[0].offset, QPointF(0.5, 3));
        for (const skyIcon::Bolt &b : f.bolts)
            QCOMPARE(b.opacity, 1.0);
        QCOMPARE(f.bolts[2].at, QPointF(22, 19));
        QCOMPARE(f.wind.offset, 0.0);
        QCOMPARE(f.wind.opacity, 1.0);
        QCOMPARE(f.wind.lineWidth, 2.5);
        QCOMPARE(f.cloudDrift, 0.0);
        // The same picture every time; a moving one differs.
        QCOMPARE(skyIcon::frame(a.hour, a.sky(), 0).drops[0].offset, f.drops[0].offset);
        // More rain gives a second drop, whose resting offset can be compared with a moving frame.
        a.hour.precipitation = 2; // level 3
        f = skyIcon::frame(a.hour, a.sky(), 0);
        QCOMPARE(f.drops[1].offset, QPointF(-0.5, 3));
        QVERIFY(skyIcon::frame(a.hour, a.sky(), 800000000.3).drops[1].offset != f.drops[1].offset);
    }

    void motion()
    {
        HourlyWeatherArt a = art(at(12));
        a.hour.windSpeed = 20; // drift period 0.7 s, travel 16
        a.hour.cloudCover = 0.1;
        // The time is as large as a real clock value in seconds, so the loops are also tested for
        // loss of precision.
        const double t = 700000000.0; // a multiple of 5 s and of 0.7 s: pulse and gusts at rest
        skyIcon::Frame f = skyIcon::frame(a.hour, a.sky(), t);
        QCOMPARE(f.sun->scale, 1.0);
        QCOMPARE(f.sun->opacity, 1.0);
        // Half of the 5-second pulse: the sun is at its largest and faintest.
        f = skyIcon::frame(a.hour, a.sky(), t + 2.5);
        QVERIFY(std::abs(f.sun->scale - 1.08) < 1e-6);
        QVERIFY(std::abs(f.sun->opacity - 0.7) < 1e-6);
        f = skyIcon::frame(a.hour, a.sky(), t + 0.35); // half the drift period
        // At half the period the gust has gone from -8 to 4. Near 7e8 neighbouring doubles are
        // about 1.2e-7 apart, and dividing by 0.7 and stretching over 24 units enlarges that
        // error, hence the wider tolerance.
        QVERIFY(std::abs(f.wind.offset - (-8 + 0.5 * 1.5 * 16)) < 1e-4);
        QVERIFY(std::abs(f.wind.opacity - 1) < 1e-6);
        // A bolt flashes in 0.75...0.8 of its 2.1 s period and glows faintly otherwise.
        a.hour.thunderProbability = 15;
        const double start = 2.1 * 380952381; // a whole number of periods
        // 0.77 lies well inside the flash and 0.5 well outside, so rounding at this large time
        // cannot change the result.
        QCOMPARE(skyIcon::frame(a.hour, a.sky(), start + 2.1 * 0.77).bolts[0].opacity, 1.0);
        QCOMPARE(skyIcon::frame(a.hour, a.sky(), start + 2.1 * 0.5).bolts[0].opacity, 0.12);
    }

    void sunEventPose()
    {
        skyIcon::SunEventPose rising = skyIcon::sunEventPose(false, 0);
        // At time 0 the rising sun rests low at y 38.5 and the setting sun high at y 10, each at
        // the start of its path.
        QCOMPARE(rising.centre, QPointF(16, 38.5));
        QCOMPARE(rising.scale, 1.0);
        QCOMPARE(rising.rayTurn, 0.0);
        skyIcon::SunEventPose setting = skyIcon::sunEventPose(true, 0);
        QCOMPARE(setting.centre, QPointF(12, 10));
        QVERIFY(std::abs(setting.scale - 4.0 / 9.0) < 1e-12);
        // 600000000 is a whole number of 6-second loops, which leaves 3 seconds. Half of the
        // 28.5-unit climb gives y = 38.5 - 14.25 = 24.25.
        rising = skyIcon::sunEventPose(false, 600000003); // 3 s into the 6 s loop
        QVERIFY(std::abs(rising.centre.y() - (38.5 - 28.5 * 0.5)) < 1e-6);
        QCOMPARE(skyIcon::sunEventPose(true, 2).rayTurn, -45.0);
    }

    void moonDisc()
    {
        // Near both ends the disc is treated as fully lit or dark: full from 0.98 upwards, none
        // from 0.02 downwards. Only the range between them needs a terminator.
        QCOMPARE(skyIcon::moonLight(0.98), skyIcon::MoonLight::full);
        QCOMPARE(skyIcon::moonLight(0.97), skyIcon::MoonLight::partial);
        QCOMPARE(skyIcon::moonLight(0.03), skyIcon::MoonLight::partial);
        QCOMPARE(skyIcon::moonLight(0.02), skyIcon::MoonLight::none);
        // The values fit 14 × (1 - 2 × light): 0.97 gives 14 × -0.94 = -13.16. The sign changes at
        // half light, where the terminator is a straight line.
        QVERIFY(std::abs(skyIcon::moonTerminator(0.97) + 13.16) < 1e-9);
        QVERIFY(std::abs(skyIcon::moonTerminator(0.03) - 13.16) < 1e-9);
        QCOMPARE(skyIcon::moonTerminator(0.5), 0.0);
        // Exactly 0.5 is not mirrored yet; the switch comes just above it.
        QVERIFY(!skyIcon::moonMirrored(0.5));
        QVERIFY(skyIcon::moonMirrored(0.51));
    }

    void fitAndVisibility()
    {
        const skyIcon::Fit f = skyIcon::fit(QSizeF(10, 30));
        // The icon is designed on a square of 40 units: the narrow side gives 10 / 40 = 0.25. The
        // remaining 20 units of height are split evenly, so the origin is at y 10.
        QCOMPARE(f.scale, 0.25);
        QCOMPARE(f.origin, QPointF(0, 10));
        const QRectF window(0, 0, 100, 100);
        QCOMPARE(skyIcon::visibleFraction(QRectF(10, 10, 40, 40), window), 1.0);
        QCOMPARE(skyIcon::visibleFraction(QRectF(-20, 10, 40, 40), window), 0.5);
        // A strip 0.2 wide out of 40 is 0.005 of the area and counts as out of sight. The next
        // row's 0.5 gives 0.0125 and counts as visible, so the threshold lies between the two.
        QVERIFY(skyIcon::visibleFraction(QRectF(99.8, 0, 40, 40), window) < skyIcon::visibleThreshold);
        QVERIFY(skyIcon::visibleFraction(QRectF(99.5, 0, 40, 40), window) >= skyIcon::visibleThreshold);
        QCOMPARE(skyIcon::visibleFraction(QRectF(200, 0, 40, 40), window), 0.0);
        // An item without area must give 0 and not the result of dividing by zero.
        QCOMPARE(skyIcon::visibleFraction(QRectF(10, 10, 0, 40), window), 0.0);
    }
};

// Frames are plain geometry values, so no window system is needed to check them.
QTEST_GUILESS_MAIN(HourlyWeatherArtTest)
#include "tst_hourly_weather_art.moc"
