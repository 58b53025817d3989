// The advanced section's model: what the controls write reaches the card, and what it shows
// follows the card's values.
#include "core/DayKeys.h"
#include "editor/views/AdvancedFieldsModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace brisvane;

namespace {

// In June Oslo is two hours ahead of UTC, so this start is 10:00 on the wall clock there. The
// alert checks build on it: 15 minutes earlier is 07:45 UTC, which the rows show as hour 9, minute
// 45.
const Instant kStart = utc::instant(2025, 6, 12, 8, 0);

// Sets nothing but the start date, so every choice and all metadata keep their defaults. Each test
// then changes just the inputs it is about.
AdvancedFieldsModel::Inputs editable()
{
    AdvancedFieldsModel::Inputs inputs;
    inputs.startDate = kStart;
    return inputs;
}

// Looks an option up by its label, so the tests do not depend on the order of the picker's
// options. A label that is not in the list gives -1 instead of failing here, so a renamed option
// shows up at the earliest in the checks after the setter.
int indexOf(const QStringList &labels, const QString &label)
{
    const auto index = labels.indexOf(label);
    return static_cast<int>(index);
}

} // namespace

// Runs in Europe/Oslo: the system zone.
class AdvancedFieldsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The spies are attached after setInputs, so they count the writes of this test alone. Their
    // counts are running totals that are not cleared in between: the 4 further down includes the
    // first 2.
    void writesReachTheEditAndSayEdited()
    {
        AdvancedFieldsModel fields;
        fields.setInputs(editable());
        QSignalSpy edited(&fields, &AdvancedFieldsModel::edited);
        QSignalSpy repeat(&fields, &AdvancedFieldsModel::repeatChanged);

        fields.setRepeatChoice(indexOf(fields.repeatLabels(), "Monthly"));
        fields.setRepeatInterval(3);
        QCOMPARE(fields.edit().repeatChoice, RepeatChoice::monthly);
        QCOMPARE(fields.stepperLabel(), "Every 3 month(s)");
        QCOMPARE(edited.count(), 2);
        QCOMPARE(repeat.count(), 2);

        // The stepper's ends hold; a write that changes nothing says nothing.
        fields.setRepeatInterval(0);
        QCOMPARE(fields.interval(), 1);
        fields.setRepeatInterval(-4);
        fields.setRepeatInterval(1000);
        QCOMPARE(fields.interval(), 999);
        // The interval is held within 1 to 999. From 3, the write of 0 lands on 1 and signals
        // (third); -4 lands on the 1 already there and stays silent; 1000 lands on 999 and signals
        // (fourth).
        QCOMPARE(edited.count(), 4);

        // 0 is taken, text that is not a number is not.
        fields.setRepeatEnd(indexOf(fields.endLabels(), "After occurrences"));
        QVERIFY(fields.showsCount());
        QCOMPARE(fields.countText(), "10");
        QVERIFY(fields.setCountText("0"));
        QCOMPARE(fields.edit().repeatCount, 0);
        // A refused text returns false and leaves the last accepted number in place, here the 0
        // written just before, not the initial 10.
        QVERIFY(!fields.setCountText("many"));
        QCOMPARE(fields.edit().repeatCount, 0);

        // Index 0 is the prompt to choose events, so returning to it empties the scope again;
        // nullopt stands for "not chosen yet", which differs from every real scope.
        fields.setScope(2);
        QCOMPARE(fields.occurrenceScope(), std::optional(OccurrenceScope::futureEvents));
        fields.setScope(0);
        QCOMPARE(fields.occurrenceScope(), std::nullopt);
    }

    // The spies are attached before the first setInputs, so they see what loading the card's
    // values emits. If loading counted as an edit, a card that writes edits back and reloads the
    // model could go round in a loop.
    void theCardsValuesAreNotEchoedAsEdits()
    {
        AdvancedFieldsModel fields;
        QSignalSpy edited(&fields, &AdvancedFieldsModel::edited);
        QSignalSpy zone(&fields, &AdvancedFieldsModel::zoneChanged);
        QSignalSpy section(&fields, &AdvancedFieldsModel::sectionChanged);
        auto inputs = editable();
        inputs.edit.timeZoneChoice = TimeZoneChoice::specific;
        fields.setInputs(inputs);
        fields.setInputs(inputs);
        QCOMPARE(edited.count(), 0);
        // The first call moves the zone choice away from its default and signals once; the second
        // brings equal inputs and adds nothing.
        QCOMPARE(zone.count(), 1);
        QCOMPARE(section.count(), 0);
        QVERIFY(fields.showsZoneField());
    }

    // The setter takes a row index with Monday as 0, while the edit stores weekday numbers with
    // Sunday as 1. Monday (0) is therefore stored as 2 and Friday (4) as 6, and the expected set
    // is {2, 6} once Sunday is ticked and cleared again.
    void weeklyKeepsItsDaysAcrossChoices()
    {
        AdvancedFieldsModel fields;
        fields.setInputs(editable());
        const int weekly = indexOf(fields.repeatLabels(), "Weekly");
        fields.setRepeatChoice(weekly);
        QCOMPARE(fields.weekdayChecked(), QVariantList(7, false));
        fields.setWeekday(0, true); // Mon
        fields.setWeekday(6, true); // Sun
        fields.setWeekday(6, false);
        fields.setWeekday(4, true); // Fri
        QCOMPARE(fields.edit().repeatWeekdays, (std::set<int>{2, 6}));

        fields.setRepeatInterval(2);
        fields.setRepeatChoice(indexOf(fields.repeatLabels(), "Never"));
        // Choosing "Never" hides the controls but does not clear what they hold. The days and the
        // interval of 2 have to survive both "Never" and "Daily" for the checks after the return
        // to "Weekly" to pass.
        QVERIFY(!fields.showsStepper() && !fields.showsWeekdays() && !fields.showsEndPicker());
        fields.setRepeatChoice(indexOf(fields.repeatLabels(), "Daily"));
        QVERIFY(!fields.showsWeekdays());
        fields.setRepeatChoice(weekly);
        QCOMPARE(fields.edit().repeatWeekdays, (std::set<int>{2, 6}));
        QCOMPARE(fields.interval(), 2);
        QCOMPARE(fields.weekdayChecked(), (QVariantList{true, false, false, false, true, false, false}));
    }

    // Follows one list of alerts through its life: the first row made by the choice, rows added
    // and removed, a change of timing, and hiding and showing again. The RowsModel pointer is
    // fetched once and read throughout, so the model has to update that same object rather than
    // hand out a new one.
    void alertRows()
    {
        AdvancedFieldsModel fields;
        fields.setInputs(editable());
        QCOMPARE(fields.keptAlertLines(), QStringList{"None"});
        const int set = indexOf(fields.alertChoiceLabels(), "Set alerts");
        fields.setAlertChoice(set);
        RowsModel *rows = fields.alertRows();
        QCOMPARE(rows->count(), 1);
        QCOMPARE(rows->value(0, "minutesText").toString(), "15");
        QCOMPARE(rows->value(0, "minutesCaption").toString(), "minutes before");
        // Dated 15 minutes before the start, shown in Oslo (summer time).
        QCOMPARE(rows->value(0, "day").toString(), "2025-06-12");
        QCOMPARE(rows->value(0, "hour").toInt(), 9);
        QCOMPARE(rows->value(0, "minute").toInt(), 45);

        fields.addAlert();
        fields.addAlert();
        QCOMPARE(rows->count(), 3);
        // Rows are addressed by id, since an index shifts when an earlier row goes. Removing the
        // middle one must leave the other two ids in their order.
        const QString first = rows->value(0, "alertId").toString();
        const QString middle = rows->value(1, "alertId").toString();
        const QString last = rows->value(2, "alertId").toString();
        fields.removeAlert(middle);
        QCOMPARE(rows->keys(), (QStringList{first, last}));

        fields.setAlertTiming(first, indexOf(fields.alertTimingLabels(), "At date and time"));
        QVERIFY(rows->value(0, "editsDate").toBool());
        fields.setAlertTime(first, 7, 5);
        fields.setAlertDay(first, "2025-06-20");
        // The time and the day are set separately, and each keeps the other part. 07:05 on 20 June
        // in Oslo is 05:05 UTC, which is what the edit stores.
        QCOMPARE(fields.edit().alerts[0].date, utc::instant(2025, 6, 20, 5, 5));
        // Switching back shows the minutes kept all along.
        fields.setAlertTiming(first, indexOf(fields.alertTimingLabels(), "After"));
        QCOMPARE(rows->value(0, "minutesCaption").toString(), "minutes after");
        QVERIFY(fields.setAlertMinutes(first, "-5"));
        // A negative count is a number, so the field takes it; the text "soon" is not, and
        // setAlertMinutes reports that by returning false.
        QCOMPARE(fields.edit().alerts[0].minutes, -5.0);
        QVERIFY(!fields.setAlertMinutes(first, "soon"));

        // None, then Set alerts again, brings back the same rows and makes no new one.
        fields.setAlertChoice(indexOf(fields.alertChoiceLabels(), "None"));
        QVERIFY(!fields.showsAlertRows());
        fields.setAlertChoice(set);
        QCOMPARE(rows->keys(), (QStringList{first, last}));
        fields.removeAlert(first);
        fields.removeAlert(last);
        QCOMPARE(rows->count(), 0);
        // Removing the last row does not turn the choice back to "None": the edit still says to
        // replace the alerts, now with an empty list.
        QCOMPARE(fields.edit().alertChoice, AlertChoice::replace);
    }

    // The end date is one instant, and the day shown for it depends on the section's zone. 23:30
    // UTC on 30 June is 19:30 the same day in New York but 01:30 on 1 July in Oslo.
    void alertAndEndDatesFollowTheZone()
    {
        AdvancedFieldsModel fields;
        auto inputs = editable();
        inputs.edit.repeatEndDate = utc::instant(2025, 6, 30, 23, 30);
        inputs.edit.timeZoneChoice = TimeZoneChoice::specific;
        inputs.edit.timeZoneIdentifier = QStringLiteral("America/New_York");
        fields.setInputs(inputs);
        QCOMPARE(fields.endDay(), "2025-06-30");
        QSignalSpy repeat(&fields, &AdvancedFieldsModel::repeatChanged);
        fields.setZoneIdentifier(QStringLiteral("Europe/Oslo"));
        // The zone write changes no repeat value, yet repeatChanged has to fire, because the end
        // day drawn from the same instant is now another one.
        QCOMPARE(repeat.count(), 1);
        QCOMPARE(fields.endDay(), "2025-07-01");

        // A new end day keeps the end's time of day in the section's zone.
        fields.setEndDay("2025-08-01");
        // The end was at 01:30 Oslo time, so the new day gives 01:30 on 1 August there, which is
        // 23:30 UTC on 31 July.
        QCOMPARE(fields.edit().repeatEndDate, utc::instant(2025, 7, 31, 23, 30));
    }

    // The first two checks run on a model that has had no setInputs yet, so they cover its
    // defaults; an empty mask then gives no picker either. The picker appears once the calendar
    // offers some availability.
    void availabilityForABusyAndFreeCalendar()
    {
        AdvancedFieldsModel fields;
        auto inputs = editable();
        QVERIFY(!fields.showsAvailabilityPicker());
        QCOMPARE(fields.availabilitySummary(), "Not specified");

        inputs.supportedAvailabilities = availabilityMask::none;
        fields.setInputs(inputs);
        QVERIFY(!fields.showsAvailabilityPicker());

        inputs.supportedAvailabilities = availabilityMask::busy | availabilityMask::free;
        inputs.metadata.availability = QStringLiteral("Tentative");
        inputs.edit.availabilityChoice = AvailabilityChoice::tentative;
        fields.setInputs(inputs);
        QVERIFY(fields.showsAvailabilityPicker());
        QCOMPARE(fields.availabilityLabels(), (QStringList{"Keep: Tentative", "Busy", "Free"}));
        // A choice the calendar does not offer stays in the edit, shown as no option.
        QCOMPARE(fields.availabilityIndex(), -1);
        QCOMPARE(fields.edit().availabilityChoice, AvailabilityChoice::tentative);
        fields.setAvailability(2);
        QCOMPARE(fields.edit().availabilityChoice, AvailabilityChoice::free);
        QCOMPARE(fields.availabilityIndex(), 2);
    }

    // The scope picker needs both flags: a new event has no earlier occurrences to choose among,
    // and a single event has just itself.
    void scopeOnlyForAnExistingRepeatingEvent_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<bool>("shown");
        QTest::newRow("new, repeating") << false << true << false;
        QTest::newRow("existing, single") << true << false << false;
        QTest::newRow("existing, repeating") << true << true << true;
    }

    void scopeOnlyForAnExistingRepeatingEvent()
    {
        QFETCH(bool, existing);
        QFETCH(bool, recurring);
        QFETCH(bool, shown);
        AdvancedFieldsModel fields;
        auto inputs = editable();
        inputs.isExistingEvent = existing;
        inputs.metadata.isRecurring = recurring;
        fields.setInputs(inputs);
        // The labels and the index are checked for hidden pickers too, so the prompt is the
        // starting selection in every row of the table.
        QCOMPARE(fields.showsScopePicker(), shown);
        QCOMPARE(fields.scopeLabels().first(), QStringLiteral("Choose events\u2026"));
        QCOMPARE(fields.scopeIndex(), 0);
    }

    // "keep" uses the stored zone and ignores the typed one, "floating" ignores both, and
    // "specific" uses the typed one. Whenever that yields no known zone id, the system zone,
    // Europe/Oslo, takes over.
    void effectiveZone_data()
    {
        QTest::addColumn<TimeZoneChoice>("choice");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("zone");
        // QTest matches the type of each streamed value against its column, and a bare
        // std::nullopt has a type of its own, so the empty case needs this typed value.
        const std::optional<QString> none;
        QTest::newRow("keep, stored zone") << TimeZoneChoice::keep << std::optional<QString>("Asia/Kathmandu") << "Europe/Berlin"
                                           << QByteArray("Asia/Kathmandu");
        QTest::newRow("keep, none stored") << TimeZoneChoice::keep << none << "Asia/Kathmandu" << QByteArray("Europe/Oslo");
        QTest::newRow("keep, unknown stored")
            << TimeZoneChoice::keep << std::optional<QString>("Mars/Base") << "" << QByteArray("Europe/Oslo");
        QTest::newRow("floating") << TimeZoneChoice::floating << std::optional<QString>("Asia/Kathmandu") << "Asia/Kathmandu"
                                  << QByteArray("Europe/Oslo");
        QTest::newRow("chosen") << TimeZoneChoice::specific << none << "Pacific/Apia" << QByteArray("Pacific/Apia");
        // The typed text has to be a zone id as it stands: blanks around a valid id are not
        // trimmed, and a POSIX rule is not taken as an id, so both rows expect the system zone.
        QTest::newRow("chosen, with blanks") << TimeZoneChoice::specific << none << " Pacific/Apia " << QByteArray("Europe/Oslo");
        QTest::newRow("chosen, a POSIX rule") << TimeZoneChoice::specific << none << "ABC5" << QByteArray("Europe/Oslo");
    }

    void effectiveZone()
    {
        QFETCH(TimeZoneChoice, choice);
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, zone);
        AdvancedFieldsModel fields;
        auto inputs = editable();
        inputs.edit.timeZoneChoice = choice;
        inputs.edit.timeZoneIdentifier = chosen;
        inputs.metadata.timeZoneIdentifier = stored;
        fields.setInputs(inputs);
        QCOMPARE(fields.effectiveTimeZone().id(), zone);
        // The id as text has to name the zone really used, also after a fallback, and not repeat
        // the unusable text that was typed or stored.
        QCOMPARE(fields.effectiveZoneId(), QString::fromLatin1(zone));
    }

    // The menu is filtered by the text in the zone field. It stays empty until a zone is to be
    // chosen, even though the field already holds a valid id.
    void zoneMenu()
    {
        AdvancedFieldsModel fields;
        auto inputs = editable();
        inputs.edit.timeZoneIdentifier = QStringLiteral("Europe/Oslo");
        fields.setInputs(inputs);
        QVERIFY(fields.matchingZones().isEmpty()); // no menu before "Choose time zone"
        fields.setZoneChoice(indexOf(fields.zoneChoiceLabels(), "Choose time zone"));
        QCOMPARE(fields.matchingZones(), QStringList{"Europe/Oslo"});
        QCOMPARE(fields.currentZoneItem(), "Current: Europe/Oslo");

        fields.setZoneIdentifier(QString());
        // An empty text filters nothing out, so the list is cut at 30 entries instead of running
        // through every zone the system knows.
        QCOMPARE(fields.matchingZones().size(), 30);
        fields.setZoneIdentifier(QStringLiteral("atlantis"));
        QVERIFY(fields.matchingZones().isEmpty());
        fields.chooseCurrentZone();
        // The current-zone entry does not depend on the filter, so it still works when no zone
        // matches. It writes the plain id, without the "Current: " prefix, and leaves the choice
        // on a specific zone.
        QCOMPARE(fields.zoneIdentifier(), "Europe/Oslo");
        QCOMPARE(fields.edit().timeZoneChoice, TimeZoneChoice::specific);
    }
};

QTEST_MAIN(AdvancedFieldsTest)
#include "tst_advanced_fields.moc"
