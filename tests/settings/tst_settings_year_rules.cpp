/*
 * Tests the year settings' rules without a window: which year label a selected day shows in a
 * given time zone, when that civil day starts, and which start points are refused and with what
 * hint. The data rows build their eras, zones and drafts through the small helpers at the top.
 * Each draft that the model does not clamp is judged twice, by yearStartProblem() and by a real
 * YearCountModel, and the two must agree.
 */
#include "preferences/YearCountModel.h"
#include "settings/SelectedDayYear.h"
#include "settings/YearStartDraft.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace brisvane;

namespace {

// Looks an era up by id among the presets. An id that is not there gives a default-constructed
// era, not a failure, so the ids in the data rows must match yearCountPresets().
YearCountEra preset(const QString &id)
{
    for (const YearCountEra &era : yearCountPresets())
        if (era.id == id)
            return era;
    return {};
}

// The name must be an IANA zone id known to the system's time zone data. QTimeZone does not throw
// on an unknown one but becomes invalid.
CivilCalendar zone(const char *name) { return CivilCalendar(QTimeZone(QByteArray(name))); }

// Leaves rollover and startsAtOne at the defaults of YearStartDraft.
// draftLimitsMatchTheYearCount() passes those on to the model unchanged.
YearStartDraft draft(const QString &label, qint64 year, qint64 month, qint64 day, const QString &explanation = {})
{
    YearStartDraft d;
    d.label = label;
    d.year = year;
    d.month = month;
    d.day = day;
    d.explanation = explanation;
    return d;
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside any namespace, and ahead of the
// test that uses YearStartDraft as a column type.
Q_DECLARE_METATYPE(brisvane::YearStartDraft)

class TestSettingsYearRules : public QObject
{
    Q_OBJECT

private slots:
    // The label of the day the calendar selected, on that day's own date in each zone: the
    // rollover day shows its new year both sides of UTC.
    void yearLabelReckonsOnTheSelectedCivilDay_data()
    {
        QTest::addColumn<QString>("era");
        QTest::addColumn<QString>("zoneName");
        QTest::addColumn<QString>("dayKey");
        QTest::addColumn<QString>("label");
        // UTC midnight of 11 March 2025 is 20:00 on 10 March in New York. Reckoning from that
        // instant's local date would give Year 5, the label of the next row.
        QTest::newRow("anniversary, west, rollover day") << "covid"
                                                         << "America/New_York"
                                                         << "2025-03-11"
                                                         << "Year 6";
        QTest::newRow("anniversary, west, day before") << "covid"
                                                       << "America/New_York"
                                                       << "2025-03-10"
                                                       << "Year 5";
        // In Tokyo UTC midnight is 09:00 on the same date, so this row covers the side of UTC
        // where the date does not slip back.
        QTest::newRow("anniversary, east, rollover day") << "covid"
                                                         << "Asia/Tokyo"
                                                         << "2025-03-11"
                                                         << "Year 6";
        // Honolulu is ten hours behind UTC: midnight UTC on 4 July is 14:00 on 3 July there.
        QTest::newRow("anniversary, far west") << "us"
                                               << "Pacific/Honolulu"
                                               << "2025-07-04"
                                               << "Year 250";
        // Here a slip of one day would show the wrong calendar year: UTC midnight is 16:00 on 31
        // December 2024 in Los Angeles.
        QTest::newRow("january first, west") << "jesus"
                                             << "America/Los_Angeles"
                                             << "2025-01-01"
                                             << "Year 2025";
        QTest::newRow("new year's eve, west") << "jesus"
                                              << "America/Los_Angeles"
                                              << "2024-12-31"
                                              << "Year 2024";
        // This era turns on the first day of summer, 24 April in 2025, so the label steps from
        // 1095 to 1096 between this row and the next.
        QTest::newRow("first summer day, west") << "althing"
                                                << "America/New_York"
                                                << "2025-04-24"
                                                << "Year 1096";
        QTest::newRow("day before summer, west") << "althing"
                                                 << "America/New_York"
                                                 << "2025-04-23"
                                                 << "Year 1095";
        QTest::newRow("utc") << "covid"
                             << "UTC"
                             << "2025-03-11"
                             << "Year 6";
    }
    void yearLabelReckonsOnTheSelectedCivilDay()
    {
        QFETCH(QString, era);
        QFETCH(QString, zoneName);
        QFETCH(QString, dayKey);
        QFETCH(QString, label);
        // The temporary from toLatin1() lives until the end of the full expression, so the pointer
        // stays valid while zone() copies the text into its own QByteArray.
        QCOMPARE(selectedDayYearLabel(preset(era), dayKey, zone(zoneName.toLatin1().constData())), label);
    }

    void yearLabelUsesTheUsersZoneByDefault()
    {
        // TZ is New York here: the rollover day's UTC midnight is the evening before.
        QCOMPARE(selectedDayYearLabel(preset(QStringLiteral("covid")), u"2025-03-11"), QStringLiteral("Year 6"));
    }

    void aZoneThatSkipsTheDayKeepsTheUtcMidnight()
    {
        // Samoa went from 29 to 31 December 2011.
        const Instant skipped = utc::instant(2011, 12, 30);
        // Apia had no 30 December 2011, so there is no local start of day to return and the
        // instant comes back unchanged.
        QCOMPARE(civilStartOfSelectedDay(skipped, zone("Pacific/Apia")), skipped);
        const Instant kept = utc::instant(2011, 12, 31);
        // The next day does exist there. The check is on the local date of the result, not on its
        // exact instant.
        QCOMPARE(zone("Pacific/Apia").date(civilStartOfSelectedDay(kept, zone("Pacific/Apia"))), (CivilDate{2011, 12, 31}));
    }

    // The sheet holds "Add" back exactly where the year count would refuse the era.
    void draftLimitsMatchTheYearCount_data()
    {
        QTest::addColumn<YearStartDraft>("input");
        QTest::addColumn<int>("problem");
        // The problems are stored as int, so the enum needs no metatype of its own and a failed
        // comparison prints numbers.
        const auto P = [](YearStartProblem p) { return static_cast<int>(p); };
        const QString name100 = QString(100, QLatin1Char('n'));
        // Each repeat is two code points, which take four UTF-16 units, so the string has size()
        // 400 but 100 visible characters. The row that uses it passes only if the limit counts
        // visible characters.
        QString skinTones;
        for (int i = 0; i < 100; ++i)
            skinTones += QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");

        QTest::newRow("plain") << draft("Mine", 1990, 5, 17) << P(YearStartProblem::none);
        QTest::newRow("empty name") << draft("", 1990, 5, 17) << P(YearStartProblem::blankName);
        QTest::newRow("blank name") << draft(" \n\t ", 1990, 5, 17) << P(YearStartProblem::blankName);
        // Three whitespace characters surround the 100 letters, so the limit has to apply to the
        // trimmed name.
        QTest::newRow("100 characters, padded") << draft("  " + name100 + "\n", 1990, 5, 17) << P(YearStartProblem::none);
        QTest::newRow("101 characters") << draft(name100 + "n", 1990, 5, 17) << P(YearStartProblem::nameTooLong);
        QTest::newRow("100 emoji with modifiers") << draft(skinTones, 1990, 5, 17) << P(YearStartProblem::none);
        // Both ends of the range are allowed: -5000 and 5000 pass, and one year further on either
        // side is refused.
        QTest::newRow("earliest year") << draft("A", -5000, 1, 1) << P(YearStartProblem::none);
        QTest::newRow("latest year") << draft("A", 5000, 12, 31) << P(YearStartProblem::none);
        QTest::newRow("year before") << draft("A", -5001, 1, 1) << P(YearStartProblem::yearOutOfRange);
        QTest::newRow("year after") << draft("A", 5001, 1, 1) << P(YearStartProblem::yearOutOfRange);
        // 2001 is not a leap year, yet 29 February passes: the day is checked against the month
        // alone. 30 February is refused even in the leap year 2000.
        QTest::newRow("29 February") << draft("A", 2001, 2, 29) << P(YearStartProblem::none);
        QTest::newRow("30 February") << draft("A", 2000, 2, 30) << P(YearStartProblem::noSuchDay);
        QTest::newRow("31 April") << draft("A", 2000, 4, 31) << P(YearStartProblem::noSuchDay);
        QTest::newRow("month 0") << draft("A", 2000, 0, 1) << P(YearStartProblem::noSuchDay);
        QTest::newRow("month 13") << draft("A", 2000, 13, 1) << P(YearStartProblem::noSuchDay);
        QTest::newRow("day 0") << draft("A", 2000, 1, 0) << P(YearStartProblem::noSuchDay);
        QTest::newRow("day 32") << draft("A", 2000, 1, 32) << P(YearStartProblem::noSuchDay);
        // The explanation is trimmed like the name: 2002 characters with the padding, 2000 without
        // it.
        QTest::newRow("2000 in explanation, padded")
            << draft("A", 2000, 1, 1, " " + QString(2000, QLatin1Char('e')) + "\n") << P(YearStartProblem::none);
        QTest::newRow("2001 in explanation")
            << draft("A", 2000, 1, 1, QString(2001, QLatin1Char('e'))) << P(YearStartProblem::explanationTooLong);
    }
    void draftLimitsMatchTheYearCount()
    {
        QFETCH(YearStartDraft, input);
        QFETCH(int, problem);
        const YearStartProblem found = yearStartProblem(input);
        QCOMPARE(static_cast<int>(found), problem);

        // The model clamps a month or day outside 1...12 and 1...31 rather than refusing it;
        // the sheet's fields cannot hold one.
        if (input.month < 1 || input.month > 12 || input.day < 1 || input.day > 31)
            return;
        // Each row gets a new directory and model, so no era from an earlier row can affect the
        // result.
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        YearCountModel model(defaults);
        const bool added = model.addCustom(input.label, input.year, input.month, input.day, input.explanation, input.rollover,
                                           input.startsAtOne);
        // The model must accept the era exactly when the draft check finds no problem. For 31
        // April both have to refuse.
        QCOMPARE(added, found == YearStartProblem::none);
    }

    void everyProblemHasItsOwnHint()
    {
        QVERIFY(yearStartHint(YearStartProblem::none).isEmpty());
        QSet<QString> hints;
        // The list is written by hand, so a new problem has to be added here and the 5 below
        // raised with it.
        for (const YearStartProblem p : {YearStartProblem::blankName, YearStartProblem::nameTooLong, YearStartProblem::noSuchDay,
                                         YearStartProblem::yearOutOfRange, YearStartProblem::explanationTooLong}) {
            QVERIFY(!yearStartHint(p).isEmpty());
            // Holds every hint to at most 60 UTF-16 units.
            QVERIFY(yearStartHint(p).size() <= 60);
            hints.insert(yearStartHint(p));
        }
        // A set drops duplicates, so five entries mean that no two problems share a hint.
        QCOMPARE(hints.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestSettingsYearRules)
#include "tst_settings_year_rules.moc"
