/*
 * Pins down the exact English texts that describe an event's repeat rules, alarms, participants,
 * status and availability. Tables of rows test each static summary function on its own; the last
 * tests then pass whole events through EventAdvancedMetadata::read() and check that it combines
 * those texts with the event's time zone. Dates and numbers follow the default locale, which is
 * shared by the whole process, so it is set before the first test and restored after each one.
 * Rows with an empty zone depend on the system time zone.
 */
#include "editor/EventAdvancedMetadata.h"

#include <QTest>

using namespace brisvane;

// Runs in Europe/Oslo (see CMakeLists.txt) with the default locale set to en_US.

namespace {

// Oslo is also the system zone here, so results in that zone can't show whether the event's own
// zone was used. New York is the contrasting zone that makes the difference visible.
const QTimeZone kOslo("Europe/Oslo");
const QTimeZone kNewYork("America/New_York");

// Turns a wall-clock time in the given zone into a point in time. The same instant can then be
// expected as another hour, or even another day, when it is summarized in a different zone.
Instant at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone));
}

// Only frequency and interval are set; the day lists and the end keep their defaults, so a row
// adds just the parts it is about.
RecurrenceRule rule(RecurrenceFrequency frequency, int interval = 1)
{
    RecurrenceRule r;
    r.frequency = frequency;
    r.interval = interval;
    return r;
}

// The offset is in seconds from the event: negative is before it, positive after it, and 0 at its
// start.
Alarm relative(double offset, AlarmType type = AlarmType::display)
{
    Alarm alarm;
    alarm.relativeOffset = offset;
    alarm.type = type;
    return alarm;
}

// A missing name and an empty name are different inputs here, and participantName() has to treat
// them alike.
Participant participant(std::optional<QString> name, const QString &url, ParticipantStatus status = ParticipantStatus::unknown)
{
    Participant p;
    p.name = name;
    p.url = QUrl(url);
    p.participantStatus = status;
    return p;
}

} // namespace

class EventSummariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs after each test function and each data row, even if a check failed and returned early.
    // A test that changes the locale therefore can't alter the texts expected by the next one.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void recurrenceSummary_data()
    {
        QTest::addColumn<RecurrenceRule>("rule");
        QTest::addColumn<QString>("zone"); // empty: none
        QTest::addColumn<QString>("expected");

        RecurrenceRule weekly = rule(RecurrenceFrequency::weekly);
        // Each pair is a weekday and a week number. Weekdays count from 1 for Sunday, so 2 is
        // Monday and 4 is Wednesday; week number 0 means no particular week.
        weekly.daysOfTheWeek = {{2, 0}, {4, 0}};
        // The end holds either a date or a count. Without a date, the 10 is used and shown as
        // occurrences.
        weekly.recurrenceEnd = RecurrenceEnd{std::nullopt, 10};
        QTest::newRow("weekly, count") << weekly << ""
                                       << "Every week on Monday, Wednesday · 10 occurrences";

        RecurrenceRule lastFriday = rule(RecurrenceFrequency::monthly, 2);
        // Week number -1 counts from the end and is the one value here that is written as a word,
        // "last".
        lastFriday.daysOfTheWeek = {{6, -1}};
        QTest::newRow("last Friday") << lastFriday << ""
                                     << "Every 2 months on last Friday";

        RecurrenceRule numbered = rule(RecurrenceFrequency::monthly);
        // Other week numbers are printed as they stand, including negative ones: 1 gives "1
        // Monday" and -2 gives "-2 Friday", while 0 leaves the bare weekday.
        numbered.daysOfTheWeek = {{2, 1}, {6, -2}, {1, 0}};
        QTest::newRow("week numbers") << numbered << ""
                                      << "Every month on 1 Monday, -2 Friday, Sunday";

        // The day and the month are listed separately and not joined into a date such as "March
        // 5".
        RecurrenceRule yearly = rule(RecurrenceFrequency::yearly);
        yearly.monthsOfTheYear = {3};
        yearly.daysOfTheMonth = {5};
        QTest::newRow("fifth of March") << yearly << ""
                                        << "Every year · month days 5 · months 3";

        // The lists are filled in a different order from the expected text. This shows that the
        // order of the output is fixed: month days, months, year weeks, year days, positions.
        RecurrenceRule lists = rule(RecurrenceFrequency::yearly, 3);
        lists.setPositions = {1, -1};
        lists.daysOfTheYear = {-1};
        lists.weeksOfTheYear = {10, 20};
        lists.monthsOfTheYear = {1, 7};
        lists.daysOfTheMonth = {1, 15};
        QTest::newRow("every list, in order")
            << lists << ""
            << "Every 3 years · month days 1, 15 · months 1, 7 · year weeks 10, 20 · year days -1 · positions 1, -1";

        // An interval of 0 is shown unchanged and takes the plural. Only an interval of 1 drops
        // the number, as in "Every week".
        QTest::newRow("interval 0") << rule(RecurrenceFrequency::daily, 0) << ""
                                    << "Every 0 days";
        // Frequency 9 stands for a stored value that has no name of its own. It must still give a
        // readable text, with "intervals" as the unit.
        QTest::newRow("unknown frequency") << rule(RecurrenceFrequency(9), 2) << ""
                                           << "Every 2 intervals";

        RecurrenceRule until = rule(RecurrenceFrequency::daily);
        // 1 April 00:30 in Oslo is still 31 March in New York.
        until.recurrenceEnd = RecurrenceEnd{at(kOslo, 2024, 4, 1, 0, 30), 0};
        // Oslo is at UTC+2 on that night and New York at UTC-4, so 00:30 on 1 April becomes 18:30
        // on 31 March. The date in the text moves back by a day.
        QTest::newRow("until, event zone") << until << "America/New_York"
                                           << "Every day · until Mar 31, 2024";
        QTest::newRow("until, system zone") << until << ""
                                            << "Every day · until Apr 1, 2024";
    }

    void recurrenceSummary()
    {
        QFETCH(RecurrenceRule, rule);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        const std::optional<QTimeZone> timeZone =
            zone.isEmpty() ? std::nullopt : std::optional<QTimeZone>(QTimeZone(zone.toUtf8()));
        // An empty zone column arrives as no zone at all, and the summary then falls back to the
        // system zone.
        QCOMPARE(EventAdvancedMetadata::recurrenceSummary(rule, timeZone), expected);
    }

    void alarmSummary_data()
    {
        QTest::addColumn<Alarm>("alarm");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("expected");

        // The sign chooses the word and the size gives the minutes: 900 / 60 = 15, negative, so
        // "15 minutes before".
        QTest::newRow("before") << relative(-900) << ""
                                << "15 minutes before";
        QTest::newRow("fraction after") << relative(90) << ""
                                        << "1.5 minutes after";
        // clang-format off
        QTest::newRow("one minute") << relative(-60) << "" << "1 minute before";
        QTest::newRow("one minute after") << relative(60) << "" << "1 minute after";
        // Singular or plural depends on the number as displayed. 60.2 / 60 is about 1.003, which
        // rounds to "1" and so takes "minute"; 60.6 / 60 = 1.01 keeps its decimals and takes
        // "minutes".
        QTest::newRow("shown as one") << relative(-60.2) << "" << "1 minute before";
        QTest::newRow("just over one") << relative(-60.6) << "" << "1.01 minutes before";
        // clang-format on
        QTest::newRow("two fraction digits") << relative(-20) << ""
                                             << "0.33 minutes before";
        // A whole day stays in minutes: 86400 / 60 = 1440, written with the locale's thousands
        // separator. Nothing is converted to hours or days.
        QTest::newRow("grouped") << relative(-86400) << ""
                                 << "1,440 minutes before";
        QTest::newRow("at event time") << relative(0) << ""
                                       << "At event time";

        // The space after "email" remains when there is no address, so the expected text ends with
        // a space.
        QTest::newRow("email without address") << relative(0, AlarmType::email) << ""
                                               << "At event time · email ";
        Alarm email = relative(-600, AlarmType::email);
        email.emailAddress = QStringLiteral("me@example.com");
        QTest::newRow("email") << email << ""
                               << "10 minutes before · email me@example.com";
        // A missing sound name gives the general "sound alert" instead of an empty name.
        QTest::newRow("sound without name") << relative(-300, AlarmType::audio) << ""
                                            << "5 minutes before · sound alert";
        Alarm sound = relative(-300, AlarmType::audio);
        sound.soundName = QStringLiteral("Glass");
        QTest::newRow("sound") << sound << ""
                               << "5 minutes before · sound Glass";
        QTest::newRow("open file") << relative(0, AlarmType::procedure) << ""
                                   << "At event time · open file";
        // A type with no text of its own is still mentioned, as "custom alert", and not passed off
        // as an ordinary display alarm, which adds nothing.
        QTest::newRow("other type") << relative(0, AlarmType(9)) << ""
                                    << "At event time · custom alert";

        // When an alarm has both a location and a proximity, they replace the time: the 15 minutes
        // set here don't appear in the text.
        Alarm arriving = relative(-900);
        arriving.structuredLocation = StructuredLocation{QStringLiteral("Office"), GeoLocation{59.9, 10.7}, 100};
        arriving.proximity = AlarmProximity::enter;
        QTest::newRow("arriving") << arriving << ""
                                  << "Arriving at Office";
        Alarm leaving = arriving;
        // With no title the word "location" is used. The alarm type is still appended after a
        // location text, just as it is after a time.
        leaving.structuredLocation->title.reset();
        leaving.proximity = AlarmProximity::leave;
        leaving.type = AlarmType::audio;
        QTest::newRow("leaving, untitled, sound") << leaving << ""
                                                  << "Leaving location · sound alert";
        // A location alone is not enough. Without a proximity, the offset is shown again.
        Alarm noProximity = arriving;
        noProximity.proximity = AlarmProximity::none;
        QTest::newRow("location without proximity") << noProximity << ""
                                                    << "15 minutes before";
        // The reverse case: a proximity without a location is ignored too, so both are needed.
        Alarm proximityOnly = relative(0);
        proximityOnly.proximity = AlarmProximity::enter;
        QTest::newRow("proximity without location") << proximityOnly << ""
                                                    << "At event time";

        // Both an offset and a date are set, to show that the date takes precedence and the 15
        // minutes are left out.
        Alarm absolute = relative(-900);
        absolute.absoluteDate = at(kOslo, 2024, 3, 5, 10);
        // clang-format off
        QTest::newRow("absolute, system zone") << absolute << "" << "Mar 5, 2024, 10:00 AM";
        // 10:00 in Oslo is 09:00 UTC in early March, before summer time starts in either city. New
        // York is at UTC-5, which gives 4:00 AM.
        QTest::newRow("absolute, event zone") << absolute << "America/New_York" << "Mar 5, 2024, 4:00 AM";
        Alarm absoluteEmail = absolute;
        absoluteEmail.type = AlarmType::email;
        // The type is appended to a fixed date in the same way, including the trailing space left
        // by a missing address.
        QTest::newRow("absolute email") << absoluteEmail << "Europe/Oslo" << "Mar 5, 2024, 10:00 AM · email ";
        // clang-format on
    }

    void alarmSummary()
    {
        QFETCH(Alarm, alarm);
        QFETCH(QString, zone);
        QFETCH(QString, expected);
        const std::optional<QTimeZone> timeZone =
            zone.isEmpty() ? std::nullopt : std::optional<QTimeZone>(QTimeZone(zone.toUtf8()));
        QCOMPARE(EventAdvancedMetadata::alarmSummary(alarm, timeZone), expected);
    }

    // Numbers and dates follow the default locale while the words stay English, so German gives
    // "1,5 minutes after" with a decimal comma.
    void alarmSummaryFollowsTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(EventAdvancedMetadata::alarmSummary(relative(90), std::nullopt), QStringLiteral("1,5 minutes after"));
        Alarm absolute;
        absolute.absoluteDate = at(kOslo, 2024, 3, 5, 10);
        QCOMPARE(EventAdvancedMetadata::alarmSummary(absolute, kOslo), QStringLiteral("05.03.2024, 10:00"));
        // The C locale's own short time has seconds; the summary never does.
        QLocale::setDefault(QLocale::c());
        // Only the end of the text is compared, since the date format of the C locale isn't the
        // point here. The space before 10:00 rules out a time such as 10:00:00, which would end
        // differently.
        const QString posix = EventAdvancedMetadata::alarmSummary(absolute, kOslo);
        QVERIFY2(posix.endsWith(QStringLiteral(" 10:00")), qPrintable(posix));
    }

    // The general form is the name with the address in brackets. The address stands alone when a
    // name would add nothing.
    void participantName_data()
    {
        QTest::addColumn<Participant>("participant");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name and mail") << participant(QStringLiteral("Ada"), "mailto:ada@example.com") << "Ada (ada@example.com)";
        QTest::newRow("no name") << participant(std::nullopt, "mailto:ada@example.com") << "ada@example.com";
        QTest::newRow("empty name") << participant(QString(), "mailto:ada@example.com") << "ada@example.com";
        QTest::newRow("name is the address")
            << participant(QStringLiteral("ada@example.com"), "mailto:ada@example.com") << "ada@example.com";
        // The prefix is removed more than once, so an address that was stored with a doubled
        // mailto: still reads as a plain address.
        QTest::newRow("mailto twice") << participant(std::nullopt, "mailto:mailto:ada@example.com") << "ada@example.com";
        // Links other than mail addresses are shown whole, scheme included.
        QTest::newRow("other link") << participant(QStringLiteral("Room"), "https://example.com/room")
                                    << "Room (https://example.com/room)";
        QTest::newRow("nothing") << participant(std::nullopt, "") << "";
    }

    void participantName()
    {
        QFETCH(Participant, participant);
        QFETCH(QString, expected);
        QCOMPARE(EventAdvancedMetadata::participantName(participant), expected);
    }

    void fixedTexts()
    {
        // A status is used as an index into this list. The last entry repeats the text of the
        // first, so status 8 must fall back to "No response information".
        const QStringList statuses{
            "No response information", "Not responded", "Accepted", "Declined", "Maybe", "Delegated", "Completed", "In progress",
            "No response information"};
        for (int status = 0; status < statuses.size(); ++status)
            QCOMPARE(EventAdvancedMetadata::participantStatus(ParticipantStatus(status)), statuses[status]);

        const QStringList availabilities{
            "Not provided by this calendar", "Busy", "Free", "Tentative", "Unavailable", "Not specified"};
        // Availability starts at -1, so the list index is one higher: -1 reads entry 0, and 4
        // reads entry 5, the "Not specified" fallback.
        for (int availability = -1; availability <= 4; ++availability)
            QCOMPARE(EventAdvancedMetadata::availabilitySummary(EventAvailability(availability)),
                     availabilities[availability + 1]);

        QCOMPARE(EventAdvancedMetadata::weekdayName(1), QStringLiteral("Sunday"));
        QCOMPARE(EventAdvancedMetadata::weekdayName(4), QStringLiteral("Wednesday"));
        QCOMPARE(EventAdvancedMetadata::weekdayName(7), QStringLiteral("Saturday"));
        // Weekdays outside 1 to 7 are moved to the nearest end instead of wrapping round: 0 and
        // -40 give Sunday, 9 gives Saturday.
        QCOMPARE(EventAdvancedMetadata::weekdayName(0), QStringLiteral("Sunday"));
        QCOMPARE(EventAdvancedMetadata::weekdayName(-40), QStringLiteral("Sunday"));
        QCOMPARE(EventAdvancedMetadata::weekdayName(9), QStringLiteral("Saturday"));
    }

    void readingAnEventWithNothingSet()
    {
        StoreEvent event;
        event.availability = EventAvailability::notSupported;
        const EventAdvancedMetadata metadata = EventAdvancedMetadata::read(event);
        // Members left out of the initializer keep their defaults, so this one comparison also
        // proves that read() set nothing but the availability.
        QCOMPARE(metadata, EventAdvancedMetadata{.availability = QStringLiteral("Not provided by this calendar")});
        QCOMPARE(metadata.repeatSummary(), QStringLiteral("Never"));
        QCOMPARE(metadata.alertSummary(), QStringLiteral("None"));
        QCOMPARE(metadata.timeZoneSummary(), QStringLiteral("Floating local time"));
        // A default object says "Not specified", which is a different text from the one for a
        // calendar that doesn't support availability.
        QCOMPARE(EventAdvancedMetadata().availability, QStringLiteral("Not specified"));
    }

    // A detached occurrence carries no rules of its own. The repeat text therefore can't be built
    // from the list of repeats, and it must not say "Never" either.
    void aDetachedOccurrenceIsRecurring()
    {
        StoreEvent event;
        event.isDetached = true;
        const EventAdvancedMetadata metadata = EventAdvancedMetadata::read(event);
        QVERIFY(metadata.isRecurring);
        QVERIFY(metadata.repeats.isEmpty());
        QCOMPARE(metadata.repeatSummary(), QStringLiteral("Occurrence of a repeating event"));
    }

    void readingAFullEvent()
    {
        StoreEvent event;
        // New York is chosen because it shifts both the end date and the alarm. If read() failed
        // to pass on the event's zone, the texts would say Apr 1 and 10:00 AM.
        event.timeZone = QStringLiteral("America/New_York");
        RecurrenceRule until = rule(RecurrenceFrequency::daily);
        until.recurrenceEnd = RecurrenceEnd{at(kOslo, 2024, 4, 1, 0, 30), 0};
        event.recurrenceRules = {until, rule(RecurrenceFrequency::weekly, 2)};
        Alarm absolute;
        absolute.absoluteDate = at(kOslo, 2024, 3, 5, 10);
        event.alarms = {relative(-900), absolute};
        event.organizer = participant(QStringLiteral("Ada"), "mailto:ada@example.com");
        // Each attendee line adds the response status after the name, and the order of the
        // attendees is kept.
        event.attendees = {participant(QStringLiteral("Bo"), "mailto:bo@example.com", ParticipantStatus::tentative),
                           participant(std::nullopt, "mailto:cy@example.com", ParticipantStatus::pending)};
        event.availability = EventAvailability::free;

        const EventAdvancedMetadata metadata = EventAdvancedMetadata::read(event);
        // Rules and alarms are read in the event's own zone.
        const EventAdvancedMetadata expected{
            .repeats = {"Every day · until Mar 31, 2024", "Every 2 weeks"},
            .alerts = {"15 minutes before", "Mar 5, 2024, 4:00 AM"},
            .timeZoneIdentifier = QStringLiteral("America/New_York"),
            .isRecurring = true,
            .organizer = QStringLiteral("Ada (ada@example.com)"),
            .attendees = {"Bo (bo@example.com) · Maybe", "cy@example.com · Not responded"},
            .availability = QStringLiteral("Free"),
        };
        QCOMPARE(metadata, expected);
        // Several rules or alarms are joined with a semicolon, since a single text may contain
        // commas itself, as the dates do.
        QCOMPARE(metadata.repeatSummary(), QStringLiteral("Every day · until Mar 31, 2024; Every 2 weeks"));
        QCOMPARE(metadata.alertSummary(), "15 minutes before; Mar 5, 2024, 4:00 AM");
        QCOMPARE(metadata.timeZoneSummary(), QStringLiteral("America/New_York"));
    }

    // An identifier that names no known zone is still stored and reported unchanged, so the user's
    // data isn't lost. The alarm is then read in the system zone and keeps its 10:00 AM from Oslo.
    void anUnknownStoredZoneIsKeptButReadLikeFloating()
    {
        StoreEvent event;
        event.timeZone = QStringLiteral("Nowhere/Atlantis");
        Alarm absolute;
        absolute.absoluteDate = at(kOslo, 2024, 3, 5, 10);
        event.alarms = {absolute};
        const EventAdvancedMetadata metadata = EventAdvancedMetadata::read(event);
        QCOMPARE(metadata.timeZoneIdentifier, std::optional<QString>(QStringLiteral("Nowhere/Atlantis")));
        QCOMPARE(metadata.alerts, QStringList({"Mar 5, 2024, 10:00 AM"}));
    }
};

QTEST_GUILESS_MAIN(EventSummariesTest)
#include "tst_event_summaries.moc"
