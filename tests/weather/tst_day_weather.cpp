/*
 * Checks how a list of forecast points is reduced to one civil day: which hour stands for the day,
 * how much rain falls in total, and what the day's summary holds. Qt Test runs each test slot once
 * per row of the slot with the same name plus `_data`. Rows give hours as plain numbers, and the
 * helpers turn these into instants counted from local midnight. A rain total exists only where the
 * precipitation windows account for the whole day; the summary rows build on this and show what is
 * reported when the total, or the hours themselves, are absent.
 */
#include "weather/DayWeatherQueries.h"

#include <QLocale>
#include <QTest>

using namespace brisvane;
using namespace brisvane::DayWeatherQueries;
using Condition = BrisvaneAmbientSnapshot::Condition;
using Point = BrisvaneWeatherForecastPoint;

// A window: its local start (hour of the day, may run past 24 or below 0), its length in
// hours and its amount; a negative amount stands for none.
struct Window
{
    double startHour;
    double lengthHours;
    double amount;
};

// `QTest::addColumn` and `QFETCH` carry row values through Qt's meta-type system, so the types
// used as columns are declared here, at global scope.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<BrisvaneDayWeather>)

namespace {

// The test runs in New York.
const CivilCalendar calendar = CivilCalendar::current();

// The hour is elapsed time since midnight, not a clock reading: 36 gives noon on 11 June and -12
// noon on 9 June. The two agree here because no clock change falls near the default day.
Instant local(double hour, CivilDate day = {2026, 6, 10}) { return *calendar.instant(day, 0, 0) + Seconds(hour * 3600.0); }

// Leaves the precipitation window unset, so these points carry weather but add nothing to a rain
// total.
Point hourAt(double hour, Condition condition = Condition::cloudy, double temperature = 10, double wind = 2)
{
    Point p;
    p.time = local(hour);
    p.condition = condition;
    p.temperature = temperature;
    p.windSpeed = wind;
    return p;
}

// Keeps the order of the list, since some rows depend on unsorted or inserted windows. A negative
// amount leaves start, end and amount all unset; an amount of 0 still makes a real, dry window.
QList<Point> windows(const QList<Window> &list, CivilDate day = {2026, 6, 10})
{
    QList<Point> out;
    for (const Window &w : list) {
        Point p;
        p.time = *calendar.instant(day, 0, 0) + Seconds(w.startHour * 3600.0);
        if (w.amount >= 0) {
            p.precipitationStart = p.time;
            p.precipitationEnd = p.time + Seconds(w.lengthHours * 3600.0);
            p.precipitationAmount = w.amount;
        }
        out.append(p);
    }
    return out;
}

// The range is half open: 0 to 24 gives 24 one-hour windows, which at the default amount add up to
// 2.4.
QList<Window> hourly(int from, int to, double amount = 0.1)
{
    QList<Window> out;
    for (int h = from; h < to; ++h)
        out.append({double(h), 1, amount});
    return out;
}

} // namespace

class DayWeatherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void representativeHour_data()
    {
        QTest::addColumn<QList<double>>("hours");
        QTest::addColumn<double>("chosen"); // -1: none
        // Both hours lie 30 minutes from noon. In this tie, as in the next two rows, the point
        // that comes first in the list wins, not the earlier one.
        QTest::newRow("11:30 and 12:30") << QList<double>{11.5, 12.5} << 11.5;
        QTest::newRow("11:00 and 13:00") << QList<double>{11, 13} << 11.0;
        QTest::newRow("13:00 and 11:00") << QList<double>{13, 11} << 13.0;
        QTest::newRow("06:00, 12:00, 18:00") << QList<double>{6, 12, 18} << 12.0;
        QTest::newRow("only 23:00") << QList<double>{23} << 23.0;
        // -12 and 36 are noon on the days before and after. They are nearer to a noon than 01:00
        // is, but belong to other dates.
        QTest::newRow("neighbouring days nearer noon") << QList<double>{-12, 1, 36} << 1.0;
        // 24 is the midnight that already belongs to the next day, so neither hour counts.
        QTest::newRow("other days only") << QList<double>{-1, 24} << -1.0;
        QTest::newRow("no hours") << QList<double>{} << -1.0;
    }

    void representativeHour()
    {
        QFETCH(QList<double>, hours);
        QFETCH(double, chosen);
        QList<Point> forecast;
        for (double h : hours)
            forecast.append(hourAt(h));
        // 03:00 only names the day; the choice is measured from noon, not from this instant.
        const auto hour = representativeWeather(forecast, local(3), calendar);
        QCOMPARE(hour.has_value(), chosen >= 0);
        if (hour)
            QCOMPARE(hour->time, local(chosen));
        // Asking with another hour of the same day must still give all of that day's hours, from 0
        // up to but not including 24.
        QCOMPARE(hourlyWeather(forecast, local(20), calendar).size(),
                 std::count_if(hours.begin(), hours.end(), [](double h) { return h >= 0 && h < 24; }));
    }

    void rainTotal_data()
    {
        QTest::addColumn<QList<Window>>("forecast");
        QTest::addColumn<std::optional<double>>("total");
        const std::optional<double> none;
        QTest::newRow("24 hours") << hourly(0, 24) << std::optional(2.4);
        QList<Window> gap = hourly(0, 24);
        gap.removeAt(13);
        QTest::newRow("one hour missing") << gap << none;
        QList<Window> noAmount = hourly(0, 24);
        // A point without a window neither adds rain nor breaks the coverage made by its
        // neighbours.
        noAmount.insert(5, {5, 1, -1});
        QTest::newRow("an hour without a window beside them") << noAmount << std::optional(2.4);
        QTest::newRow("six-hour windows on the day's quarters")
            << QList<Window>{{0, 6, 1}, {6, 6, 0.5}, {12, 6, 0}, {18, 6, 2}} << std::optional(3.5);
        // A dry window may reach over midnight because none of its amount has to be divided: 1 +
        // 0.5 + 0.25 = 1.75.
        QTest::newRow("dry windows across both midnights")
            << QList<Window>{{-3, 6, 0}, {3, 6, 1}, {9, 6, 0.5}, {15, 6, 0.25}, {21, 6, 0}} << std::optional(1.75);
        // It is unknown how much of the 0.2 fell after midnight, so there is no total at all
        // rather than an estimate.
        QTest::newRow("a wet window across midnight")
            << QList<Window>{{-3, 6, 0.2}, {3, 6, 1}, {9, 6, 0.5}, {15, 6, 0.25}, {21, 6, 0}} << none;
        QTest::newRow("first window after the day starts") << hourly(5, 24) << none;
        QTest::newRow("windows run out") << hourly(0, 18) << none;
        QTest::newRow("windows sorted by their start")
            << QList<Window>{{18, 6, 2}, {0, 6, 1}, {12, 6, 0}, {6, 6, 0.5}} << std::optional(3.5);
        QList<Window> overlap = hourly(0, 24);
        // Hour 0 is already counted when this wet window from 0 to 6 arrives. Adding it would
        // count rain twice, so the total is given up.
        overlap.insert(1, {0, 6, 1});
        QTest::newRow("a wet window overlapping counted hours") << overlap << none;
        QList<Window> dryOverlap = hourly(0, 24);
        // Hour 0 gives 0.1, hours 1 to 5 are skipped, and hours 6 to 23 give 1.8, which makes 1.9.
        dryOverlap.insert(1, {0, 6, 0});
        // The dry window moves coverage to 06:00; the wet hours it spans are passed over.
        QTest::newRow("a dry window overlapping counted hours") << dryOverlap << std::optional(1.9);
        QList<Window> backwards = hourly(0, 24);
        // The window runs from 03:00 back to 02:00. Its amount of 5 must not reach the total.
        backwards.insert(3, {3, -1, 5});
        QTest::newRow("a window ending before it starts") << backwards << std::optional(2.4);
    }

    void rainTotal()
    {
        QFETCH(QList<Window>, forecast);
        QFETCH(std::optional<double>, total);
        const auto got = DayWeatherQueries::rainTotal(windows(forecast), local(15), calendar);
        QCOMPARE(got.has_value(), total.has_value());
        // Repeated sums of 0.1 are not exact in binary, hence the tolerance.
        if (got)
            QVERIFY2(qAbs(*got - *total) < 1e-9, qPrintable(QString::number(*got)));
    }

    // 8 March 2026 has 23 hours in New York, 1 November 25.
    void rainTotalOverClockChanges_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hours");
        QTest::newRow("spring forward") << 3 << 8 << 23;
        QTest::newRow("fall back") << 11 << 1 << 25;
    }

    void rainTotalOverClockChanges()
    {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hours);
        const CivilDate date{2026, month, day};
        // Sums of 0.5 are exact, so plain equality works: 11.5 for 23 hours and 12.5 for 25.
        QCOMPARE(DayWeatherQueries::rainTotal(windows(hourly(0, hours, 0.5), date), local(12, date), calendar), hours * 0.5);
        // One hour short of the day's true length leaves a gap at its end. A fixed 24-hour day
        // would fail here on the longer date.
        QCOMPARE(DayWeatherQueries::rainTotal(windows(hourly(0, hours - 1, 0.5), date), local(12, date), calendar), std::nullopt);
    }

    void daySummary_data()
    {
        QTest::addColumn<QList<Point>>("forecast");
        QTest::addColumn<bool>("withSnapshot");
        QTest::addColumn<Instant>("day");
        QTest::addColumn<std::optional<BrisvaneDayWeather>>("summary");
        QList<Point> day = windows(hourly(0, 24));
        // Temperatures cycle from 8 to 14. Rain is set only at noon and the strong wind only at
        // 20:00, so the summary must take its condition from the midday hour and its wind from the
        // day's maximum.
        for (qsizetype i = 0; i < day.size(); ++i) {
            day[i].condition = i == 12 ? Condition::rain : Condition::cloudy;
            day[i].temperature = 8 + i % 7;
            day[i].windSpeed = i == 20 ? 9.5 : 1;
        }
        // Hours 5 to 23 still include 8 and 14, so only the rain fields change: the amount becomes
        // 0 and is marked incomplete.
        QList<Point> partial = day.mid(5);
        const Instant today = local(12);
        QTest::newRow("whole day") << day << false << today
                                   << std::optional(BrisvaneDayWeather{Condition::rain, 8, 14, 2.4, 9.5, true, true});
        QTest::newRow("first hours gone") << partial << true << today
                                          << std::optional(BrisvaneDayWeather{Condition::rain, 8, 14, 0, 9.5, true, false});
        // The one point is 06:00 tomorrow. The snapshot stands in for today, with its single
        // temperature as both low and high.
        QTest::newRow("today without hours, snapshot shown")
            << QList<Point>{hourAt(30)} << true << today
            << std::optional(BrisvaneDayWeather{Condition::snow, -2.5, -2.5, 0.7, 6, true, false});
        QTest::newRow("today without hours or snapshot")
            << QList<Point>{} << false << today << std::optional<BrisvaneDayWeather>();
        // 36 selects 11 June, which has no hours. The snapshot describes the present, so it does
        // not stand in for another day.
        QTest::newRow("another day without hours")
            << QList<Point>{hourAt(12)} << true << local(36) << std::optional<BrisvaneDayWeather>();
    }

    void daySummary()
    {
        QFETCH(QList<Point>, forecast);
        QFETCH(bool, withSnapshot);
        QFETCH(Instant, day);
        QFETCH(std::optional<BrisvaneDayWeather>, summary);
        std::optional<BrisvaneAmbientSnapshot> snapshot;
        if (withSnapshot) {
            snapshot.emplace();
            snapshot->condition = Condition::snow;
            snapshot->temperature = -2.5;
            snapshot->precipitation = 0.7;
            snapshot->windSpeed = 6;
        }
        // The `true` comes back as `isStale` in each summary, and 09:00 on 10 June is what makes
        // that date today.
        const auto got = weather(forecast, snapshot, true, day, calendar, local(9));
        QCOMPARE(got.has_value(), summary.has_value());
        if (!got)
            return;
        QCOMPARE(got->condition, summary->condition);
        QCOMPARE(got->lowTemperature, summary->lowTemperature);
        QCOMPARE(got->highTemperature, summary->highTemperature);
        QVERIFY(qAbs(got->precipitation - summary->precipitation) < 1e-9);
        QCOMPARE(got->windSpeed, summary->windSpeed);
        QCOMPARE(got->isStale, summary->isStale);
        QCOMPARE(got->precipitationComplete, summary->precipitationComplete);
        if (!got->precipitationComplete)
            QCOMPARE(got->precipitationSummary(), "Rain coverage incomplete");
    }

    void precipitationSummary_data()
    {
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("whole") << 2.0 << english << "2 mm";
        QTest::newRow("one digit") << 1.5 << english << "1.5 mm";
        QTest::newRow("rounded to one digit") << 1.46 << english << "1.5 mm";
        // The decision to drop the decimal follows the rounding, so 0.04 reads "0 mm" and not "0.0
        // mm".
        QTest::newRow("rounds to whole") << 0.04 << english << "0 mm";
        QTest::newRow("German") << 1.5 << QLocale(QLocale::German, QLocale::Germany) << "1,5 mm";
    }

    void precipitationSummary()
    {
        QFETCH(double, millimetres);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        const BrisvaneDayWeather day{Condition::rain, 1, 2, millimetres, 3, false, true};
        QCOMPARE(day.precipitationSummary(locale), text);
    }
};

// The tests need no window system, so this main creates only a core application. The moc include
// below is required because the `Q_OBJECT` class is defined in a source file.
QTEST_GUILESS_MAIN(DayWeatherTest)
#include "tst_day_weather.moc"
