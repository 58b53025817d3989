// The application's window over a calendar store seeded by this test: its --screenshot shows
// the current lunation's grid with the store's events drawn in it, and --report-first-frame
// names each start-up step up to the first frame with that content.
#include "core/BrisvaneAppearance.h"
#include "core/CivilCalendar.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#include "platform/defaults/UserDefaults.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace brisvane;

namespace {

const QColor kCalendarColour(230, 30, 200);

int pixelsWhere(const QImage &image, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

// Within `tolerance` of the colour in every channel.
std::function<bool(QColor)> near(QColor colour, int tolerance)
{
    return [=](QColor c) {
        return std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
            std::abs(c.blue() - colour.blue()) <= tolerance;
    };
}

} // namespace

class AppMonthScreenshotTest : public QObject
{
    Q_OBJECT

    // The store, settings and environment of a run of the application in `folder`.
    static void seed(const QTemporaryDir &folder, QProcessEnvironment &env)
    {
        const QString data = folder.filePath(QStringLiteral("data"));
        {
            // Where the application keeps its store: its own folder in the data home.
            auto opened = SqliteCalendarStore::open(data + QStringLiteral("/Brisvane/calendar.sqlite"));
            QVERIFY(opened.ok());
            SqliteCalendarStore &store = *opened.value();
            QFuture<AccessAnswer> access = store.requestFullAccess(EntityType::event);
            access.waitForFinished();
            QVERIFY(access.result().granted);
            StoreCalendar calendar = *store.defaultCalendarForNewEvents();
            calendar.color = CalendarColor{kCalendarColour.redF(), kCalendarColour.greenF(), kCalendarColour.blueF(), 1};
            QVERIFY(store.saveCalendar(calendar).ok());

            // Around today in this machine's zone, which the application shares: a three-day
            // trip drawn as a bar and a lunch drawn as a chip.
            const CivilCalendar local = CivilCalendar::current();
            const Instant today = local.startOfDay(currentInstant());
            StoreEvent trip;
            trip.calendarIdentifier = calendar.calendarIdentifier;
            trip.title = QStringLiteral("Fixture trip");
            trip.isAllDay = true;
            trip.start = *local.startOfDayAdding(today, -1);
            trip.end = *local.startOfDayAdding(today, 2);
            QVERIFY(store.saveEvent(trip, Span::thisEvent).ok());
            StoreEvent lunch;
            lunch.calendarIdentifier = calendar.calendarIdentifier;
            lunch.title = QStringLiteral("Fixture lunch");
            lunch.start = today + Seconds(12 * 3600);
            lunch.end = today + Seconds(13 * 3600);
            QVERIFY(store.saveEvent(lunch, Span::thisEvent).ok());
        }

        {
            // The window follows the chosen appearance; this test reads the dark colours.
            UserDefaults group(folder.filePath(QStringLiteral("config/Brisvane/group.com.fenwarden.brisvane.json")));
            group.setString(QStringLiteral("calendarAppearance"), QStringLiteral("dark"));
        }

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        // Nothing reachable: the baseline alone gives the current lunation.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        // Its own store, never the desktop's, and no first-start question over the window.
        env.insert(QStringLiteral("BRISVANE_CALENDAR_STORE"), QStringLiteral("local"));
    }

private Q_SLOTS:
    void screenshotShowsTheSeededMonth()
    {
        QTemporaryDir folder;
        QProcessEnvironment env;
        seed(folder, env);
        if (QTest::currentTestFailed())
            return;
        const QString shotPath = folder.filePath(QStringLiteral("window.png"));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--screenshot"), shotPath});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);

        const QImage shot = QImage(shotPath).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 1120 && shot.height() >= 760);
        // The trip's bar: the calendar's colour at 86 % over the dark cells, at least a cell
        // wide (a piece over a moon feast day is fainter).
        const QColor ground = calendarTheme::cellBackground(BrisvaneColorScheme::dark);
        const auto mix = [&](float c, float g) { return c * 0.86f + g * 0.14f; };
        const QColor capsule =
            QColor::fromRgbF(mix(kCalendarColour.redF(), ground.redF()), mix(kCalendarColour.greenF(), ground.greenF()),
                             mix(kCalendarColour.blueF(), ground.blueF()));
        const int bar = pixelsWhere(shot, near(capsule, 30));
        QVERIFY2(bar > 100 * 10, qPrintable(QString::number(bar)));
        // Today's red border.
        const int red = pixelsWhere(shot, [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; });
        QVERIFY2(red > 200, qPrintable(QString::number(red)));
    }

    // Each step once, in the order the main thread passes them, the first frame with the
    // window's content last; the baseline's reading on its worker may end anywhere between.
    void reportFirstFrameNamesEachStep()
    {
        QTemporaryDir folder;
        QProcessEnvironment env;
        seed(folder, env);
        if (QTest::currentTestFailed())
            return;
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--report-first-frame")});
        QVERIFY(app.waitForFinished(60000));
        QCOMPARE(app.exitCode(), 0);
        QStringList steps; // on the main thread
        QList<double> times;
        int baselineReads = 0;
        double baselineRead = 0;
        for (const QByteArray &line : app.readAllStandardOutput().trimmed().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            QCOMPARE(parts.size(), 2);
            bool ok = false;
            const double ms = parts.at(1).toDouble(&ok);
            QVERIFY2(ok && ms >= 0, line.constData());
            if (parts.at(0) == "baseline-read") {
                ++baselineReads;
                baselineRead = ms;
                continue;
            }
            QVERIFY2(times.isEmpty() || ms >= times.last(), line.constData());
            steps << QString::fromUtf8(parts.at(0));
            times << ms;
        }
        QCOMPARE(steps,
                 (QStringList{"main", "application", "engine", "store-open", "views-compiled", "window-created", "events-loaded",
                              "content-ready", "first-frame"}));
        QCOMPARE(baselineReads, 1);
        QVERIFY(baselineRead <= times.last());
    }
};

QTEST_MAIN(AppMonthScreenshotTest)
#include "tst_app_month_screenshot.moc"
