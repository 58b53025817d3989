/*
 * Words recurrence rules and alarms for EventAdvancedMetadata::read. Each summary is built from
 * left to right out of small file-local helpers, which bring their own leading separator or return
 * an empty string, so the callers append the pieces without checking them. Dates are written in
 * the event's zone when it is known, otherwise in the system's.
 */
#include "editor/EventAdvancedMetadata.h"
#include "editor/EventTextFormat.h"

#include <cmath>

namespace brisvane {
namespace {

const QString kSeparator = QStringLiteral(" · ");

// Singular only; recurrenceSummary adds the plural s.
QString unit(RecurrenceFrequency frequency)
{
    switch (frequency) {
    case RecurrenceFrequency::daily: return QStringLiteral("day");
    case RecurrenceFrequency::weekly: return QStringLiteral("week");
    case RecurrenceFrequency::monthly: return QStringLiteral("month");
    case RecurrenceFrequency::yearly: return QStringLiteral("year");
    }
    return QStringLiteral("interval");
}

// Week number 0 means no particular week and gives just "Tuesday"; -1 gives "last Tuesday", and
// other numbers are printed as they are, so 2 gives "2 Tuesday".
QString dayOfWeekText(const RecurrenceDayOfWeek &day)
{
    const QString name = EventAdvancedMetadata::weekdayName(day.dayOfTheWeek);
    if (day.weekNumber == -1)
        return QStringLiteral("last ") + name;
    if (day.weekNumber != 0)
        return QString::number(day.weekNumber) + QLatin1Char(' ') + name;
    return name;
}

// With label "month days", the numbers 1 and 15 become " · month days 1, 15". An empty list adds
// nothing, not even the separator.
QString numberList(const QString &label, const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return QString();
    QStringList texts;
    for (int number : numbers)
        texts.append(QString::number(number));
    return kSeparator + label + QLatin1Char(' ') + texts.join(QStringLiteral(", "));
}

QTimeZone zoneOrSystem(const std::optional<QTimeZone> &timeZone) { return timeZone ? *timeZone : QTimeZone::systemTimeZone(); }

QString alarmSuffix(const Alarm &alarm)
{
    switch (alarm.type) {
    case AlarmType::display: return QString();
    case AlarmType::audio: return kSeparator + QStringLiteral("sound ") + alarm.soundName.value_or(QStringLiteral("alert"));
    case AlarmType::procedure: return kSeparator + QStringLiteral("open file");
    case AlarmType::email: return kSeparator + QStringLiteral("email ") + alarm.emailAddress.value_or(QString());
    }
    return kSeparator + QStringLiteral("custom alert");
}

QString alarmTime(const Alarm &alarm, const std::optional<QTimeZone> &timeZone)
{
    // The order of the tests sets precedence: a place with a proximity beats an absolute date,
    // which beats the offset. A place whose proximity is none falls through to the time tests.
    if (alarm.structuredLocation && alarm.proximity != AlarmProximity::none) {
        const QString verb = alarm.proximity == AlarmProximity::enter ? QStringLiteral("Arriving at") : QStringLiteral("Leaving");
        return verb + QLatin1Char(' ') + alarm.structuredLocation->title.value_or(QStringLiteral("location"));
    }
    if (alarm.absoluteDate)
        return eventtext::mediumDateShortTime(*alarm.absoluteDate, zoneOrSystem(timeZone));
    // Must come after the date test, since an alarm with an absolute date could also hold a zero
    // offset.
    if (alarm.relativeOffset == 0)
        return QStringLiteral("At event time");
    // The offset is in seconds and its sign is spoken as "before" or "after", so only the size is
    // divided: -900 gives 15 minutes before. An offset of 59.8 seconds gives 0.9967, which rounds
    // to 100 hundredths and takes the singular.
    const double minutes = std::abs(alarm.relativeOffset) / 60.0;
    // Singular when the number shown, at two fraction digits, is one.
    const bool one = std::round(minutes * 100) == 100;
    return eventtext::decimal(minutes, 2) + (one ? QStringLiteral(" minute ") : QStringLiteral(" minutes ")) +
        (alarm.relativeOffset < 0 ? QStringLiteral("before") : QStringLiteral("after"));
}

} // namespace

QString EventAdvancedMetadata::recurrenceSummary(const RecurrenceRule &rule, const std::optional<QTimeZone> &timeZone)
{
    QString text = QStringLiteral("Every ");
    // Interval 1 reads "Every week", interval 2 "Every 2 weeks".
    if (rule.interval == 1)
        text += unit(rule.frequency);
    else
        text += QString::number(rule.interval) + QLatin1Char(' ') + unit(rule.frequency) + QLatin1Char('s');

    if (!rule.daysOfTheWeek.isEmpty()) {
        QStringList days;
        for (const RecurrenceDayOfWeek &day : rule.daysOfTheWeek)
            days.append(dayOfWeekText(day));
        text += QStringLiteral(" on ") + days.join(QStringLiteral(", "));
    }
    text += numberList(QStringLiteral("month days"), rule.daysOfTheMonth);
    text += numberList(QStringLiteral("months"), rule.monthsOfTheYear);
    text += numberList(QStringLiteral("year weeks"), rule.weeksOfTheYear);
    text += numberList(QStringLiteral("year days"), rule.daysOfTheYear);
    text += numberList(QStringLiteral("positions"), rule.setPositions);

    if (rule.recurrenceEnd) {
        // The count is used only when no end date is set, so an end date takes priority. The date
        // needs a zone because one instant can fall on different days in different zones.
        if (!rule.recurrenceEnd->endDate)
            text += kSeparator + QString::number(rule.recurrenceEnd->occurrenceCount) + QStringLiteral(" occurrences");
        else
            text += kSeparator + QStringLiteral("until ") +
                eventtext::mediumDate(*rule.recurrenceEnd->endDate, zoneOrSystem(timeZone));
    }
    return text;
}

// When it fires comes first, then how: a zero offset with an unnamed sound gives "At event time ·
// sound alert".
QString EventAdvancedMetadata::alarmSummary(const Alarm &alarm, const std::optional<QTimeZone> &timeZone)
{
    return alarmTime(alarm, timeZone) + alarmSuffix(alarm);
}

} // namespace brisvane
