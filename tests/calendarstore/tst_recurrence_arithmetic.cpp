/*
 * Holds the date arithmetic for recurrence rules to libical's answers. Named rules and rules drawn
 * from a seeded generator go through one comparison, which checks the last instants of the rules
 * first and then the instances in several windows. Those checks work on wall times, plain seconds
 * since 1 January 2001 with no zone in them. The store tests then put instances on a zone's clock
 * and look at what a calendar store returns, in which order, and whether an SQLite file turned
 * back to an earlier layout still gives the same events.
 */
#include "StoreFixture.h"

#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/SqliteSchema.h"
#include "platform/calendarstore/WallClock.h"
#include "support/TestSeed.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace brisvane;
using namespace brisvane::test;
using brisvane::testing::testSeed;

namespace {

using Method = RecurrenceExpansion::Method;

// The day on which wall time zero falls. wallOf() takes it off and describe() adds it back, so the
// two have to share it.
const qint64 kDay2001 = utc::daysFromCivil(2001, 1, 1);

// Each civil day counts the same number of seconds, even one with a DST change, because no zone is
// involved. wallOf(2001, 1, 2, 3600) is 90000, and dates before 2001 come out negative.
double wallOf(qint64 year, int month, int day, double secondsOfDay = 0)
{
    return static_cast<double>(utc::daysFromCivil(year, month, day) - kDay2001) * kSecondsPerDay + secondsOfDay;
}

QString describe(double wall)
{
    // Rounding down rather than toward zero keeps the time of day positive before 2001: -3600
    // becomes day -1 with 82800 seconds left, printed as 2000-12-31+82800.0s.
    const double days = std::floor(wall / kSecondsPerDay);
    const CivilDate d = utc::civilFromDays(static_cast<qint64>(days) + kDay2001);
    return QString::asprintf("%04lld-%02d-%02d+%.1fs", static_cast<long long>(d.year), d.month, d.day,
                             wall - days * kSecondsPerDay);
}

QString describe(const QList<RecurrenceRule> &rules, double start)
{
    QStringList texts;
    for (const auto &r : rules)
        texts << recurrence::rruleText(r);
    return texts.join(QLatin1String(" + ")) + QStringLiteral(" from ") + describe(start);
}

// The first place two instance lists part, or an empty text when they agree.
QString difference(const std::vector<double> &got, const std::vector<double> &wanted)
{
    // Running to the longer length also catches a list that is only the beginning of the other.
    // Times must be equal to the last bit, so half a second or a rounding error counts as a
    // difference.
    for (std::size_t i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        if (i < got.size() && i < wanted.size() && got[i] == wanted[i])
            continue;
        return QStringLiteral("at %1: got %2, libical %3 (%4 vs %5 instances)")
            .arg(i)
            .arg(i < got.size() ? describe(got[i]) : QStringLiteral("nothing"))
            .arg(i < wanted.size() ? describe(wanted[i]) : QStringLiteral("nothing"))
            .arg(got.size())
            .arg(wanted.size());
    }
    return QString();
}

// Random rules of the forms libical reads as RFC 5545 does, weighted toward month ends, leap
// days, odd week starts and numbered weekdays. Left out, as libical gets them wrong: weeks of
// the year, a daily rule with a negative day of the month, a yearly rule with days of the
// month but no months, and starts that are not an instance of their rule (RFC 5545 leaves
// those undefined, and libical counts their first week differently).
class RuleMaker
{
public:
    // One generator feeds all draws, so a seed fixes the whole sequence. Adding, removing or
    // reordering a draw anywhere changes the rules that come after it.
    explicit RuleMaker(quint32 seed)
        : m_random(seed)
    {
    }

    // Gives 0 to n - 1, so n must be at least 1. Callers that need a value from 1 up add the 1
    // themselves.
    int below(int n) { return static_cast<int>(m_random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(std::initializer_list<T> values)
    {
        // A value listed twice is drawn twice as often: {1, 2, 2, 3} gives 2 half of the time. An
        // empty list would leave nothing to point at.
        return *(values.begin() + below(static_cast<int>(values.size())));
    }

    double start()
    {
        // Years 1995 to 2030. The one century year among them is 2000, which is a leap year, so
        // the year % 4 test below is enough to allow 29 February.
        const int year = 1995 + below(36);
        int month = 1 + below(12);
        int day = 1 + below(28);
        if (chance(35)) {
            const auto length = static_cast<int>(utc::daysFromCivil(year, month + 1, 1) - utc::daysFromCivil(year, month, 1));
            // The cap keeps the day inside its month: 31 drawn for April becomes 30, which is a
            // month end again.
            day = std::min(length, pick({28, 29, 30, 31}));
            if (chance(30) && year % 4 == 0)
                month = 2, day = 29;
        }
        // 02:30 falls in a DST gap in New York and Oslo; a fraction of a second rides along.
        double time = chance(15) ? 2.5 * 3600 : below(24) * 3600.0 + pick({0, 15, 30, 45}) * 60.0;
        if (chance(5))
            time += 0.5;
        return wallOf(year, month, day, time);
    }

    RecurrenceRule rule(double startWall, const QTimeZone &zone)
    {
        // Draws until a rule passes both checks, because candidate() picks its parts independently
        // and they can contradict each other: months {2} with days {30} names a date that does not
        // exist. Rejected draws still advance the generator.
        for (;;) {
            RecurrenceRule r = candidate(startWall, zone);
            if (recurrence::isValid(r) && ArithmeticRule::make(r, startWall, std::nullopt)->producesInstances())
                return r;
        }
    }

    // The rule's first instance from the start on: where a series made from it starts.
    static double synced(const RecurrenceRule &rule, double startWall)
    {
        // The end is dropped first because candidate() may put UNTIL as much as 200 days before
        // the start, which would leave no first instance to find.
        RecurrenceRule open = rule;
        open.recurrenceEnd.reset();
        // The instance after a count of one is the first. The start's fraction of a second is
        // added back on, so a start at 09:00:00.5 gives a first instance that also ends in .5;
        // rounding down makes this hold for negative walls too.
        return ArithmeticRule::make(open, startWall, std::nullopt)->lastOfCount(1) + (startWall - std::floor(startWall));
    }

private:
    QList<int> some(std::initializer_list<int> values, int most)
    {
        // Values may repeat in the result, so rules that name the same month or day twice are part
        // of the test.
        QList<int> out;
        const int n = 1 + below(most);
        for (int i = 0; i < n; ++i)
            out << pick(values);
        return out;
    }

    // Numbered weekdays count within a month unless `inYear`.
    QList<RecurrenceDayOfWeek> weekdays(bool numbered, bool inYear, int most)
    {
        QList<RecurrenceDayOfWeek> out;
        const int n = 1 + below(most);
        for (int i = 0; i < n; ++i) {
            // Position 0 leaves the weekday unnumbered. Positions such as 20 or 53 can only count
            // within a year, as a month has at most five of any weekday.
            int position = 0;
            if (numbered && chance(70))
                position = inYear && chance(40) ? pick({10, 20, -20, 52, 53}) : pick({1, 2, 3, 4, 5, -1, -2, -5});
            out.push_back({1 + below(7), position});
        }
        return out;
    }

    RecurrenceRule candidate(double startWall, const QTimeZone &zone)
    {
        using F = RecurrenceFrequency;
        RecurrenceRule r;
        // Weekly and monthly are listed twice, so each comes up in a third of the draws, daily and
        // yearly in a sixth each.
        r.frequency = pick({F::daily, F::weekly, F::weekly, F::monthly, F::monthly, F::yearly});
        r.interval = chance(65) ? 1 : pick({2, 2, 3, 4, 5, 6, 12, 26});
        const bool yearly = r.frequency == F::yearly;
        const bool monthly = r.frequency == F::monthly;
        if (chance(yearly ? 45 : 12)) {
            // An example of the conflict avoided below: a monthly rule with interval 12 that
            // starts in January visits only Januaries, so months {2} would never match.
            r.monthsOfTheYear = some({1, 2, 2, 3, 6, 9, 11, 12}, 3);
            if (monthly)
                r.interval = 1; // else the months may never meet the interval, and libical searches to year 20000
        }
        if (chance(r.frequency == F::weekly ? 60 : yearly ? 30 : monthly ? 40 : 15)) {
            // Once months are given, a yearly rule's numbered weekdays count within each month, so
            // the positions that reach up to 53 are allowed only when no months were drawn.
            r.daysOfTheWeek = weekdays(monthly || yearly, yearly && r.monthsOfTheYear.empty(), r.frequency == F::weekly ? 4 : 2);
            if (r.frequency == F::weekly) { // a day named twice is left to libical: keep most rules arithmetic
                QList<RecurrenceDayOfWeek> unique;
                for (const auto &d : r.daysOfTheWeek)
                    if (!unique.contains(d))
                        unique.push_back(d);
                r.daysOfTheWeek = unique;
            }
        }
        // Weekdays and days of the month together rarely meet: fewer of those, as libical
        // searches far for them.
        if (r.frequency != F::weekly && (!yearly || !r.monthsOfTheYear.empty()) &&
            chance(r.frequency == F::daily       ? 10
                       : r.daysOfTheWeek.empty() ? 35
                                                 : 10))
            r.daysOfTheMonth = r.frequency == F::daily ? some({1, 13, 15, 28, 29, 30, 31}, 3)
                                                       : some({1, 2, 13, 15, 28, 29, 30, 31, -1, -2, -7, -31}, 3);
        if (chance(30))
            r.firstDayOfTheWeek = 1 + below(7);
        // A set position picks from the dates the other parts produce within one period, so it is
        // only added to a rule that already has weekdays.
        if (chance(8)) {
            if (yearly && chance(50))
                r.daysOfTheYear = some({1, 60, 100, 366, -1}, 2);
            else if ((monthly || yearly) && !r.daysOfTheWeek.empty())
                r.setPositions = {pick({1, -1})};
        }
        // Three draws in ten give a count, three give an UNTIL, and the other four leave the rule
        // open.
        const int end = below(10);
        if (end < 3) {
            // libical's calendar ends in 2582: counts that stay within about 300 years of periods.
            const int periods = r.frequency == F::daily ? 109500 : r.frequency == F::weekly ? 15600 : monthly ? 3600 : 300;
            r.recurrenceEnd =
                RecurrenceEnd{std::nullopt, 1 + below(std::min(chance(20) ? 3000 : 300, std::max(1, periods / r.interval / 2)))};
        } else if (end < 6) {
            // UNTIL as an instant, read back on the zone's clock: sometimes before the start.
            const double wall = startWall + (below(30 * 366) - 200) * kSecondsPerDay + below(86400);
            r.recurrenceEnd = RecurrenceEnd{wallclock::toInstant(wall, zone), 0};
        }
        return r;
    }

    QRandomGenerator m_random;
};

} // namespace

// Where libical follows RFC 5545, the date arithmetic must give exactly what it gives: the
// same last instants for counted rules and the same instances in any window.
class RecurrenceArithmeticTest : public QObject
{
    Q_OBJECT

    // Compares both ways of expanding over the given windows; empty when they agree.
    static QString compare(const QList<RecurrenceRule> &rules, double start, const QTimeZone &zone,
                           const std::vector<std::pair<double, double>> &windows)
    {
        const auto ends = RecurrenceExpansion::ruleEnds(rules, start, zone);
        // libical's calendar stops in 2582: nothing to hold a longer counted rule to.
        if (std::any_of(ends.begin(), ends.end(), [](const auto &e) { return e && *e > wallOf(2500, 1, 1); }))
            return QString();
        const auto referenceEnds = RecurrenceExpansion::ruleEnds(rules, start, zone, Method::libical);
        if (ends != referenceEnds)
            return QStringLiteral("last instants differ: ") + describe(rules, start);
        // Both expansions get the same ends, already found equal, so a difference in a window can
        // only come from how the instances themselves are worked out.
        const RecurrenceExpansion fast(rules, start, ends);
        const RecurrenceExpansion reference(rules, start, ends, Method::libical);
        for (const auto &[from, to] : windows) {
            const QString diff = difference(fast.instances(from, to), reference.instances(from, to));
            if (!diff.isEmpty())
                return describe(rules, start) + QStringLiteral(" window ") + describe(from) + QStringLiteral(" .. ") +
                    describe(to) + QStringLiteral(": ") + diff;
        }
        return QString();
    }

private slots:
    // Rules whose reading is easy to get wrong, each over forty years and paged month by month.
    void namedRules_data()
    {
        QTest::addColumn<QString>("rrule");
        QTest::addColumn<QString>("start"); // yyyy-MM-dd hh:mm on the wall clock
        // Months without a 31st are skipped, not moved to their last day: 31 January is followed
        // by 31 March.
        QTest::newRow("31st of each month") << "FREQ=MONTHLY;BYMONTHDAY=31"
                                            << "2001-01-31 09:00";
        // The day comes from the start, and steps landing in shorter months give nothing. After
        // January 2004 the steps reach June, November, April, September and February, so the next
        // instance is 31 July 2006.
        QTest::newRow("monthly from the 31st") << "FREQ=MONTHLY;INTERVAL=5"
                                               << "2003-08-31 09:00";
        QTest::newRow("29 February yearly") << "FREQ=YEARLY"
                                            << "2004-02-29 00:00";
        // The interval keeps counting through years without a 29 February: 2003, 2006 and 2009
        // give nothing, and 2012 is the next instance.
        QTest::newRow("29 February every 3 years") << "FREQ=YEARLY;INTERVAL=3;BYMONTH=2;BYMONTHDAY=29"
                                                   << "2000-02-29 12:00";
        // Each month has a last day, so the 250th instance is 249 months after the first, on 31
        // October 2010.
        QTest::newRow("last day, counted") << "FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=250"
                                           << "1990-01-31 23:30";
        // The start is the first Friday of January 1999, not the fifth, so the first date that
        // matches is 29 January.
        QTest::newRow("5th friday") << "FREQ=MONTHLY;BYDAY=5FR"
                                    << "1999-01-01 18:00";
        QTest::newRow("first and last sunday") << "FREQ=MONTHLY;INTERVAL=2;BYDAY=1SU,-1SU"
                                               << "1997-09-07 09:00";
        QTest::newRow("every sunday of some months") << "FREQ=MONTHLY;BYMONTH=3,10;BYDAY=SU"
                                                     << "2010-03-07 02:30";
        // The two parts narrow each other: only a 13th that is also a Friday counts, first on 13
        // February 1998.
        QTest::newRow("friday 13th") << "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"
                                     << "1997-09-02 09:00";
        // Without months the number counts within the year. The first Monday of 1997 is 6 January,
        // and 19 weeks later is 19 May.
        QTest::newRow("20th monday of the year") << "FREQ=YEARLY;BYDAY=20MO"
                                                 << "1997-05-19 09:00";
        QTest::newRow("last weekday of the year") << "FREQ=YEARLY;BYDAY=-1MO,-1FR"
                                                  << "1997-05-19 09:00";
        // The Tuesday from the 2nd to the 8th is the one after the first Monday. From 5 November
        // 1996 the next is 7 November 2000.
        QTest::newRow("election day") << "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8"
                                      << "1996-11-05 09:00";
        QTest::newRow("every other sunday") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU"
                                            << "2020-03-08 09:00";
        // The week start decides which Sunday goes with which Tuesday. With weeks from Sunday, 5
        // August is followed by 17 and 19 August; with weeks from Monday it would be 10 and 19
        // August.
        QTest::newRow("week from sunday") << "FREQ=WEEKLY;INTERVAL=2;COUNT=40;BYDAY=TU,SU;WKST=SU"
                                          << "1997-08-05 09:00";
        QTest::newRow("week from wednesday") << "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,TU;WKST=WE"
                                             << "2015-06-22 07:00";
        // A week may straddle the edge of the listed months, and each day is judged alone: Monday
        // 26 February 1990 counts, Friday 2 March does not.
        QTest::newRow("weekly in winter") << "FREQ=WEEKLY;BYDAY=MO,FR;BYMONTH=12,1,2"
                                          << "1990-01-01 08:00";
        QTest::newRow("daily on the 7th and 30th") << "FREQ=DAILY;BYMONTHDAY=7,30"
                                                   << "2001-01-07 08:00";
        // The three-day step runs on outside June. From 30 May 1995 it reaches Friday 2 June,
        // which is not a listed weekday, and then Monday 5 June, the first match.
        QTest::newRow("every 3 days in june") << "FREQ=DAILY;INTERVAL=3;BYMONTH=6;BYDAY=MO,TU,WE"
                                              << "1995-05-30 08:00";
        // This UNTIL is 19:00 on 29 February in New York, so the midnight of 29 February is the
        // last instance and that of 1 March is left out.
        QTest::newRow("until on the wall clock") << "FREQ=DAILY;UNTIL=20200301T000000Z"
                                                 << "2019-11-01 00:00";
        // The position applies after the weekdays are gathered: 30 April 2000 is a Sunday, so that
        // month gives Friday the 28th.
        QTest::newRow("last weekday of the month") << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"
                                                   << "2000-01-31 09:00";
    }
    void namedRules()
    {
        QFETCH(QString, rrule);
        QFETCH(QString, start);
        const auto rule = recurrence::ruleFromRRule(rrule);
        QVERIFY(rule);
        const QDateTime read = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd hh:mm"));
        const double wall =
            wallOf(read.date().year(), read.date().month(), read.date().day(), read.time().msecsSinceStartOfDay() / 1000.0);
        // The long window checks stepping on from the start. The pages begin twelve years in,
        // where each must find its place without the ones before, and 42-day windows set 29.53
        // days apart overlap, with edges at changing times of day.
        std::vector<std::pair<double, double>> windows{{wall, wall + 40 * 366 * kSecondsPerDay}};
        for (int page = 0; page < 40; ++page) {
            const double from = wall + 12 * 366 * kSecondsPerDay + page * 29.53 * kSecondsPerDay;
            windows.emplace_back(from, from + 42 * kSecondsPerDay);
        }
        const QString diff = compare({*rule}, wall, QTimeZone("America/New_York"), windows);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The zones differ in kind: New York and Oslo change their clocks on different dates,
    // Kathmandu has an offset of 5:45 hours, and Apia skipped 30 December 2011 altogether.
    void randomRules_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("New York") << "America/New_York" << 1u;
        QTest::newRow("Oslo") << "Europe/Oslo" << 2u;
        QTest::newRow("Kathmandu") << "Asia/Kathmandu" << 3u;
        QTest::newRow("Apia") << "Pacific/Apia" << 4u;
    }
    void randomRules()
    {
        QFETCH(QString, zone);
        QFETCH(quint32, seed);
        const QTimeZone tz(zone.toUtf8());
        RuleMaker make(testSeed(seed));
        for (int n = 0; n < 500; ++n) {
            double start = make.start();
            QList<RecurrenceRule> rules{make.rule(start, tz)};
            // The drawn start need not match the rule, so it moves to the first instance. This has
            // to come before the windows and the second rule, which are both placed from the
            // start.
            start = RuleMaker::synced(rules.front(), start);
            if (make.chance(5)) { // a second rule, when it also gives the start
                const RecurrenceRule second = make.rule(start, tz);
                if (RuleMaker::synced(second, start) == start)
                    rules.push_back(second);
            }
            const double year = 365.2425 * kSecondsPerDay;
            // Offsets in whole days put window edges at the start's own time of day, so instances
            // can fall exactly on an edge and show whether it is included. The zero ends are
            // placeholders, filled in below once their beginnings are drawn.
            std::vector<std::pair<double, double>> windows{
                {start - 10 * kSecondsPerDay, start + 60 * kSecondsPerDay}, // the start
                {start + make.below(35 * 366) * kSecondsPerDay, 0}, // six weeks anywhere
                {start + make.below(35 * 366) * kSecondsPerDay, 0},
                {start + make.below(30) * year + make.below(86400), 0}, // three years
            };
            windows[1].second = windows[1].first + 42 * kSecondsPerDay;
            windows[2].second = windows[2].first + 42 * kSecondsPerDay + 0.5;
            windows[3].second = windows[3].first + 3 * year;
            const QString diff = compare(rules, start, tz, windows);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
            if (n % 10 == 0) { // counting from the start, as a series split does
                const auto ends = RecurrenceExpansion::ruleEnds(rules, start, tz);
                const double before = start + make.below(5 * 366) * kSecondsPerDay;
                QCOMPARE(RecurrenceExpansion(rules, start, ends).countBefore(before),
                         RecurrenceExpansion(rules, start, ends, Method::libical).countBefore(before));
            }
        }
    }

    // Through the store in each zone: the occurrences of a window are the libical instances
    // put on the zone's clock (DST gaps, Apia's lost day) and overlapping the window.
    void storeAgreesWithLibical_data() { randomRules_data(); }
    void storeAgreesWithLibical()
    {
        QFETCH(QString, zone);
        QFETCH(quint32, seed);
        const QTimeZone tz(zone.toUtf8());
        const wallclock::ZoneClock &clock = wallclock::clock(tz);
        InMemoryCalendarStore store;
        store.requestFullAccess(EntityType::event).waitForFinished();
        // The added 100 keeps these rules from repeating the sequence that randomRules() draws for
        // the same zone.
        RuleMaker make(testSeed(seed + 100));
        for (int n = 0; n < 40; ++n) {
            const double start = make.start();
            const RecurrenceRule rule = make.rule(start, tz);
            StoreEvent e = timedEvent(store, QStringLiteral("series %1").arg(n), clock.toInstant(RuleMaker::synced(rule, start)));
            e.timeZone = zone;
            e.recurrenceRules = {rule};
            const auto saved = store.saveEvent(e, Span::thisEvent);
            QVERIFY(saved.ok());
            // Read back from the saved event rather than reusing the drawn wall time: a start in a
            // DST gap is moved when it becomes an instant, and the reference has to begin where
            // the stored series does.
            const double wall = clock.fromInstant(saved->start);
            // The ends come from libical too, so nothing in the reference depends on the
            // arithmetic under test.
            const auto ends = RecurrenceExpansion::ruleEnds(saved->recurrenceRules, wall, tz, Method::libical);
            const RecurrenceExpansion reference(saved->recurrenceRules, wall, ends, Method::libical);
            for (int w = 0; w < 3; ++w) {
                const Instant from = saved->start + Seconds((make.below(20 * 366) - 30) * kSecondsPerDay + make.below(86400));
                const Instant to = from + Seconds(42 * kSecondsPerDay);
                QList<Instant> wanted;
                // The reference window is wider than the real one because putting a wall time on
                // the clock can move it by a gap. In Apia an instance on the skipped 30 December
                // lands a day later, so a window opening on the 31st has to look further back. The
                // exact overlap is tested below.
                for (double i :
                     reference.instances(clock.fromInstant(from) - 2 * kSecondsPerDay, clock.fromInstant(to) + kSecondsPerDay)) {
                    const Instant s = clock.toInstant(i);
                    // An occurrence counts if it starts before the window's end and its one hour
                    // runs past the window's beginning; merely touching either edge is not enough.
                    if (s < to && s + Seconds(3600) > from)
                        wanted << s;
                }
                QList<Instant> got;
                // The store keeps the series from earlier rounds, so the results are narrowed to
                // the one just saved.
                for (const auto &o : store.events(from, to))
                    if (o.eventIdentifier == saved->eventIdentifier)
                        got << o.start;
                QVERIFY2(got == wanted, qPrintable(describe(saved->recurrenceRules, wall)));
            }
        }
    }

    // Many occurrences share a start: the window still comes ordered by start, identifier and
    // occurrence date, and a year holds what its months hold.
    void windowOrder_data() { addStoreRows(); }
    void windowOrder()
    {
        QFETCH(QString, store);
        QTemporaryDir dir;
        const auto s = makeStore(store, dir);
        // Only two times of day and three first dates are used, so many series collide on the same
        // start. The zones are mixed as well: every third series is floating, the others are in
        // UTC.
        for (int i = 0; i < 24; ++i) {
            StoreEvent e = timedEvent(*s, QStringLiteral("series %1").arg(i), at(2024, 1, 1 + i % 3, i % 2 ? 9 : 15));
            e.timeZone = i % 3 == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("UTC"));
            e.recurrenceRules = {rule(i % 4 ? RecurrenceFrequency::daily : RecurrenceFrequency::weekly)};
            QVERIFY(s->saveEvent(e, Span::thisEvent).ok());
        }
        for (int i = 0; i < 40; ++i)
            QVERIFY(s->saveEvent(timedEvent(*s, QStringLiteral("single %1").arg(i), at(2025, 3, 1 + i % 20, i % 2 ? 9 : 15)),
                                 Span::thisEvent)
                        .ok());
        QVERIFY(s->saveEvent(timedEvent(*s, QStringLiteral("from last year"), at(2024, 12, 31, 23), 3), Span::thisEvent).ok());
        // One occurrence moved onto another time that others share.
        const auto day = s->events(at(2025, 3, 5), at(2025, 3, 6));
        auto moved =
            std::find_if(day.begin(), day.end(), [](const StoreEvent &e) { return e.title == QStringLiteral("series 1"); });
        QVERIFY(moved != day.end());
        StoreEvent change = *moved;
        // Series 1 runs at 09:00; this moves one occurrence to 15:00, among the series with even
        // numbers, while the rest of the series stays in place.
        change.start = at(2025, 3, 5, 15);
        change.end = change.start + Seconds(3600);
        QVERIFY(s->saveEvent(change, Span::thisEvent).ok());

        // Mirrors the order the store must keep, with later keys used only on a tie. The titles
        // play no part in it.
        const auto before = [](const StoreEvent &a, const StoreEvent &b) {
            if (a.start != b.start)
                return a.start < b.start;
            if (const int c = a.eventIdentifier.compare(b.eventIdentifier); c != 0)
                return c < 0;
            return a.occurrenceDate < b.occurrenceDate;
        };
        const auto year = s->events(at(2025, 1, 1), at(2026, 1, 1));
        QVERIFY(std::is_sorted(year.begin(), year.end(), before));
        std::size_t months = 0;
        for (int m = 1; m <= 12; ++m) {
            const auto month = s->events(at(2025, m, 1), m == 12 ? at(2026, 1, 1) : at(2025, m + 1, 1));
            QVERIFY(std::is_sorted(month.begin(), month.end(), before));
            months += month.size();
        }
        // The sums agree only if no occurrence runs over the edge between two months, as it would
        // then be counted in both. New test events here must keep to that.
        QCOMPARE(year.size(), months);
        // Of the 24 series, 18 are daily and 6 weekly, which gives at least 18 * 365 + 6 * 52 =
        // 6882 occurrences in 2025. The single events come on top, so the total has to be greater.
        QVERIFY(year.size() > 18 * 365 + 6 * 52);
    }

    // A file written before the window index opens upgraded and answers the same windows.
    void earlierFileUpgrades()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("calendar.sqlite"));
        std::vector<StoreEvent> wanted;
        {
            auto opened = SqliteCalendarStore::open(path);
            QVERIFY(opened.ok());
            auto &store = *opened.value();
            store.requestFullAccess(EntityType::event).waitForFinished();
            StoreEvent e = timedEvent(store, QStringLiteral("weekly"), at(2020, 1, 6, 9));
            e.recurrenceRules = {rule(RecurrenceFrequency::weekly)};
            QVERIFY(store.saveEvent(e, Span::thisEvent).ok());
            QVERIFY(store.saveEvent(timedEvent(store, QStringLiteral("single"), at(2025, 2, 3, 10)), Span::thisEvent).ok());
            wanted = store.events(at(2025, 1, 1), at(2025, 3, 1));
            // Eight Mondays, from 6 January to 24 February 2025, and the single event. The count
            // makes sure that the later comparison is not between two empty lists.
            QCOMPARE(wanted.size(), std::size_t(9));
        }
        // Runs statements on a connection of its own, past the store, and returns the first column
        // of each row as text, or a "failed" entry for a statement that did not run.
        const auto sql = [&](const QStringList &statements) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path);
            QStringList answers;
            if (db.open())
                for (const QString &text : statements) {
                    QSqlQuery q(db);
                    if (!q.exec(text))
                        answers << QStringLiteral("failed: ") + text;
                    while (q.next())
                        answers << q.value(0).toString();
                }
            db.close();
            return answers;
        };
        // Takes the file back to version 1: the old index returns, the window index and a later
        // column go, and the version number is lowered so that the next open has an upgrade to do.
        // The checkpoint first moves what is still in the write-ahead log into the main file.
        QVERIFY(
            sql({QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"),
                 QStringLiteral("CREATE INDEX events_range ON events (range_start, range_end)"),
                 QStringLiteral("DROP INDEX events_window"), QStringLiteral("ALTER TABLE calendars DROP COLUMN subscription_url"),
                 QStringLiteral("UPDATE schema_version SET version = 1")})
                .filter(QStringLiteral("failed"))
                .isEmpty());
        // Removed out here because Qt wants no live copies of the connection at this point; those
        // inside the lambda are gone once it returns. The name is then free for the second call.
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        {
            // Opening does the upgrade. The block closes the store again before the file is read
            // with raw SQL.
            auto reopened = SqliteCalendarStore::open(path);
            QVERIFY(reopened.ok());
            QCOMPARE(reopened.value()->events(at(2025, 1, 1), at(2025, 3, 1)), wanted);
        }
        // Sorting by name makes the list comparable, and the full comparison also proves that the
        // old events_range index is gone, not just that the new one exists.
        const QStringList schema =
            sql({QStringLiteral("SELECT version FROM schema_version"),
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'events_%' ORDER BY name")});
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        QCOMPARE(schema,
                 (QStringList{QString::number(sqliteschema::kCurrentVersion), QStringLiteral("events_series"),
                              QStringLiteral("events_window")}));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included after
// it.
QTEST_GUILESS_MAIN(RecurrenceArithmeticTest)
#include "tst_recurrence_arithmetic.moc"
