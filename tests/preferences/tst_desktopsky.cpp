/*
 * Checks the desktop background at three levels: the plan computed from settings, weather and
 * time, the geometry and pixel functions that use it, and the QML item on screen. Most tests build
 * a configuration, pass it to planDesktopSky with an optional weather snapshot and a fixed Oslo
 * time, and compare fields of the resulting plan. Later ones render that plan to an image, or load
 * the item through a QML engine and grab its window. Drawn results are judged by brightness or
 * colour margins instead of exact pixel values.
 */
#include "preferences/BrisvaneBackgroundRecord.h"
#include "preferences/BrisvaneDesktopBackground.h"
#include "preferences/BrisvaneDesktopSkyPainter.h"
#include "preferences/BrisvaneDesktopSkyPlan.h"

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// Makes the statically linked QML plugin available to the engine. Without it the "import Brisvane"
// in theViewDrawsTheSkyOffscreen could not be resolved.
Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;
using Condition = BrisvaneAmbientSnapshot::Condition;

namespace {

// A named zone keeps day, night and season boundaries independent of the zone set on the machine
// running the tests.
const CivilCalendar oslo(QTimeZone("Europe/Oslo"));

// The calendar's result is dereferenced unchecked, so pass a date and time for which it yields a
// value. The year is fixed at 2026, so rows differ just by month, day and clock time.
Instant osloTime(int month, int day, int hour, int minute = 0)
{
    return *oslo.instant(CivilDate{2026, month, day}, hour, minute);
}

// Starts from the fresh-install values, with the optional effects switched on so that a test can
// turn off what it does not want. The initialisers are positional: a field added to or moved
// within the struct must be matched here.
BrisvaneBackgroundConfiguration configuration(BrisvaneBackgroundSource source = BrisvaneBackgroundSource::dynamic)
{
    const auto fresh = freshBackgroundState();
    return {source,
            BrisvaneStarfieldMode::darkOnly,
            true,
            true,
            true,
            fresh.points,
            fresh.contrast,
            fresh.texture,
            fresh.sumarAccentHexRGBA,
            fresh.winterAccentHexRGBA};
}

BrisvaneAmbientSnapshot weather(Condition condition, bool isDay)
{
    BrisvaneAmbientSnapshot snapshot;
    snapshot.condition = condition;
    snapshot.isDay = isDay; // no sun times: daylight 1 by day, 0 by night
    return snapshot;
}

// Allows for floating-point rounding in each colour channel. Alpha is not compared.
bool near(const Rgba &a, const Rgba &b)
{
    return qAbs(a.red - b.red) < 1e-12 && qAbs(a.green - b.green) < 1e-12 && qAbs(a.blue - b.blue) < 1e-12;
}

// Sums the three channels to a value from 0 to 765, so the margins of 60 and 150 used below are on
// that scale.
int brightness(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); }

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per row.
class TestDesktopSky : public QObject
{
    Q_OBJECT

private slots:
    void customPalettes()
    {
        // With no points the plan falls back to a fixed two-colour palette, while its point list
        // stays empty.
        auto custom = configuration(BrisvaneBackgroundSource::custom);
        custom.points.clear();
        auto plan = planDesktopSky(custom, std::nullopt, osloTime(6, 1, 12), oslo);
        QCOMPARE(plan.palette, (QList<Rgba>{{0, 0, 0, 1}, {0.03, 0.13, 0.17, 1}}));
        QVERIFY(plan.points.isEmpty());

        // The first entry lies at the far corner (1, 1) and the second at (0, 0), so a palette
        // sorted by position would come out blue first and fail.
        custom.points = {{QStringLiteral("a"), QStringLiteral("FF0000FF"), 1, 1},
                         {QStringLiteral("b"), QStringLiteral("0000FFFF"), 0, 0}};
        plan = planDesktopSky(custom, weather(Condition::clear, true), osloTime(6, 1, 12), oslo);
        QCOMPARE(plan.palette, (QList<Rgba>{{1, 0, 0, 1}, {0, 0, 1, 1}})); // list order, not position
        QCOMPARE(plan.points, custom.points);
        QCOMPARE(plan.seasonGlowOpacity, 0.07);
        QCOMPARE(plan.sunGlowOpacity, 0.05);
    }

    void dynamicBrightness_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<std::optional<BrisvaneAmbientSnapshot>>("snapshot");
        QTest::addColumn<double>("expected");
        QTest::newRow("noon without weather") << osloTime(6, 1, 12) << std::optional<BrisvaneAmbientSnapshot>() << 0.72;
        QTest::newRow("23:00 without weather") << osloTime(6, 1, 23) << std::optional<BrisvaneAmbientSnapshot>() << 0.08;
        // Weather outranks the clock: at 23:00 a snapshot that says day gives 1.0, where the clock
        // alone gives 0.08. The snow row shows the reverse, with 0.0 at noon.
        QTest::newRow("clear day") << osloTime(6, 1, 23) << std::optional(weather(Condition::clear, true)) << 1.0;
        QTest::newRow("fog") << osloTime(6, 1, 12) << std::optional(weather(Condition::fog, true)) << 0.72;
        QTest::newRow("thunder by day") << osloTime(6, 1, 12) << std::optional(weather(Condition::thunder, true)) << 0.58;
        QTest::newRow("snow at night") << osloTime(6, 1, 12) << std::optional(weather(Condition::snow, false)) << 0.0;
    }

    void dynamicBrightness()
    {
        QFETCH(Instant, now);
        QFETCH(std::optional<BrisvaneAmbientSnapshot>, snapshot);
        QFETCH(double, expected);
        // The plan does not expose its brightness, so the expected value is turned into a palette
        // and the colours are compared. The index in the failure message tells which of the three
        // differs.
        const auto plan = planDesktopSky(configuration(), snapshot, now, oslo);
        QCOMPARE(plan.palette.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(near(plan.palette.at(i), dynamicSkyPalette(expected).at(i)), qPrintable(QString::number(i)));
        QVERIFY(plan.points.isEmpty());
        QCOMPARE(plan.seasonGlowOpacity, 0.16);
    }

    // Pins literal colours at both ends of the scale. The brightness test takes its expected
    // colours from dynamicSkyPalette itself, so it would not notice if that function changed.
    void paletteEnds()
    {
        QVERIFY(near(dynamicSkyPalette(1).first(), {0.115, 0.245, 0.33, 1}));
        QVERIFY(near(dynamicSkyPalette(1).last(), {0.375, 0.64, 0.54, 1}));
        QVERIFY(near(dynamicSkyPalette(0).first(), {0.015, 0.025, 0.09, 1}));
    }

    void stars_data()
    {
        QTest::addColumn<BrisvaneStarfieldMode>("mode");
        QTest::addColumn<BrisvaneBackgroundSource>("source");
        QTest::addColumn<std::optional<BrisvaneAmbientSnapshot>>("snapshot");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<double>("opacity");
        const auto dynamic = BrisvaneBackgroundSource::dynamic;
        const auto none = std::optional<BrisvaneAmbientSnapshot>();
        // Whether stars show and how opaque they are get decided separately, so a row can expect
        // hidden stars with a definite opacity. Here the snapshot's day wins over midnight on the
        // clock.
        QTest::newRow("dark only, weather says day, at midnight")
            << BrisvaneStarfieldMode::darkOnly << dynamic << std::optional(weather(Condition::clear, true)) << osloTime(6, 1, 0)
            << false << 0.2;
        QTest::newRow("dark only, weather says night, at noon")
            << BrisvaneStarfieldMode::darkOnly << dynamic << std::optional(weather(Condition::clear, false)) << osloTime(6, 1, 12)
            << true << 0.88;
        // This row and the next enclose the morning boundary: without weather, 06:59 still counts
        // as dark and 07:00 does not.
        QTest::newRow("dark only by the clock at 06:59")
            << BrisvaneStarfieldMode::darkOnly << dynamic << none << osloTime(6, 1, 6, 59) << true << 0.88;
        QTest::newRow("dark only by the clock at 07:00")
            << BrisvaneStarfieldMode::darkOnly << dynamic << none << osloTime(6, 1, 7) << false << 0.2;
        QTest::newRow("always at noon, dynamic")
            << BrisvaneStarfieldMode::always << dynamic << none << osloTime(6, 1, 12) << true << 0.2;
        // A custom sky keeps the full 0.88 at noon, whereas the dynamic sky in the row above dims
        // its stars to 0.2 by day.
        QTest::newRow("always at noon, custom")
            << BrisvaneStarfieldMode::always << BrisvaneBackgroundSource::custom << none << osloTime(6, 1, 12) << true << 0.88;
        QTest::newRow("off at night") << BrisvaneStarfieldMode::off << dynamic << none << osloTime(6, 1, 2) << false << 0.88;
    }

    void stars()
    {
        QFETCH(BrisvaneStarfieldMode, mode);
        QFETCH(BrisvaneBackgroundSource, source);
        QFETCH(std::optional<BrisvaneAmbientSnapshot>, snapshot);
        QFETCH(Instant, now);
        QFETCH(bool, shows);
        QFETCH(double, opacity);
        auto config = configuration(source);
        config.starfieldMode = mode;
        const auto plan = planDesktopSky(config, snapshot, now, oslo);
        QCOMPARE(plan.showsStars, shows);
        QCOMPARE(plan.starOpacity, opacity);
    }

    void starGeometry()
    {
        // Positions scale with the sky's size, and at 997 by 991 they come out as whole numbers.
        // Star 0 is centred on (19, 47) and star 1 on (92, 198), a step of 73 across and 151 down.
        // Bounds are the centre minus half the width, so a 3.6 wide star starts 1.8 to the left
        // and above.
        const auto stars = skyStars(QSizeF(997, 991), 0.88);
        QCOMPARE(stars.size(), 100);
        QCOMPARE(stars.at(0), (BrisvaneSkyMark{QRectF(19 - 1.8, 47 - 1.8, 3.6, 3.6), 0.88 * 0.92}));
        QCOMPARE(stars.at(1).bounds.width(), 1.4);
        QCOMPARE(stars.at(1).opacity, 0.88 * 0.52);
        QCOMPARE(stars.at(3).bounds.width(), 2.4);
        QCOMPARE(stars.at(7).opacity, 0.88 * 0.92);
        QCOMPARE(stars.at(1).bounds.center(), QPointF(92, 198));
        // A streak runs from its start to a point 4 to the left and 14 below: (90, 168) to (86,
        // 182).
        QCOMPARE(skyStreaks(QSizeF(991, 983)).at(1), QLineF(90, 168, 86, 182));
        QCOMPARE(skySnow(QSizeF(991, 983)).at(0).bounds, QRectF(7, 31, 3, 3));
    }

    void effectsOnlyOverTheDynamicSky()
    {
        // The configuration has the effects enabled and the weather is rain, so the custom source
        // alone must be what suppresses them.
        auto config = configuration(BrisvaneBackgroundSource::custom);
        auto plan = planDesktopSky(config, weather(Condition::rain, true), osloTime(6, 1, 12), oslo);
        QVERIFY(!plan.showsRavens && !plan.showsShootingStar && !plan.weatherStreaks);

        config.source = BrisvaneBackgroundSource::dynamic;
        plan = planDesktopSky(config, weather(Condition::rain, true), osloTime(6, 1, 12), oslo);
        QVERIFY(plan.showsRavens && plan.showsShootingStar);
        QCOMPARE(plan.weatherStreaks, std::optional(Condition::rain));
        // Fog, cloud and clear sky have nothing falling, so the optional stays empty even with
        // weather effects enabled.
        for (Condition calm : {Condition::fog, Condition::cloudy, Condition::clear})
            QVERIFY(!planDesktopSky(config, weather(calm, true), osloTime(6, 1, 12), oslo).weatherStreaks);
        QVERIFY(!planDesktopSky(config, std::nullopt, osloTime(6, 1, 12), oslo).weatherStreaks);
        config.showsWeatherEffects = false;
        QVERIFY(!planDesktopSky(config, weather(Condition::snow, true), osloTime(6, 1, 12), oslo).weatherStreaks);
    }

    void grainAndContrast()
    {
        auto config = configuration();
        // The grain threshold is exclusive: 0.01 is flattened to 0.0, and 0.011 is the first
        // tested value that gives grain. Its opacity of 0.00165 is 0.15 times that texture.
        config.texture = 0.01;
        QCOMPARE(planDesktopSky(config, std::nullopt, osloTime(6, 1, 12), oslo).grainTexture, 0.0);
        config.texture = 0.011;
        const auto plan = planDesktopSky(config, std::nullopt, osloTime(6, 1, 12), oslo);
        const auto grain = skyGrain(QSizeF(991, 983), plan.grainTexture);
        QCOMPARE(grain.size(), 120);
        QVERIFY(qFuzzyCompare(grain.first().bounds.width(), 0.3632));
        QVERIFY(qFuzzyCompare(grain.first().opacity, 0.00165));
        QCOMPARE(grain.at(1).bounds.topLeft(), QPointF(110, 90));

        // The amount grows in a straight line, 0.72 + 0.72 × contrast, so 0.5 gives 1.08.
        for (auto [contrast, amount] : {std::pair{0.0, 0.72}, {0.5, 1.08}, {1.0, 1.44}}) {
            config.contrast = contrast;
            QVERIFY(qFuzzyCompare(planDesktopSky(config, std::nullopt, osloTime(6, 1, 12), oslo).contrastAmount, amount));
        }
        // Channels are scaled about the middle of their range. With 127.5 as the centre, 255 at
        // 0.72 becomes 127.5 + 91.8 = 219.3, stored as 219. At 1.44, 250 would reach 303.9 and is
        // held at 255.
        QCOMPARE(contrastedChannel(255, 0.72), 219);
        QCOMPARE(contrastedChannel(0, 0.72), 36);
        QCOMPARE(contrastedChannel(200, 1.0), 200);
        QCOMPARE(contrastedChannel(250, 1.44), 255);
    }

    void seasonAccent_data()
    {
        QTest::addColumn<Instant>("now");
        QTest::addColumn<bool>("summer");
        QTest::newRow("31 March") << osloTime(3, 31, 12) << false;
        // The season follows the Oslo date. Midnight on 1 April is still 22:00 on 31 March in UTC,
        // so using UTC dates would fail this row, and the 1 November row likewise.
        QTest::newRow("1 April") << osloTime(4, 1, 0) << true;
        QTest::newRow("31 October") << osloTime(10, 31, 23) << true;
        QTest::newRow("1 November") << osloTime(11, 1, 0) << false;
    }

    void seasonAccent()
    {
        QFETCH(Instant, now);
        QFETCH(bool, summer);
        const auto config = configuration();
        const auto plan = planDesktopSky(config, std::nullopt, now, oslo);
        QCOMPARE(plan.seasonAccent, Rgba::fromHexRGBA(summer ? config.sumarAccentHexRGBA : config.winterAccentHexRGBA));
    }

    void ravensAndTheShootingStarAreDrawnWhereTheyBelong()
    {
        auto config = configuration();
        config.starfieldMode = BrisvaneStarfieldMode::off;
        config.texture = 0;
        // 0.72 + 0.72 × (0.28 / 0.72) is 1, the amount that leaves channels as they are, so
        // contrast does not distort the brightness differences measured below.
        config.contrast = 0.28 / 0.72; // contrast amount 1
        const QSizeF size(800, 600);
        auto plan = planDesktopSky(config, weather(Condition::clear, true), osloTime(6, 1, 12), oslo);
        const QImage with = renderDesktopSky(plan, size);
        // Reusing the same plan with just the two marks off means a pixel difference can come from
        // nothing else.
        plan.showsRavens = plan.showsShootingStar = false;
        const QImage without = renderDesktopSky(plan, size);
        // Offsets are taken from the centre of the 800 by 600 sky at (400, 300), which puts the
        // sampled raven pixel at (557, 430) and the star pixel at (210, 129).
        const QPoint raven(400 + 190 - 33, 300 + 130);
        const QPoint star(400 - 230 + 40, 300 - 150 - 21); // near the bright end, raised by the tilt
        QVERIFY(brightness(with.pixel(raven)) < brightness(without.pixel(raven)) - 60);
        QVERIFY(brightness(with.pixel(star)) > brightness(without.pixel(star)) + 60);
        // A pixel far from both marks must be identical in the two renderings.
        QCOMPARE(with.pixel(10, 10), without.pixel(10, 10));
    }

    void theViewDrawsTheSkyOffscreen()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Brisvane\nBrisvaneDesktopBackground { width: 400; height: 300 }", QUrl());
        // Declared after the engine so that it is destroyed first. Giving the item a visual parent
        // further down does not transfer ownership, so this pointer keeps it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *sky = qobject_cast<BrisvaneDesktopBackground *>(object.get());
        QVERIFY(sky);
        // The background must leave clicks to whatever lies beneath it.
        QCOMPARE(sky->acceptedMouseButtons(), Qt::NoButton);

        auto config = configuration(BrisvaneBackgroundSource::custom);
        config.points = {{QStringLiteral("red"), QStringLiteral("FF0000FF"), 0, 0},
                         {QStringLiteral("blue"), QStringLiteral("0000FFFF"), 1, 1}};
        config.starfieldMode = BrisvaneStarfieldMode::off;
        config.texture = 0;
        sky->setConfiguration(config);
        sky->setFixedNow(osloTime(6, 1, 12));

        QQuickWindow window;
        window.resize(400, 300);
        sky->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage image = window.grabWindow();
        QVERIFY(!image.isNull());
        // On a high-density screen the grab has more pixels than the window has units. Scaling it
        // back lets item coordinates serve as pixel coordinates.
        image = image.scaled(400, 300);
        const QRgb topLeft = image.pixel(3, 3);
        const QRgb bottomRight = image.pixel(396, 296);
        QVERIFY2(qRed(topLeft) > 200 && qBlue(topLeft) < 80, qPrintable(QString::number(topLeft, 16)));
        QVERIFY2(qBlue(bottomRight) > 200 && qRed(bottomRight) < 80, qPrintable(QString::number(bottomRight, 16)));

        // At night under the dynamic sky the first star shows where its formula puts it.
        auto night = configuration();
        night.starfieldMode = BrisvaneStarfieldMode::always;
        night.showsRavens = night.showsShootingStars = false;
        night.texture = 0;
        sky->setConfiguration(night);
        sky->setSnapshot(weather(Condition::clear, false));
        // The repaint comes some time after the setters return, so a fresh frame is grabbed and
        // tested repeatedly until it passes or the wait runs out.
        QTRY_VERIFY([&] {
            const QImage frame = window.grabWindow().scaled(400, 300);
            // Scales star 0 from its (19, 47) in 997 by 991 to this window: 7.6 and 14.2 round to
            // (8, 14). The pixel 6 right and 6 down serves as the nearby background.
            const QPoint first(qRound(19.0 / 997 * 400), qRound(47.0 / 991 * 300));
            return brightness(frame.pixel(first)) > brightness(frame.pixel(first + QPoint(6, 6))) + 150;
        }());
    }
};

// Creates a GUI application, which the window test needs.
QTEST_MAIN(TestDesktopSky)
#include "tst_desktopsky.moc"
