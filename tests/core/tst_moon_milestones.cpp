#include "core/BrisvaneMoonMilestones.h"
#include "core/DayKeys.h"

#include "support/ProjectionFixtures.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

BrisvaneProjection milestones()
{
    return ProjectionBuilder()
        .fullMoon(QStringLiteral("2025-01-13"))
        .newMoon(QStringLiteral("2025-01-29"), 2, QStringLiteral("Snow"))
        .fullMoon(QStringLiteral("2025-02-12"))
        .newMoon(QStringLiteral("2025-02-28"), 3, QStringLiteral("Crow"))
        .event(
            makeEvent(QStringLiteral("h"), QStringLiteral("holy_day"), QStringLiteral("2025-02-05"), QStringLiteral("🌕 Feast")))
        .build();
}

Instant day(int y, int m, int d) { return utc::instant(y, m, d); }

} // namespace

class MoonMilestonesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relationships_data()
    {
        QTest::addColumn<Instant>("when");
        QTest::addColumn<bool>("sundayStart");
        QTest::addColumn<QString>("title"); // empty: none
        QTest::newRow("full-moon day") << day(2025, 2, 12) << false << "Full Moon";
        QTest::newRow("same week") << day(2025, 2, 10) << false << "Same week as Full Moon";
        QTest::newRow("late the same day") << utc::instant(2025, 2, 10, 23, 30) << false << "Same week as Full Moon";
        QTest::newRow("sunday, monday weeks") << day(2025, 2, 16) << false << "Same week as Full Moon";
        QTest::newRow("sunday, sunday weeks") << day(2025, 2, 16) << true << "Week before New Moon";
        QTest::newRow("week before") << day(2025, 2, 7) << false << "Week before Full Moon";
        QTest::newRow("between: next wins") << day(2025, 2, 19) << false << "Week before New Moon";
        QTest::newRow("holy day with the emoji is no milestone") << day(2025, 2, 5) << false << "Week before Full Moon";
        QTest::newRow("three weeks after the last") << day(2025, 3, 21) << false << "Week after New Moon";
        QTest::newRow("three weeks before the first") << day(2024, 12, 23) << false << "Week before Full Moon";
    }

    void relationships()
    {
        QFETCH(Instant, when);
        QFETCH(bool, sundayStart);
        QFETCH(QString, title);
        const auto relationship =
            moonMilestoneRelationship(milestones(), when, sundayStart ? LunarWeekStart::sunday : LunarWeekStart::monday);
        QCOMPARE(relationship ? relationship->title() : QString(), title);
    }

    void weekCaptionWritesExactDaysAsSameWeek()
    {
        QCOMPARE(moonWeekTitle(milestones(), day(2025, 2, 12)), QStringLiteral("Same week as Full Moon"));
        QCOMPARE(moonWeekTitle(milestones(), day(2025, 2, 7)), QStringLiteral("Week before Full Moon"));
    }

    void noMilestones()
    {
        const auto p = ProjectionBuilder()
                           .event(makeEvent(QStringLiteral("x"), QStringLiteral("solar"), QStringLiteral("2025-02-10"),
                                            QStringLiteral("Solstice")))
                           .build();
        QVERIFY(!moonMilestoneRelationship(p, day(2025, 2, 10)));
        QVERIFY(!moonWeekTitle(p, day(2025, 2, 10)));
        const auto identity = dayIdentity(p, day(2025, 2, 10));
        QCOMPARE(identity.accessibilityTitle(), QStringLiteral("Mánadagr"));
        QCOMPARE(fullMoonGlowStrength(p, day(2025, 2, 10)), 0.0);
    }

    void dayIdentityJoinsItsParts()
    {
        const CivilCalendar english(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom));
        const auto identity = dayIdentity(milestones(), day(2025, 2, 10), LunarWeekStart::monday, english, true);
        QCOMPARE(identity.weekday, LunarWeekday::monday);
        QCOMPARE(identity.accessibilityTitle(), QStringLiteral("Mánadagr, Same week as Full Moon, 10 February 2025"));
        const CivilCalendar american(QTimeZone("America/New_York"), QLocale(QLocale::English, QLocale::UnitedStates));
        // Midnight UTC is still Sunday the 9th in New York.
        const auto west = dayIdentity(milestones(), day(2025, 2, 10), LunarWeekStart::monday, american, true);
        QCOMPARE(west.weekday, LunarWeekday::sunday);
        QCOMPARE(west.gregorianDateText, QStringLiteral("February 9, 2025"));
        QVERIFY(!dayIdentity(milestones(), day(2025, 2, 10)).gregorianDateText);
    }

    void glow()
    {
        QCOMPARE(fullMoonGlowStrength(milestones(), day(2025, 2, 12)), 1.0);
        QCOMPARE(fullMoonGlowStrength(milestones(), day(2025, 2, 11)), 0.5);
        QCOMPARE(fullMoonGlowStrength(milestones(), day(2025, 2, 13)), 0.5);
        QCOMPARE(fullMoonGlowStrength(milestones(), day(2025, 2, 14)), 0.0);
    }

    void numberWords()
    {
        QCOMPARE(oldNorseNumber::word(21), QStringLiteral("21"));
        QCOMPARE(oldNorseNumber::word(21, true), QStringLiteral("21"));
        QCOMPARE(oldNorseNumber::word(7, true), QStringLiteral("Sjau"));
        QCOMPARE(oldNorseNumber::word(3, true), QStringLiteral("Þrír"));
        QCOMPARE(oldNorseNumber::word(0), QStringLiteral("0"));
        QCOMPARE(oldNorseNumber::word(-4), QStringLiteral("-4"));
        QCOMPARE(oldNorseNumber::basicWords().size(), 20);
    }
};

QTEST_GUILESS_MAIN(MoonMilestonesTest)
#include "tst_moon_milestones.moc"
