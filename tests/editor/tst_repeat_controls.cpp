/*
 * Tests the rules that decide what an event editor shows for repeating, availability, invitations
 * and the scope of a change, all as plain functions without widgets. Choices and stored metadata
 * go in; labels, option lists or structs of row flags come out, and these are compared whole, so
 * an extra row fails a test just as a missing one does. Slots ending in _data supply the rows for
 * the slot of the same name. The tests share no state.
 */
#include "editor/AdvancedSectionRules.h"
#include "editor/RepeatControls.h"

#include <QTest>

using namespace brisvane;
using namespace brisvane::repeatcontrols;
using namespace brisvane::advancedfields;

using Rows = RepeatRows;

class RepeatControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepperLabel_data()
    {
        QTest::addColumn<RepeatChoice>("choice");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("label");
        QTest::newRow("daily") << RepeatChoice::daily << 1 << "Every 1 day(s)";
        QTest::newRow("weekly") << RepeatChoice::weekly << 2 << "Every 2 week(s)";
        QTest::newRow("monthly") << RepeatChoice::monthly << 3 << "Every 3 month(s)";
        QTest::newRow("yearly, at the top") << RepeatChoice::yearly << 999 << "Every 999 year(s)";
        // Without a frequency there is no unit to name, so the label falls back to "interval(s)"
        // and still shows the number.
        QTest::newRow("keep has no frequency") << RepeatChoice::keep << 1 << "Every 1 interval(s)";
        QTest::newRow("none has no frequency") << RepeatChoice::none << 4 << "Every 4 interval(s)";
    }

    void stepperLabel()
    {
        QFETCH(RepeatChoice, choice);
        QFETCH(int, interval);
        QFETCH(QString, label);
        // The namespace is needed despite the using directives: inside the class, the bare name
        // finds this test slot and hides the function under test. The same holds for the other
        // qualified calls below.
        QCOMPARE(repeatcontrols::stepperLabel(choice, interval), label);
    }

    void intervalStaysInTheStepperRange()
    {
        // The range is 1 to 999 with both ends included: 0 and -7 rise to 1, and 1000 drops to
        // 999.
        QCOMPARE(clampedInterval(0), 1);
        QCOMPARE(clampedInterval(-7), 1);
        QCOMPARE(clampedInterval(1), 1);
        QCOMPARE(clampedInterval(999), 999);
        QCOMPARE(clampedInterval(1000), 999);
    }

    void weekdayRowStartsOnMonday()
    {
        QStringList labels;
        // Walks the row in display order, so the comparison checks the order of the days and their
        // labels together.
        for (int weekday : kWeekdayRow)
            labels << weekdayLabel(weekday);
        QCOMPARE(labels, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    }

    void toggleWeekday()
    {
        QCOMPARE(toggledWeekday({}, 1, true), (std::set<int>{1}));
        QCOMPARE(toggledWeekday({2, 4}, 4, false), (std::set<int>{2}));
        // Turning on a day already on, or off one already off, changes nothing.
        QCOMPARE(toggledWeekday({2}, 2, true), (std::set<int>{2}));
        QCOMPARE(toggledWeekday({2}, 6, false), (std::set<int>{2}));
    }

    void rowsUnderThePicker_data()
    {
        QTest::addColumn<RepeatChoice>("choice");
        QTest::addColumn<RepeatEndChoice>("end");
        QTest::addColumn<Rows>("rows");
        // The afterCount choice would bring up the count field for a repeating choice; with keep
        // it must have no effect.
        QTest::newRow("keep: the summary only, whatever the end")
            << RepeatChoice::keep << RepeatEndChoice::afterCount << Rows{.summary = true};
        // Rows{} names no field, so a leftover onDate choice must not bring up a date field when
        // the event does not repeat.
        QTest::newRow("never: nothing") << RepeatChoice::none << RepeatEndChoice::onDate << Rows{};
        QTest::newRow("daily, never ends") << RepeatChoice::daily << RepeatEndChoice::never
                                           << Rows{.stepper = true, .endPicker = true};
        QTest::newRow("weekly: the weekday row")
            << RepeatChoice::weekly << RepeatEndChoice::never << Rows{.stepper = true, .weekdays = true, .endPicker = true};
        // The end choice adds one field to the picker: onDate the date, afterCount the count, and
        // never neither of them.
        QTest::newRow("monthly, on a date") << RepeatChoice::monthly << RepeatEndChoice::onDate
                                            << Rows{.stepper = true, .endPicker = true, .endDate = true};
        QTest::newRow("yearly, after a count")
            << RepeatChoice::yearly << RepeatEndChoice::afterCount << Rows{.stepper = true, .endPicker = true, .count = true};
    }

    void rowsUnderThePicker()
    {
        QFETCH(RepeatChoice, choice);
        QFETCH(RepeatEndChoice, end);
        QFETCH(Rows, rows);
        QCOMPARE(repeatRows(choice, end), rows);
    }

    void countField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // An empty optional means the text is no whole number, which keeps it apart from a typed
        // 0.
        QTest::addColumn<std::optional<int>>("count");
        QTest::newRow("plain") << "C"
                               << "10" << std::optional<int>(10);
        // The field takes what only the save refuses.
        QTest::newRow("zero") << "C"
                              << "0" << std::optional<int>(0);
        QTest::newRow("negative") << "C"
                                  << "-3" << std::optional<int>(-3);
        QTest::newRow("blanks around") << "C"
                                       << " 7 " << std::optional<int>(7);
        // The point groups thousands in German, so "1.200" reads as 1200, while "2.5" in the C
        // locale is a fraction and is refused.
        QTest::newRow("grouped, German") << "de_DE"
                                         << "1.200" << std::optional<int>(1200);
        QTest::newRow("not a number") << "C"
                                      << "ten" << std::optional<int>();
        QTest::newRow("a fraction") << "C"
                                    << "2.5" << std::optional<int>();
        QTest::newRow("empty") << "C"
                               << "" << std::optional<int>();
    }

    void countField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<int>, count);
        QCOMPARE(parsedCount(text, QLocale(locale)), count);
        // Text written by countText must read back as the same number in the same locale. Rows
        // without a count are skipped, as there is no value to write.
        if (count)
            QCOMPARE(parsedCount(countText(*count, QLocale(locale)), QLocale(locale)), count);
    }

    void sectionRows()
    {
        EventAdvancedMetadata bare;
        // The first argument picks the form: true gives summaries, false gives controls. Bare
        // metadata adds no organizer or invitee row.
        QCOMPARE(advancedfields::sectionRows(true, bare), (SectionRows{.summaries = true}));
        QCOMPARE(advancedfields::sectionRows(false, bare), (SectionRows{.controls = true}));

        EventAdvancedMetadata invited;
        invited.organizer = QStringLiteral("ada@example.org");
        invited.attendees = {QStringLiteral("bo@example.org · Accepted")};
        QCOMPARE(advancedfields::sectionRows(true, invited),
                 (SectionRows{.summaries = true, .organizer = true, .invitees = true}));
    }

    void readOnlySummaries()
    {
        EventAdvancedMetadata stored;
        stored.repeats = {QStringLiteral("Every week on Monday")};
        stored.timeZoneIdentifier = QStringLiteral("Europe/Oslo");
        stored.availability = QStringLiteral("Busy");
        // Alerts were left unset, and their row must still appear, reading "None". The lists are
        // compared in order, so the sequence of the rows is fixed too.
        QCOMPARE(advancedfields::readOnlySummaries(stored),
                 (QList<SummaryRow>{
                     {"Repeat", "Every week on Monday"}, {"Alerts", "None"}, {"Time zone", "Europe/Oslo"}, {"Show as", "Busy"}}));
    }

    void availabilityOptions_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("labels");
        // The mask joins offered values with a bitwise or. The "Keep" entry has no bit in it and
        // comes first in each of these lists.
        QTest::newRow("busy and free") << (availabilityMask::busy | availabilityMask::free)
                                       << QStringList{"Keep: Not specified", "Busy", "Free"};
        QTest::newRow("all, in case order") << availabilityMask::all
                                            << QStringList{"Keep: Not specified", "Busy", "Free", "Tentative", "Unavailable"};
        QTest::newRow("unavailable only") << availabilityMask::unavailable << QStringList{"Keep: Not specified", "Unavailable"};
    }

    void availabilityOptions()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, labels);
        QStringList shown;
        // Empty metadata stores no availability, which is why the "Keep" label reads "Not
        // specified".
        for (const AvailabilityOption &option : advancedfields::availabilityOptions(mask, EventAdvancedMetadata()))
            shown << option.label;
        QCOMPARE(shown, labels);
    }

    void availabilityPickerNeedsAnOfferingCalendar()
    {
        // An unknown mask and one that offers nothing both hide the picker; a single offered value
        // is enough to show it.
        QVERIFY(!showsAvailabilityPicker(std::nullopt));
        QVERIFY(!showsAvailabilityPicker(availabilityMask::none));
        QVERIFY(showsAvailabilityPicker(availabilityMask::free));
    }

    void scope()
    {
        EventAdvancedMetadata repeating;
        repeating.isRecurring = true;
        // Both conditions must hold: the first argument is true and the stored event recurs.
        QVERIFY(showsScopePicker(true, repeating));
        QVERIFY(!showsScopePicker(false, repeating));
        QVERIFY(!showsScopePicker(true, EventAdvancedMetadata()));
        // The first entry carries nullopt rather than a scope, so a prompt that is still showing
        // can be told from a real choice.
        QCOMPARE(scopeOptions(),
                 (QList<ScopeOption>{{std::nullopt, QStringLiteral("Choose events\u2026")},
                                     {OccurrenceScope::thisEvent, "This event only"},
                                     {OccurrenceScope::futureEvents, "This and future events"}}));
    }
};

// Creates no application object, so code tested here must not depend on one or on an event loop.
QTEST_APPLESS_MAIN(RepeatControlsTest)
#include "tst_repeat_controls.moc"
