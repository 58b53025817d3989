/*
 * Pins the texts and numbers behind the event editor's choices: labels and their order, the way
 * back from label to choice, the values passed on for saving, and the messages of save errors. The
 * lists of all choices drive several checks, so their order matters as much as their content. The
 * later tests cover the defaults of AlertEdit and AdvancedEventEdit, where an untouched edit means
 * keep what the event has. Two of those defaults depend on the surroundings, the current time and
 * the machine's zone.
 */
#include "core/DayKeys.h"
#include "editor/AdvancedEventEdit.h"
#include "editor/CalendarSaveError.h"
#include "editor/EventEditChoices.h"

#include <QTest>

using namespace brisvane;

namespace {

// The overload of label is picked by the choice's type, so one helper serves all the enumerations.
// Array order is kept, which lets the caller compare order and wording together.
template <typename Choice, std::size_t N>
QStringList labels(const std::array<Choice, N> &all)
{
    QStringList result;
    for (Choice choice : all)
        result.append(label(choice));
    return result;
}

} // namespace

class EventEditChoicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsInCaseOrder()
    {
        QCOMPARE(labels(allRepeatChoices), QStringList({"Keep current repeat", "Never", "Daily", "Weekly", "Monthly", "Yearly"}));
        QCOMPARE(labels(allRepeatEndChoices), QStringList({"Never", "On date", "After occurrences"}));
        QCOMPARE(labels(allAlertChoices), QStringList({"Keep current alerts", "None", "Set alerts"}));
        QCOMPARE(labels(allAlertTimings), QStringList({"Before", "After", "At date and time"}));
        QCOMPARE(labels(allTimeZoneChoices), QStringList({"Keep current time zone", "Floating local time", "Choose time zone"}));
        QCOMPARE(labels(allAvailabilityChoices),
                 QStringList({"Keep current availability", "Busy", "Free", "Tentative", "Unavailable"}));
        QCOMPARE(labels(allOccurrenceScopes), QStringList({"This event only", "This and future events"}));
    }

    void choicesFromLabelsAreExact()
    {
        // Goes from choice to label and back, so two choices sharing a label or a label missing
        // from the lookup would fail here.
        for (RepeatChoice choice : allRepeatChoices)
            QCOMPARE(repeatChoiceFromLabel(label(choice)), choice);
        for (AvailabilityChoice choice : allAvailabilityChoices)
            QCOMPARE(availabilityChoiceFromLabel(label(choice)), choice);
        for (OccurrenceScope scope : allOccurrenceScopes)
            QCOMPARE(occurrenceScopeFromLabel(label(scope)), scope);
        QCOMPARE(alertTimingFromLabel(u"At date and time"), AlertTiming::absolute);
        QCOMPARE(timeZoneChoiceFromLabel(u"Floating local time"), TimeZoneChoice::floating);
        QCOMPARE(alertChoiceFromLabel(u"Set alerts"), AlertChoice::replace);
        QCOMPARE(repeatEndChoiceFromLabel(u"On date"), RepeatEndChoice::onDate);

        // Matching does not ignore case, trim spaces or accept a name from the code: such texts
        // give no choice instead of a near one.
        QCOMPARE(repeatChoiceFromLabel(u"daily"), std::nullopt);
        QCOMPARE(repeatChoiceFromLabel(u"Daily "), std::nullopt);
        QCOMPARE(repeatChoiceFromLabel(u"keep"), std::nullopt);
        QCOMPARE(alertChoiceFromLabel(u""), std::nullopt);
        // "Never" is a repeat choice and a repeat-end choice, each in its own type.
        QCOMPARE(repeatChoiceFromLabel(u"Never"), RepeatChoice::none);
        QCOMPARE(repeatEndChoiceFromLabel(u"Never"), RepeatEndChoice::never);
    }

    void storeMappings()
    {
        QCOMPARE(frequency(RepeatChoice::keep), std::nullopt);
        QCOMPARE(frequency(RepeatChoice::none), std::nullopt);
        QCOMPARE(frequency(RepeatChoice::daily), RecurrenceFrequency::daily);
        QCOMPARE(frequency(RepeatChoice::weekly), RecurrenceFrequency::weekly);
        QCOMPARE(frequency(RepeatChoice::monthly), RecurrenceFrequency::monthly);
        QCOMPARE(frequency(RepeatChoice::yearly), RecurrenceFrequency::yearly);

        // Keep has no value to store and no mask bit, so it is checked apart from the four real
        // choices.
        QCOMPARE(value(AvailabilityChoice::keep), std::nullopt);
        QCOMPARE(mask(AvailabilityChoice::keep), 0);
        // Each mask is the bit at the position of its value: value 2 gives 4, and value 3 gives 8.
        const std::array<std::pair<int, int>, 4> valueAndMask{{{0, 1}, {1, 2}, {2, 4}, {3, 8}}};
        for (std::size_t i = 0; i < valueAndMask.size(); ++i) {
            // Index 0 is keep, so the pairs start one further on: i = 2 reaches Tentative, with
            // value 2 and mask 4.
            const AvailabilityChoice choice = allAvailabilityChoices[i + 1];
            QCOMPARE(int(*value(choice)), valueAndMask[i].first);
            QCOMPARE(mask(choice), valueAndMask[i].second);
        }

        QCOMPARE(int(span(OccurrenceScope::thisEvent)), 0);
        QCOMPARE(int(span(OccurrenceScope::futureEvents)), 1);
    }

    void validatedSpan_data()
    {
        QTest::addColumn<bool>("existingRecurring");
        QTest::addColumn<QString>("selection"); // label, or empty for none
        QTest::addColumn<int>("expected"); // span, or -1 for occurrenceScopeRequired
        // Only a repeating event forces a choice. Without one, a single event falls back to span
        // 0, while a scope that was chosen is passed on in both cases.
        QTest::newRow("repeating, not chosen") << true << "" << -1;
        QTest::newRow("repeating, this event") << true << "This event only" << 0;
        QTest::newRow("repeating, future") << true << "This and future events" << 1;
        QTest::newRow("single, not chosen") << false << "" << 0;
        QTest::newRow("single, future") << false << "This and future events" << 1;
    }

    void validatedSpan()
    {
        QFETCH(bool, existingRecurring);
        QFETCH(QString, selection);
        QFETCH(int, expected);
        // Qualified because this slot has the same name and hides the function. The empty
        // selection matches no label and so arrives as no choice.
        const auto result = brisvane::validatedSpan(existingRecurring, occurrenceScopeFromLabel(selection));
        if (expected < 0) {
            QVERIFY(!result);
            QCOMPARE(result.error(), CalendarSaveError::occurrenceScopeRequired);
        } else {
            QVERIFY(result);
            QCOMPARE(int(result.value()), expected);
        }
    }

    void saveErrorMessagesInOrder()
    {
        QStringList messages;
        // Compares the whole list at once, so a new, removed or moved error has to be entered at
        // the same place in the texts below.
        for (CalendarSaveError error : allCalendarSaveErrors)
            messages.append(message(error));
        QCOMPARE(messages,
                 QStringList({
                     "Calendar access is not authorized.",
                     "This calendar event is read-only.",
                     "The calendar event could not be found.",
                     "Enter a complete valid URL or leave the URL empty.",
                     "No writable calendar is available.",
                     "The end must be after the start.",
                     "Choose a positive repeat interval and at least one day for a weekly repeat.",
                     "Choose a repeat end on or after the first event, or a positive occurrence count.",
                     "Enter a valid alert date or a nonnegative number of minutes.",
                     "Choose a valid time zone.",
                     "The selected calendar does not support this availability.",
                     "Choose whether to change this event or this and future events.",
                     "This event changed while you were dragging it. Try again using its updated time.",
                 }));
        // Thirteen errors counted from 0 put the last at 12, which fixes the number itself and not
        // just the order.
        QCOMPARE(int(CalendarSaveError::eventChanged), 12);
    }

    // Each new AlertEdit gets its own id and equality includes it, so two alerts with the same
    // settings remain separate entries. A copy keeps the id and stays equal until another field
    // changes.
    void alertEditsAreDistinctEvenWithEqualValues()
    {
        const Instant before = currentInstant();
        const AlertEdit first;
        const AlertEdit second;
        QCOMPARE(first.timing, AlertTiming::before);
        QCOMPARE(first.minutes, 15.0);
        // The default date is the moment of construction, so it can only be bracketed by a reading
        // of the clock before and one after.
        QVERIFY(first.date >= before && first.date <= currentInstant());
        QVERIFY(!first.id.isNull());
        QVERIFY(first.id != second.id);
        QVERIFY(!(first == second));

        AlertEdit copy = first;
        QCOMPARE(copy, first);
        copy.minutes = 30;
        QVERIFY(!(copy == first));

        const Instant at = utc::instant(2024, 3, 5, 9);
        const AlertEdit absolute(AlertTiming::absolute, 0, at);
        QCOMPARE(absolute.date, at);
    }

    void defaultAdvancedEditChangesNothing()
    {
        // The test runs in Europe/Oslo (see CMakeLists.txt).
        const Instant before = currentInstant();
        const AdvancedEventEdit edit;
        QCOMPARE(edit.repeatChoice, RepeatChoice::keep);
        QCOMPARE(edit.repeatInterval, 1);
        QVERIFY(edit.repeatWeekdays.empty());
        QCOMPARE(edit.repeatEnd, RepeatEndChoice::never);
        QVERIFY(edit.repeatEndDate >= before && edit.repeatEndDate <= currentInstant());
        QCOMPARE(edit.repeatCount, 10);
        QCOMPARE(edit.alertChoice, AlertChoice::keep);
        QVERIFY(edit.alerts.isEmpty());
        QCOMPARE(edit.timeZoneChoice, TimeZoneChoice::keep);
        // The default zone is the machine's own, so this holds only while the test is run in that
        // zone.
        QCOMPARE(edit.timeZoneIdentifier, QStringLiteral("Europe/Oslo"));
        QCOMPARE(edit.availabilityChoice, AvailabilityChoice::keep);

        // Fields not named here keep their defaults, so an edit can state just what it changes.
        // Designated initializers need the type to stay an aggregate, so giving it a constructor
        // would break this line.
        const AdvancedEventEdit named{.repeatChoice = RepeatChoice::weekly, .repeatWeekdays = {2, 4}};
        QCOMPARE(named.repeatInterval, 1);
        QCOMPARE(named.repeatWeekdays, (std::set<int>{2, 4}));
        QCOMPARE(named.timeZoneIdentifier, QStringLiteral("Europe/Oslo"));
    }
};

QTEST_GUILESS_MAIN(EventEditChoicesTest)
#include "tst_event_edit_choices.moc"
