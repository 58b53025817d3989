/*
 * Checks how an event edit is turned into values ready to store: which input
 * PreparedEventEdit::prepare() accepts, which error it gives, and what applyAdvanced() then
 * writes. Most cases go through prepareTimed(), which fixes all but the part under test, while
 * prepareWithFaults() breaks several parts at once to pin down the order of the checks. In a
 * prepared edit an optional without a value means that the stored value stays, and an empty list
 * means that it is removed. The time zone needs a separate flag, since having no zone is itself a
 * value. Expected instants are built from civil dates in a named zone, so the tests depend on the
 * system's time zone data.
 */
#include "editor/PreparedEventEdit.h"

#include <QTest>

using namespace brisvane;

// Runs in Europe/Oslo (see CMakeLists.txt): the working zone of a floating event.

namespace {

// On 5 March 2024 Oslo is six hours ahead of New York, so 23:30 in New York is 05:30 on 6 March in
// Oslo. Several tests use that gap to show which zone a date was read in.
const QTimeZone kOslo("Europe/Oslo");
const QTimeZone kNewYork("America/New_York");

// Takes wall-clock time in the given zone and leaves the UTC offset to Qt, so dates on either side
// of a clock change need no correction by hand.
Instant at(const QTimeZone &zone, int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), zone));
}

Instant oslo(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return at(kOslo, 2024, month, day, hour, minute, second);
}

using Prepared = Result<PreparedEventEdit, CalendarSaveError>;

// The defaults describe a valid event from 09:00 to 10:00 on 5 March 2024 in Oslo, with no link,
// no stored zone and every availability supported. A failure therefore comes from the argument
// that the test sets.
Prepared prepareTimed(const AdvancedEventEdit &edit, const QString &url = QString(),
                      std::optional<QString> originalZone = std::nullopt, int supported = availabilityMask::all)
{
    return PreparedEventEdit::prepare(oslo(3, 5, 9), oslo(3, 5, 10), false, url, edit, originalZone, supported);
}

// Problems that can be put into one edit at once, in the order the checks meet them.
enum Fault {
    badLink = 1 << 0,
    badZone = 1 << 1,
    badDates = 1 << 2,
    badInterval = 1 << 3,
    badRepeatEnd = 1 << 4,
    badWeekdays = 1 << 5,
    badAlert = 1 << 6,
    badAvailability = 1 << 7,
    // A count and not a flag, though its value equals badInterval. It sizes kFaultErrors and
    // bounds the loop over all combinations, so a new fault has to raise it and add an entry
    // there.
    faultCount = 8,
};

// Entry i belongs to the flag 1 << i, so the two lists must keep the same order. The error
// invalidRepeat appears twice because the interval is checked before the repeat end and the
// weekdays after it.
const std::array<CalendarSaveError, faultCount> kFaultErrors{
    CalendarSaveError::invalidURL,    CalendarSaveError::invalidTimeZone,         CalendarSaveError::invalidDates,
    CalendarSaveError::invalidRepeat, CalendarSaveError::invalidRepeatEnd,        CalendarSaveError::invalidRepeat,
    CalendarSaveError::invalidAlert,  CalendarSaveError::unsupportedAvailability,
};

// Starts from a valid edit that uses each checked part, then spoils one part per flag. The flags
// touch separate inputs, so any combination can be made without one fault hiding or mending
// another.
Prepared prepareWithFaults(int faults)
{
    AdvancedEventEdit edit{
        .repeatChoice = RepeatChoice::weekly,
        .repeatWeekdays = {2},
        .repeatEnd = RepeatEndChoice::afterCount,
        .repeatCount = 3,
        .alertChoice = AlertChoice::replace,
        .alerts = {AlertEdit(AlertTiming::before, 15)},
        .availabilityChoice = AvailabilityChoice::tentative,
    };
    if (faults & badZone) {
        edit.timeZoneChoice = TimeZoneChoice::specific;
        edit.timeZoneIdentifier = QStringLiteral("Mars/Olympus_Mons");
    }
    // The repeat stays weekly under each of the three repeat faults, as a choice of none or daily
    // would skip some of these checks.
    if (faults & badInterval)
        edit.repeatInterval = 0;
    if (faults & badRepeatEnd)
        edit.repeatCount = 0;
    if (faults & badWeekdays)
        edit.repeatWeekdays = {8};
    // Added behind a valid alert, so the check has to go through the whole list and not just its
    // first entry.
    if (faults & badAlert)
        edit.alerts.append(AlertEdit(AlertTiming::after, -5));
    const QString link = (faults & badLink) ? QStringLiteral("example.com") : QStringLiteral("https://example.com");
    const Instant start = oslo(3, 5, 9);
    // An end equal to the start is enough to be refused; the event must have some length.
    const Instant end = (faults & badDates) ? start : oslo(3, 5, 10);
    // The edit itself stays as it is. It asks for tentative, and this narrower mask no longer
    // offers that.
    const int supported = (faults & badAvailability) ? (availabilityMask::busy | availabilityMask::free) : availabilityMask::all;
    return PreparedEventEdit::prepare(start, end, false, link, edit, std::nullopt, supported);
}

// A target that is not a store event, to show any such object can take an edit.
struct TestTarget
{
    // These four members are the ones that applyAdvanced() writes to in the test below, so their
    // names and types have to match what it expects.
    QList<RecurrenceRule> recurrenceRules;
    QList<Alarm> alarms;
    std::optional<QString> timeZone;
    EventAvailability availability = EventAvailability::busy;
    bool operator==(const TestTarget &) const = default;
};

} // namespace

class PreparedEventEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstFailureInCheckOrderWins()
    {
        // The control case: if the unspoiled edit failed too, the failures below would prove
        // nothing.
        QVERIFY(prepareWithFaults(0));
        // Goes through all 255 combinations of one or more faults.
        for (int faults = 1; faults < (1 << faultCount); ++faults) {
            // The lowest set bit is the earliest check that fails. For faults 42, binary 00101010,
            // bits 1, 3 and 5 are set; first stops at 1, so invalidTimeZone is expected although
            // the interval and the weekdays are wrong as well.
            int first = 0;
            while (!(faults & (1 << first)))
                ++first;
            const Prepared result = prepareWithFaults(faults);
            // The faults are printed as eight binary digits, so the rightmost digit of a failing
            // case is badLink and the leftmost badAvailability.
            QVERIFY2(!result, qPrintable(QStringLiteral("faults %1").arg(faults, 8, 2, QLatin1Char('0'))));
            QVERIFY2(
                result.error() == kFaultErrors[first],
                qPrintable(QStringLiteral("faults %1 gave %2").arg(faults, 8, 2, QLatin1Char('0')).arg(message(result.error()))));
        }
    }

    void link_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected"); // "!" for invalidURL; empty for no link
        QTest::newRow("empty") << ""
                               << "";
        // Text that is blank after trimming counts as no link, not as a bad one, so the user can
        // clear the field carelessly.
        QTest::newRow("blanks and newlines") << " \n\t \r\n"
                                             << "";
        QTest::newRow("trimmed") << "  https://example.com/a?b=1 \n"
                                 << "https://example.com/a?b=1";
        // A scheme is required but a host is not, so links such as tel: and mailto: pass.
        QTest::newRow("no host") << "tel:+4712345678"
                                 << "tel:+4712345678";
        QTest::newRow("mail") << "mailto:someone@example.com"
                              << "mailto:someone@example.com";
        // QUrl can parse a bare word as a relative path, so successful parsing alone is not enough
        // to accept a link.
        QTest::newRow("bare word") << "meeting"
                                   << "!";
        QTest::newRow("host without scheme") << "www.example.com/path"
                                             << "!";
        QTest::newRow("space in host") << "https://exa mple.com"
                                       << "!";
        QTest::newRow("scheme only colon") << ":nothing"
                                           << "!";
    }

    void link()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        const Prepared result = prepareTimed(AdvancedEventEdit(), raw);
        if (expected == QLatin1String("!")) {
            QVERIFY(!result);
            QCOMPARE(result.error(), CalendarSaveError::invalidURL);
            return;
        }
        QVERIFY(result);
        // No link is an empty optional and not an empty QUrl, so callers can test for it directly.
        if (expected.isEmpty())
            QCOMPARE(result->url, std::nullopt);
        else
            QCOMPARE(result->url, std::optional<QUrl>(QUrl(expected)));
    }

    void timeZone_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("original"); // empty: none
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<QString>("zone"); // empty: none
        // With the keep choice the identifier in the edit is ignored: Asia/Tokyo is given, but the
        // stored zone comes back.
        QTest::newRow("keep known") << "Keep current time zone"
                                    << "Asia/Tokyo"
                                    << "America/New_York" << true << false << "America/New_York";
        // A stored zone that this system does not know must not block an edit that leaves it
        // alone. The result has no zone, and replaces is false, so the stored name is not
        // overwritten.
        QTest::newRow("keep unknown stored zone") << "Keep current time zone"
                                                  << "Asia/Tokyo"
                                                  << "Nowhere/Atlantis" << true << false << "";
        QTest::newRow("keep floating") << "Keep current time zone"
                                       << "Asia/Tokyo"
                                       << "" << true << false << "";
        // Gives no zone, like the row above, but with replaces true: here the stored zone is to be
        // removed.
        QTest::newRow("floating") << "Floating local time"
                                  << "Asia/Tokyo"
                                  << "America/New_York" << true << true << "";
        QTest::newRow("specific") << "Choose time zone"
                                  << "Asia/Tokyo"
                                  << "" << true << true << "Asia/Tokyo";
        QTest::newRow("specific unknown") << "Choose time zone"
                                          << "Mars/Olympus_Mons"
                                          << "" << false << false << "";
        // Unlike a link, an identifier is not trimmed; it has to match exactly, including its
        // capitals.
        QTest::newRow("specific untrimmed") << "Choose time zone"
                                            << " Asia/Tokyo"
                                            << "" << false << false << "";
        QTest::newRow("specific wrong case") << "Choose time zone"
                                             << "asia/tokyo"
                                             << "" << false << false << "";
        // A POSIX rule describes a zone's offsets without naming a zone, so it is refused as an
        // identifier.
        QTest::newRow("specific POSIX rule") << "Choose time zone"
                                             << "EST5EDT,M3.2.0,M11.1.0"
                                             << "" << false << false << "";
        QTest::newRow("specific empty") << "Choose time zone"
                                        << ""
                                        << "" << false << false << "";
    }

    void timeZone()
    {
        QFETCH(QString, choice);
        QFETCH(QString, identifier);
        QFETCH(QString, original);
        QFETCH(bool, ok);
        QFETCH(bool, replaces);
        QFETCH(QString, zone);
        // The label must be one that timeZoneChoiceFromLabel() knows, since its optional is
        // dereferenced without a check. A new row has to use the exact text.
        const AdvancedEventEdit edit{.timeZoneChoice = *timeZoneChoiceFromLabel(choice), .timeZoneIdentifier = identifier};
        const Prepared result =
            prepareTimed(edit, QString(), original.isEmpty() ? std::nullopt : std::optional<QString>(original));
        QCOMPARE(bool(result), ok);
        if (!ok) {
            QCOMPARE(result.error(), CalendarSaveError::invalidTimeZone);
            return;
        }
        // This flag tells "leave the zone" from "make it floating", as timeZone is empty in both
        // cases.
        QCOMPARE(result->replacesTimeZone, replaces);
        QCOMPARE(result->timeZone, zone.isEmpty() ? std::nullopt : std::optional<QString>(zone));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("zoneChoice"); // "" keeps (floating: Oslo), else an identifier
        QTest::addColumn<Instant>("start");
        QTest::addColumn<Instant>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<Instant>("expectedStart"); // equal to expectedEnd: invalidDates
        QTest::addColumn<Instant>("expectedEnd");
        // Used for both expected columns, this only marks a row that must fail; its own value is
        // then of no interest.
        const Instant same = oslo(3, 5, 9);
        QTest::newRow("timed, empty") << "" << same << same << false << same << same;
        QTest::newRow("timed, end before start") << "" << same << oslo(3, 5, 8) << false << same << same;
        QTest::newRow("timed, one minute") << "" << same << oslo(3, 5, 9, 1) << false << same << oslo(3, 5, 9, 1);
        // Both ends of an all-day event move back to the start of their day: 14:00 on 5 March
        // becomes 00:00 that day, and 09:00 on 6 March becomes 00:00 on the 6th.
        QTest::newRow("all-day, normalised") << "" << oslo(3, 5, 14) << oslo(3, 6, 9) << true << oslo(3, 5) << oslo(3, 6);
        // The two times are twelve hours apart, but both move back to 00:00 on 5 March. That
        // leaves an event without length, so it is refused; the length is checked after
        // normalising.
        QTest::newRow("all-day, one day only") << "" << oslo(3, 5, 8) << oslo(3, 5, 20) << true << same << same;
        // The days must be cut in the chosen zone. Cut in Oslo, the end would become midnight of 7
        // March there, which is 18:00 on 6 March in New York.
        QTest::newRow("all-day in a chosen zone")
            << "America/New_York" << at(kNewYork, 2024, 3, 5, 14) << at(kNewYork, 2024, 3, 7, 1) << true
            << at(kNewYork, 2024, 3, 5) << at(kNewYork, 2024, 3, 7);
        // São Paulo skipped midnight on 4 November 2018: that day began at 01:00.
        const QTimeZone saoPaulo("America/Sao_Paulo");
        // The start of a day is not always hour 0, so it has to be asked of the zone. This event
        // runs from 01:00 to the next midnight and lasts 23 hours.
        QTest::newRow("all-day over a midnight gap")
            << "America/Sao_Paulo" << at(saoPaulo, 2018, 11, 4, 12) << at(saoPaulo, 2018, 11, 5, 12) << true
            << at(saoPaulo, 2018, 11, 4, 1) << at(saoPaulo, 2018, 11, 5);
        // Comparisons with NaN are false, so a test for "end not after start" alone would let it
        // through, and an infinite end does lie after the start. Both need a check that the
        // instants are finite.
        const Instant notFinite = instantFromUnixSeconds(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("start not finite") << "" << notFinite << same << false << same << same;
        QTest::newRow("end infinite") << "" << same << instantFromUnixSeconds(std::numeric_limits<double>::infinity()) << false
                                      << same << same;
    }

    void dates()
    {
        QFETCH(QString, zoneChoice);
        QFETCH(Instant, start);
        QFETCH(Instant, end);
        QFETCH(bool, allDay);
        QFETCH(Instant, expectedStart);
        QFETCH(Instant, expectedEnd);
        AdvancedEventEdit edit;
        if (!zoneChoice.isEmpty()) {
            edit.timeZoneChoice = TimeZoneChoice::specific;
            edit.timeZoneIdentifier = zoneChoice;
        }
        // No availability is supported here, which does no harm: the edit keeps the current one,
        // and that is not checked against the mask.
        const Prepared result = PreparedEventEdit::prepare(start, end, allDay, QString(), edit, std::nullopt, 0);
        if (expectedStart == expectedEnd) {
            QVERIFY(!result);
            QCOMPARE(result.error(), CalendarSaveError::invalidDates);
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->start, expectedStart);
        QCOMPARE(result->end, expectedEnd);
    }

    void repeatRules()
    {
        // Keep leaves the rules; "Never" removes them whatever the interval says.
        QCOMPARE(prepareTimed(AdvancedEventEdit())->recurrenceRules, std::nullopt);
        // An interval of 0 is an error for a real repeat, but it is not looked at when the repeat
        // is being removed.
        const auto never = prepareTimed(AdvancedEventEdit{.repeatChoice = RepeatChoice::none, .repeatInterval = 0});
        QVERIFY(never);
        QCOMPARE(never->recurrenceRules, std::optional<QList<RecurrenceRule>>(QList<RecurrenceRule>()));

        const auto weekly = prepareTimed(AdvancedEventEdit{.repeatChoice = RepeatChoice::weekly,
                                                           .repeatInterval = 2,
                                                           .repeatWeekdays = {4, 2},
                                                           .repeatEnd = RepeatEndChoice::afterCount,
                                                           .repeatCount = 10});
        QVERIFY(weekly);
        RecurrenceRule expected;
        expected.frequency = RecurrenceFrequency::weekly;
        expected.interval = 2;
        // The weekdays were given as 4, 2 and come out in ascending order, so the resulting rule
        // does not depend on the order in which they were picked.
        expected.daysOfTheWeek = {RecurrenceDayOfWeek{2, 0}, RecurrenceDayOfWeek{4, 0}};
        // A rule ends either by count or by date. Here the date is empty and the count 10; with a
        // date the count is 0, as repeatEndDate() expects.
        expected.recurrenceEnd = RecurrenceEnd{std::nullopt, 10};
        QCOMPARE(weekly->recurrenceRules, std::optional<QList<RecurrenceRule>>(QList<RecurrenceRule>{expected}));

        // Weekdays matter only for a weekly repeat.
        const auto daily = prepareTimed(AdvancedEventEdit{.repeatChoice = RepeatChoice::daily, .repeatWeekdays = {9}});
        QVERIFY(daily);
        QCOMPARE(daily->recurrenceRules->size(), 1);
        QVERIFY(daily->recurrenceRules->first().daysOfTheWeek.isEmpty());
        // Without a chosen end the rule repeats for ever, shown by an empty optional and not by a
        // count of 0.
        QCOMPARE(daily->recurrenceRules->first().recurrenceEnd, std::nullopt);
    }

    void repeatChecks_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected"); // 0 accepted, else the error plus 1
        // The errors are shifted up by one so that 0 is free to mean accepted, whatever value the
        // enum gives its first error.
        const int repeat = int(CalendarSaveError::invalidRepeat) + 1;
        const int repeatEnd = int(CalendarSaveError::invalidRepeatEnd) + 1;
        // Takes the limits that are still allowed: weekdays 1 and 7, interval 1 and count 1. The
        // rows below step just outside them.
        QTest::newRow("weekly, valid") << 1 << QList<int>{1, 7} << 1 << 0;
        QTest::newRow("no weekday") << 1 << QList<int>{} << 5 << repeat;
        // A valid weekday next to the wrong one does not help; a single value out of range spoils
        // the whole set.
        QTest::newRow("weekday 0") << 1 << QList<int>{0, 3} << 5 << repeat;
        QTest::newRow("weekday 8") << 1 << QList<int>{3, 8} << 5 << repeat;
        QTest::newRow("interval 0") << 0 << QList<int>{3} << 5 << repeat;
        QTest::newRow("negative interval") << -3 << QList<int>{3} << 5 << repeat;
        QTest::newRow("count 0") << 1 << QList<int>{3} << 0 << repeatEnd;
        // Two faults in one row fix the order: interval first, then the repeat end, then the
        // weekdays. The error shown to the user depends on it.
        QTest::newRow("count 0 before missing weekdays") << 1 << QList<int>{} << 0 << repeatEnd;
        QTest::newRow("interval before count") << 0 << QList<int>{3} << 0 << repeat;
    }

    void repeatChecks()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, weekdays);
        QFETCH(int, count);
        QFETCH(int, expected);
        const AdvancedEventEdit edit{.repeatChoice = RepeatChoice::weekly,
                                     .repeatInterval = interval,
                                     .repeatWeekdays = std::set<int>(weekdays.begin(), weekdays.end()),
                                     .repeatEnd = RepeatEndChoice::afterCount,
                                     .repeatCount = count};
        const Prepared result = prepareTimed(edit);
        QCOMPARE(result ? 0 : int(result.error()) + 1, expected);
    }

    void repeatEndDate_data()
    {
        // An end date stands for its whole day, and only the time zone's calendar day is compared
        // with the start. So 07:00 on 5 March is accepted although the event starts at 09:00, and
        // the rule ends at 23:59:59 that day.
        QTest::addColumn<Instant>("endDate");
        QTest::addColumn<Instant>("expected"); // the rule's end; equal to endDate: invalidRepeatEnd
        // The event starts 5 March 09:00 in Oslo.
        QTest::newRow("the start's own day") << oslo(3, 5, 7) << oslo(3, 5, 23, 59, 59);
        QTest::newRow("a later day, any time") << oslo(3, 20, 23, 30) << oslo(3, 20, 23, 59, 59);
        // The rule ends at the last second of 31 March, after the clock change that night.
        QTest::newRow("over the spring change") << oslo(3, 31, 12) << oslo(3, 31, 23, 59, 59);
        // Just one minute before the start's day begins, which is already too early. The expected
        // value repeats the end date to mark the failure.
        QTest::newRow("the day before") << oslo(3, 4, 23, 59) << oslo(3, 4, 23, 59);
        const Instant nan = instantFromUnixSeconds(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("not finite") << nan << nan;
    }

    void repeatEndDate()
    {
        QFETCH(Instant, endDate);
        QFETCH(Instant, expected);
        const AdvancedEventEdit edit{
            .repeatChoice = RepeatChoice::daily, .repeatEnd = RepeatEndChoice::onDate, .repeatEndDate = endDate};
        const Prepared result = prepareTimed(edit);
        // The finite check is needed as well, since NaN does not equal itself and the row would
        // otherwise be taken for one that succeeds.
        if (expected == endDate || !isFinite(endDate)) {
            QVERIFY(!result);
            QCOMPARE(result.error(), CalendarSaveError::invalidRepeatEnd);
            return;
        }
        QVERIFY(result);
        const RecurrenceRule rule = result->recurrenceRules->first();
        // On 31 March 2024 the day in Oslo has 23 hours. Adding 86399 seconds to its midnight
        // would give 00:59:59 on 1 April, so the last second has to be found from the calendar.
        QCOMPARE(rule.recurrenceEnd, std::optional<RecurrenceEnd>(RecurrenceEnd{expected, 0}));
    }

    void repeatEndDateUsesTheWorkingZone()
    {
        // 5 March 23:30 in New York is already 6 March in Oslo; the event's own zone decides.
        const AdvancedEventEdit edit{.repeatChoice = RepeatChoice::daily,
                                     .repeatEnd = RepeatEndChoice::onDate,
                                     .repeatEndDate = at(kNewYork, 2024, 3, 5, 23, 30),
                                     .timeZoneChoice = TimeZoneChoice::specific,
                                     .timeZoneIdentifier = QStringLiteral("America/New_York")};
        const Prepared result = PreparedEventEdit::prepare(at(kNewYork, 2024, 3, 5, 9), at(kNewYork, 2024, 3, 5, 10), false,
                                                           QString(), edit, std::nullopt, 0);
        QVERIFY(result);
        // Read in Oslo, the date would be 6 March and the rule would end a day later, at 17:59:59
        // on 6 March in New York.
        QCOMPARE(result->recurrenceRules->first().recurrenceEnd->endDate, at(kNewYork, 2024, 3, 5, 23, 59, 59));
    }

    void alerts()
    {
        // Keeping the alerts gives no list at all, while removing them gives an empty one.
        // Replacing them with nothing has the same result as removing them.
        QCOMPARE(prepareTimed(AdvancedEventEdit())->alarms, std::nullopt);
        QCOMPARE(prepareTimed(AdvancedEventEdit{.alertChoice = AlertChoice::none})->alarms,
                 std::optional<QList<Alarm>>(QList<Alarm>()));
        QCOMPARE(prepareTimed(AdvancedEventEdit{.alertChoice = AlertChoice::replace})->alarms,
                 std::optional<QList<Alarm>>(QList<Alarm>()));

        const Instant fireAt = oslo(3, 4, 18);
        // The absolute alert carries -5 minutes on purpose: minutes are checked for relative
        // alerts only, so it must pass. The order of the list is kept in the result.
        const AdvancedEventEdit edit{.alertChoice = AlertChoice::replace,
                                     .alerts = {AlertEdit(AlertTiming::before, 15), AlertEdit(AlertTiming::after, 15),
                                                AlertEdit(AlertTiming::before, 0), AlertEdit(AlertTiming::absolute, -5, fireAt),
                                                AlertEdit(AlertTiming::before, 1.5)}};
        const Prepared result = prepareTimed(edit);
        QVERIFY(result);
        QCOMPARE(result->alarms->size(), 5);
        // Offsets are in seconds from the start and negative before it: 15 minutes before is -15 *
        // 60 = -900, and 1.5 minutes before is -90, so fractions survive.
        QCOMPARE(result->alarms->at(0).relativeOffset, -900.0);
        QCOMPARE(result->alarms->at(1).relativeOffset, 900.0);
        QCOMPARE(result->alarms->at(2).relativeOffset, 0.0);
        // Negating 0.0 gives -0.0, which compares equal to 0.0, so the line above can't tell them
        // apart. Only the sign bit shows that zero minutes before gives a plain zero.
        QVERIFY(!std::signbit(result->alarms->at(2).relativeOffset));
        QCOMPARE(result->alarms->at(3).absoluteDate, std::optional<Instant>(fireAt));
        QCOMPARE(result->alarms->at(4).relativeOffset, -90.0);
        for (const Alarm &alarm : *result->alarms)
            QCOMPARE(alarm.type, AlarmType::display);
    }

    void alertChecks_data()
    {
        QTest::addColumn<int>("timing");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("dateSeconds");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("negative") << int(AlertTiming::before) << -5.0 << 0.0;
        QTest::newRow("not a number") << int(AlertTiming::after) << nan << 0.0;
        QTest::newRow("infinite") << int(AlertTiming::before) << inf << 0.0;
        // The minutes are finite, but times 60 they overflow to infinity. So the seconds have to
        // be checked too, not just the input.
        QTest::newRow("seconds overflow") << int(AlertTiming::before) << std::numeric_limits<double>::max() << 0.0;
        // The 15 minutes would be fine, but an absolute alert depends on its date, and that is NaN
        // here.
        QTest::newRow("absolute, no date") << int(AlertTiming::absolute) << 15.0 << nan;
    }

    void alertChecks()
    {
        QFETCH(int, timing);
        QFETCH(double, minutes);
        QFETCH(double, dateSeconds);
        const AdvancedEventEdit edit{
            .alertChoice = AlertChoice::replace,
            .alerts = {AlertEdit(), AlertEdit(AlertTiming(timing), minutes, instantFromUnixSeconds(dateSeconds))}};
        const Prepared result = prepareTimed(edit);
        QVERIFY(!result);
        QCOMPARE(result.error(), CalendarSaveError::invalidAlert);
    }

    void availability_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("supported");
        QTest::addColumn<int>("expected"); // the value; -2 none; -3 unsupportedAvailability
        const int busyFree = availabilityMask::busy | availabilityMask::free;
        // Keeping the current availability is accepted even if the calendar supports none, as
        // nothing will be written.
        QTest::newRow("keep, nothing supported") << "Keep current availability" << 0 << -2;
        QTest::newRow("free, busy and free") << "Free" << busyFree << 1;
        QTest::newRow("tentative, busy and free") << "Tentative" << busyFree << -3;
        QTest::newRow("unavailable, all") << "Unavailable" << availabilityMask::all << 3;
        QTest::newRow("busy, nothing supported") << "Busy" << 0 << -3;
    }

    void availability()
    {
        QFETCH(QString, choice);
        QFETCH(int, supported);
        QFETCH(int, expected);
        const Prepared result = prepareTimed(AdvancedEventEdit{.availabilityChoice = *availabilityChoiceFromLabel(choice)},
                                             QString(), std::nullopt, supported);
        // The two negative markers lie apart: -3 means that prepare() must fail, -2 that it
        // succeeds and leaves the availability alone.
        if (expected == -3) {
            QVERIFY(!result);
            QCOMPARE(result.error(), CalendarSaveError::unsupportedAvailability);
            return;
        }
        QVERIFY(result);
        QCOMPARE(result->availability,
                 expected == -2 ? std::nullopt : std::optional<EventAvailability>(EventAvailability(expected)));
    }

    void applyingTheDefaultEditWritesNothing()
    {
        StoreEvent event;
        // Each of the four fields gets a value that a stray write of an empty list, no zone or
        // busy would change, so such a write shows up in the comparison at the end.
        event.recurrenceRules = {RecurrenceRule()};
        event.alarms = {Alarm()};
        event.timeZone = QStringLiteral("America/New_York");
        event.availability = EventAvailability::tentative;
        const StoreEvent before = event;
        // The event's own zone is passed as the original, as for an edit of a stored event. It
        // comes back in the prepared edit but must not count as a replacement.
        const Prepared result = prepareTimed(AdvancedEventEdit(), QString(), event.timeZone);
        QVERIFY(result);
        result->applyAdvanced(event);
        QCOMPARE(event, before);
    }

    void applyingReplacesEachValue()
    {
        TestTarget target{{RecurrenceRule()}, {Alarm()}, QStringLiteral("America/New_York"), EventAvailability::busy};
        // Each choice differs from what the target holds, so a field that was not written would be
        // noticed. The one new alert must take the place of the old one, not join it.
        const AdvancedEventEdit edit{.repeatChoice = RepeatChoice::none,
                                     .alertChoice = AlertChoice::replace,
                                     .alerts = {AlertEdit(AlertTiming::after, 5)},
                                     .timeZoneChoice = TimeZoneChoice::floating,
                                     .availabilityChoice = AvailabilityChoice::free};
        const Prepared result = prepareTimed(edit, QString(), target.timeZone);
        QVERIFY(result);
        result->applyAdvanced(target);
        QVERIFY(target.recurrenceRules.isEmpty());
        QCOMPARE(target.alarms.size(), 1);
        QCOMPARE(target.alarms.first().relativeOffset, 300.0);
        // The prepared zone is empty, and yet the stored one must go. That works only if applying
        // goes by replacesTimeZone and not by whether a zone is present.
        QCOMPARE(target.timeZone, std::nullopt);
        QCOMPARE(target.availability, EventAvailability::free);

        StoreEvent event;
        const Prepared specific = prepareTimed(
            AdvancedEventEdit{.timeZoneChoice = TimeZoneChoice::specific, .timeZoneIdentifier = QStringLiteral("Asia/Tokyo")});
        // The other direction: an event without a zone gets one.
        specific->applyAdvanced(event);
        QCOMPARE(event.timeZone, std::optional<QString>(QStringLiteral("Asia/Tokyo")));
    }

    void civilDate()
    {
        // The date is read in the second argument's zone and its first moment returned in the
        // third's. The instant itself is not converted: midnight in Oslo is 18:00 on 4 March in
        // New York, which would give the wrong day.
        QCOMPARE(PreparedEventEdit::civilDate(oslo(3, 5), kOslo, kNewYork), at(kNewYork, 2024, 3, 5));
        // The time of day is dropped, so any moment of 5 March in Oslo leads to the same result.
        QCOMPARE(PreparedEventEdit::civilDate(oslo(3, 5, 23, 30), kOslo, kNewYork), at(kNewYork, 2024, 3, 5));
        // 5 March 23:30 in New York is 6 March in Oslo, but the date is read in New York.
        QCOMPARE(PreparedEventEdit::civilDate(at(kNewYork, 2024, 3, 5, 23, 30), kNewYork, kOslo), oslo(3, 5));
        const QTimeZone saoPaulo("America/Sao_Paulo");
        // São Paulo's 4 November 2018 began at 01:00.
        QCOMPARE(PreparedEventEdit::civilDate(at(kOslo, 2018, 11, 4, 12), kOslo, saoPaulo), at(saoPaulo, 2018, 11, 4, 1));
        const Instant nan = instantFromUnixSeconds(std::numeric_limits<double>::quiet_NaN());
        // A value that is not finite has no date and passes through as NaN. It is tested with
        // isnan, because comparing NaN for equality would fail.
        QVERIFY(std::isnan(unixSeconds(PreparedEventEdit::civilDate(nan, kOslo, kNewYork))));
    }
};

QTEST_GUILESS_MAIN(PreparedEventEditTest)
#include "tst_prepared_event_edit.moc"
