/*
 * Checks how instants turn into UTC day keys and back, and how weekdays are named, numbered and
 * ordered. dayString() writes a key and parseDay() reads it leniently, giving the start of that
 * UTC day, so a round trip drops the time of day. The weekday tests use numbers that start at 0
 * for Monday and take the weekday of an instant in UTC unless a calendar is passed. The tests
 * share no state and can run in any order.
 */
#include "core/CivilCalendar.h"
#include "core/DayKeys.h"
#include "core/LunarWeek.h"

#include <QTest>

using namespace brisvane;

class DayKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayStringIsTheUtcDate()
    {
        // 00:30 on 1 March in a zone two hours ahead of UTC is still 28 February in UTC.
        const QDateTime local(QDate(2025, 3, 1), QTime(0, 30), QTimeZone(7200));
        QCOMPARE(dayString(fromDateTime(local)), QStringLiteral("2025-02-28"));
        QCOMPARE(dayString(utc::instant(1, 1, 1)), QStringLiteral("0001-01-01"));
        // Half a second before 1970 must round down to its day; rounding towards zero from the
        // epoch would give 1970-01-01.
        QCOMPARE(dayString(utc::instant(1969, 12, 31, 23, 59, 59.5)), QStringLiteral("1969-12-31"));
    }

    // The rows fit one procedure: take the first ten characters, split them at hyphens, drop
    // pieces that are not numbers and require exactly three numbers. Month and day carry over
    // instead of being refused, so month 13 of 2025 becomes January 2026 and day 0 of March the
    // last day of February.
    void parseDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("plain") << "2025-02-10"
                               << "2025-02-10";
        QTest::newRow("timestamp after the key") << "2025-02-10T23:30:00Z"
                                                 << "2025-02-10";
        QTest::newRow("no leading zeros") << "2025-3-5"
                                          << "2025-03-05";
        QTest::newRow("month 13 carries") << "2025-13-01"
                                          << "2026-01-01";
        QTest::newRow("month 0 goes back") << "2025-00-10"
                                           << "2024-12-10";
        QTest::newRow("31 April") << "2025-04-31"
                                  << "2025-05-01";
        QTest::newRow("day 0") << "2025-03-00"
                               << "2025-02-28";
        QTest::newRow("plus sign") << "+2025-+2-9"
                                   << "2025-02-09";
        // The text has eleven characters; the cut leaves +2025-+2-1, hence 1 February and not the
        // 10th.
        QTest::newRow("only ten characters count") << "+2025-+2-10"
                                                   << "2025-02-01";
        QTest::newRow("doubled hyphens") << "2025--2--9"
                                         << "2025-02-09";
        QTest::newRow("a letter piece is dropped") << "2025-a-2-3"
                                                   << "2025-02-03";
        QTest::newRow("two letters leave two numbers") << "2025-ab-10"
                                                       << "";
        QTest::newRow("slashes") << "2025/02/10"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digits only") << "20250210"
                                     << "";
        // A 2 with a space before it does not count as a number, so two numbers remain and the
        // text is refused.
        QTest::newRow("spaces") << "2025- 2-10"
                                << "";
        QTest::newRow("four numbers") << "1-2-3-4"
                                      << "";
        // The accent joins the final 0 into one visible character, so the cut keeps it, the last
        // piece is no number and two remain. Counting UTF-16 units would cut the accent off and
        // accept the day.
        QTest::newRow("combining mark joins the tenth character") << "2025-02-10\u0301"
                                                                  << "";
        // The cut leaves 999999999- here, one number instead of three, which is enough to refuse
        // it.
        QTest::newRow("huge year") << "999999999-1-1"
                                   << "";
    }

    void parseDay()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The slot has the same name as the function and hides it inside the class, so the
        // qualifier is needed.
        const auto day = brisvane::parseDay(text);
        if (expected.isEmpty()) {
            QVERIFY(!day);
            return;
        }
        QVERIFY(day);
        QCOMPARE(dayString(*day), expected);
        // The result is already the first instant of its UTC day, so taking the start of day
        // changes nothing.
        QCOMPARE(utc::startOfDay(*day), *day);
    }

    void roundTripOverCenturies()
    {
        // A step of 13 days shares no factor with 7, so the walk meets each weekday. The range
        // takes in 1900 and 2100, which have no leap day, and 2000, which has one. 50000.25
        // seconds is 13:53:20.25, a time the key has to lose.
        for (qint64 d = utc::daysFromCivil(1899, 12, 25); d < utc::daysFromCivil(2101, 1, 8); d += 13) {
            const Instant noonish = utc::startOfDay(d) + Seconds(50000.25);
            QCOMPARE(*brisvane::parseDay(dayString(noonish)), utc::startOfDay(d));
        }
    }

    // The short Norse name is the first three letters in upper case with their accents kept, as in
    // óðinsdagr to ÓÐI.
    void weekdays_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("norse");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("english");
        QTest::newRow("mon") << 0 << "mánadagr"
                             << "MÁN"
                             << "MON";
        QTest::newRow("tue") << 1 << "týsdagr"
                             << "TÝS"
                             << "TUE";
        QTest::newRow("wed") << 2 << "óðinsdagr"
                             << "ÓÐI"
                             << "WED";
        QTest::newRow("thu") << 3 << "þórsdagr"
                             << "ÞÓR"
                             << "THU";
        QTest::newRow("fri") << 4 << "frjádagr"
                             << "FRJ"
                             << "FRI";
        QTest::newRow("sat") << 5 << "laugardagr"
                             << "LAU"
                             << "SAT";
        QTest::newRow("sun") << 6 << "sunnudagr"
                             << "SUN"
                             << "SUN";
    }

    void weekdays()
    {
        QFETCH(int, raw);
        QFETCH(QString, norse);
        QFETCH(QString, shortName);
        QFETCH(QString, english);
        const LunarWeekday day = *lunarWeekday::fromNumber(raw);
        QCOMPARE(lunarWeekday::norseName(day), norse);
        QCOMPARE(lunarWeekday::norseShort(day), shortName);
        QCOMPARE(lunarWeekday::englishShort(day), english);
        // Names must be in composed form, with á as one code point. A decomposed name looks the
        // same but compares unequal as a QString.
        QCOMPARE(lunarWeekday::norseName(day), lunarWeekday::norseName(day).normalized(QString::NormalizationForm_C));
    }

    void weekdayForDateFollowsTheCalendar()
    {
        QVERIFY(!lunarWeekday::fromNumber(7) && !lunarWeekday::fromNumber(-1));
        // Midnight UTC on Monday 10 February is 19:00 on Sunday in New York, so the calendar's
        // zone decides the weekday.
        const Instant mondayMidnight = utc::instant(2025, 2, 10);
        QCOMPARE(lunarWeekday::forDate(mondayMidnight), LunarWeekday::monday);
        const CivilCalendar newYork(QTimeZone("America/New_York"));
        QCOMPARE(lunarWeekday::forDate(mondayMidnight, newYork), LunarWeekday::sunday);
        // Platform numbers run differently: 1 is Sunday here, while fromNumber(1) is Tuesday.
        // Mixing the two gives a wrong day without an error.
        QCOMPARE(lunarWeekday::fromPlatformWeekday(0), LunarWeekday::saturday);
        QCOMPARE(lunarWeekday::fromPlatformWeekday(1), LunarWeekday::sunday);
    }

    void weekStarts()
    {
        QCOMPARE(lunarWeekStart::fromString(QStringLiteral("sunday")), LunarWeekStart::sunday);
        // Matching is case-sensitive, so the capital letter is enough for a refusal.
        QVERIFY(!lunarWeekStart::fromString(QStringLiteral("Monday")));
        QCOMPARE(lunarWeekStart::weekdays(LunarWeekStart::sunday).first(), LunarWeekday::sunday);
        QCOMPARE(lunarWeekStart::weekdays(LunarWeekStart::sunday).last(), LunarWeekday::saturday);
        QCOMPARE(lunarWeekStart::weekdays(LunarWeekStart::monday), lunarWeekday::allValues());
        QCOMPARE(lunarWeekStart::norseTitle(LunarWeekStart::sunday), QStringLiteral("sunnudagr"));
        // Row o holds the blanks for a Monday start, then for a Sunday start: o itself and (o + 1)
        // % 7. For o = 6 that is six blanks or none.
        const int expected[7][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}};
        for (int o = 0; o < 7; ++o) {
            QCOMPARE(lunarWeekStart::leadingBlankCount(LunarWeekStart::monday, o), expected[o][0]);
            QCOMPARE(lunarWeekStart::leadingBlankCount(LunarWeekStart::sunday, o), expected[o][1]);
        }
    }
};

QTEST_GUILESS_MAIN(DayKeysTest)
#include "tst_day_keys.moc"
