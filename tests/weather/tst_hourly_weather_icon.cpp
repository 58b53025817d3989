/*
 * Tests the hourly weather icon from two sides: the pixels it paints inside a weather stamp loaded
 * from QML, and the moments at which it animates. The drawing test feeds one stamp a clear day, a
 * rainy night and then no art, grabbing the window after each. The motion test builds bare icons
 * in a plain window and changes position, visibility, art and focus one at a time, watching each
 * icon and the shared ticker. Window state arrives through the event loop, so changes there are
 * awaited, not read at once.
 */
#include "support/ViewHarness.h"
#include "weather/views/HourlyWeatherIcon.h"
#include "weather/views/SkyIconTicker.h"

#include <QImage>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(BrisvanePlugin)

using namespace brisvane;

namespace {

// A fixed date in UTC keeps the art independent of the machine's clock and time zone.
Instant utcAt(int hour) { return fromDateTime(QDateTime(QDate(2025, 6, 10), QTime(hour, 0), QTimeZone::utc())); }

HourlyWeatherArt clearDay()
{
    HourlyWeatherArt a;
    a.hour.time = utcAt(12);
    a.hour.symbolCode = QStringLiteral("clearsky_day");
    a.hour.cloudCover = 0;
    return a;
}

// The symbol has no day or night suffix, unlike the one in clearDay, so the night the test expects
// must come from the other fields.
HourlyWeatherArt rainyNight()
{
    HourlyWeatherArt a;
    a.hour.time = utcAt(2);
    a.hour.condition = BrisvaneAmbientSnapshot::Condition::rain;
    a.hour.symbolCode = QStringLiteral("rain");
    a.hour.cloudCover = 0.9;
    a.hour.precipitation = 2;
    return a;
}

// The disc, (255, 205, 93), passes; the cloud, (139, 160, 182), fails on red.
bool isSunYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 150 && qBlue(p) < 130; }

// Blue must lead red by more than 60, so the grey cloud, with 182 against 139, does not count as
// rain.
bool isRainBlue(QRgb p) { return qBlue(p) > 100 && qBlue(p) > qRed(p) + 60; }

} // namespace

class HourlyWeatherIconTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A weather stamp with its icon, drawn still: the design box fills the 40-point icon at
    // the stamp's bottom, so a design point (x, y) is the pixel (x, 14 + y).
    void drawsTheSky()
    {
        testing::ViewHarness view(QStringLiteral("weather/views/"));
        view.window().setColor(Qt::black);
        // No temperature text, and black on black for whatever else uses the text colour, so the
        // colours sampled below come from the icon.
        QQuickItem *stamp = view.load(QStringLiteral("WeatherStamp.qml"),
                                      {{QStringLiteral("temperatureText"), QString()},
                                       {QStringLiteral("accessibleName"), QStringLiteral("Clear, 20 degrees")},
                                       {QStringLiteral("textColor"), QColor(Qt::black)},
                                       {QStringLiteral("sky"), QVariant::fromValue(clearDay())}},
                                      QSize(40, 54));
        QVERIFY(stamp);
        auto *icon = qobject_cast<HourlyWeatherIcon *>(view.item(QStringLiteral("skyIcon")));
        QVERIFY(icon);
        icon->setReduceMotion(true);
        // The pixel positions below all rest on this origin: 54 points of stamp less 40 of icon
        // leave 14 above.
        QCOMPARE(icon->mapToScene(QPointF(0, 0)), QPointF(0, 14));
        QVERIFY(!icon->isNight());

        QImage shot = view.window().grabWindow();
        QVERIFY2(isSunYellow(shot.pixel(12, 24)), qPrintable(QColor(shot.pixel(12, 24)).name()));
        QCOMPARE(QColor(shot.pixel(12, 24)), QColor(0xFF, 0xCD, 0x5D)); // the sun's disc
        QCOMPARE(QColor(shot.pixel(36, 50)), QColor(Qt::black)); // an empty corner

        stamp->setProperty("sky", QVariant::fromValue(rainyNight()));
        // Read before settling, so the icon must take the new art at once; only the picture may
        // lag behind.
        QVERIFY(icon->isNight());
        view.settle();
        shot = view.window().grabWindow();
        QCOMPARE(QColor(shot.pixel(16, 31)), QColor(0x8B, 0xA0, 0xB6)); // inside the grey cloud
        // The first drop, still: from (9.5, 28) to (7.5, 32.5) in the box.
        QVERIFY2(isRainBlue(shot.pixel(8, 14 + 30)), qPrintable(QColor(shot.pixel(8, 44)).name()));
        for (int y = 14; y < 54; ++y)
            for (int x = 0; x < 40; ++x)
                QVERIFY2(!isSunYellow(shot.pixel(x, y)), "no sun at night");

        // Without art the icon draws nothing.
        stamp->setProperty("sky", QVariant());
        view.settle();
        shot = view.window().grabWindow();
        // This pixel was cloud in the previous grab, so black proves the old picture was cleared.
        QCOMPARE(QColor(shot.pixel(16, 31)), QColor(Qt::black));
    }

    // Only icons on screen, in an active window and with motion allowed move, and the shared
    // clock runs only while one does.
    void ticksOnlyVisibleIcons()
    {
        SkyIconTicker &ticker = SkyIconTicker::shared();
        double now = 700000000;
        // Every reading moves time on by 0.05, so frame times grow without depending on the real
        // clock.
        ticker.setClock([&now] { return now += 0.05; });

        QQuickWindow window;
        window.resize(200, 200);
        const auto icon = [&](QQuickItem *parent, double x, bool observesScrolling = true) {
            auto *i = new HourlyWeatherIcon(parent);
            i->setSize(QSizeF(40, 40));
            i->setX(x);
            HourlyWeatherArt art = clearDay();
            art.observesScrollVisibility = observesScrolling;
            i->setArt(QVariant::fromValue(art));
            return i;
        };
        HourlyWeatherIcon *shown = icon(window.contentItem(), 10);
        HourlyWeatherIcon *outside = icon(window.contentItem(), 300);
        HourlyWeatherIcon *hidden = icon(window.contentItem(), 60);
        hidden->setVisible(false);
        // The icon at y 60 lies inside the window, at 160 to 200, but below this 50-point
        // viewport, so only the clip puts it out of sight.
        auto *viewport = new QQuickItem(window.contentItem());
        viewport->setClip(true);
        viewport->setSize(QSizeF(100, 50));
        viewport->setY(100);
        HourlyWeatherIcon *scrolledAway = icon(viewport, 0);
        scrolledAway->setY(60);
        // Same place as the outside icon, but it does not watch scrolling, so it counts as moving
        // even there.
        HourlyWeatherIcon *notScrolling = icon(window.contentItem(), 300, false);
        HourlyWeatherIcon *noArt = icon(window.contentItem(), 110);
        noArt->setArt(QVariant());

        QVERIFY(!ticker.isRunning());
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(shown->isMoving());
        QVERIFY(ticker.isRunning());
        QVERIFY(notScrolling->isMoving());
        for (HourlyWeatherIcon *still : {outside, hidden, scrolledAway, noArt})
            QVERIFY(!still->isMoving());
        // The two are shown and notScrolling.
        QCOMPARE(ticker.movingCount(), qsizetype(2));
        const double first = ticker.frameTime();
        QTRY_VERIFY(ticker.frameTime() > first);

        // Scrolled into view, then reduced motion.
        scrolledAway->setY(20);
        // At y 20 the viewport cuts off its last 10 points; being partly in view is enough.
        QTRY_VERIFY(scrolledAway->isMoving());
        scrolledAway->setReduceMotion(true);
        QTRY_VERIFY(!scrolledAway->isMoving());

        // Moved out of the window and hidden: nothing moves and the clock stops.
        shown->setX(-45);
        // Its position never stops this one, so it has to be hidden before the clock can stop.
        notScrolling->setVisible(false);
        QTRY_VERIFY(!ticker.isRunning());
        QCOMPARE(ticker.movingCount(), qsizetype(0));

        // Back in view: it starts again; another window taking the focus stops it.
        shown->setX(-30);
        // At x -30 a strip of 10 points is back in the window; at -45 the icon ended 5 points
        // short of it.
        QTRY_VERIFY(shown->isMoving());
        QVERIFY(ticker.isRunning());
        QQuickWindow other;
        other.resize(50, 50);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!shown->isMoving());
        // Checked without waiting: the clock must already be stopped once the last moving icon has
        // stopped.
        QVERIFY(!ticker.isRunning());
        window.requestActivate();
        QTRY_VERIFY(shown->isMoving());
        window.hide();
        QTRY_VERIFY(!ticker.isRunning());
    }
};

QTEST_MAIN(HourlyWeatherIconTest)
#include "tst_hourly_weather_icon.moc"
