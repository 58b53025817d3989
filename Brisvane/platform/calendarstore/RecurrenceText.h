#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QString>
#include <QTimeZone>
#include <libical/ical.h>
#include <optional>

namespace brisvane::recurrence {

// The one place where our numbering (weekday 1 is Sunday; daily 0 ... yearly 3) meets
// libical's.
icalrecurrencetype_frequency icalFrequency(RecurrenceFrequency frequency);
std::optional<RecurrenceFrequency> frequencyFromIcal(icalrecurrencetype_frequency frequency);
icalrecurrencetype_weekday icalWeekday(int dayOfTheWeek);
int weekdayFromIcal(icalrecurrencetype_weekday weekday); // 0 for none
QString weekdayCode(int dayOfTheWeek); // "SU" ... "SA"

// RFC 5545 RRULE text of a rule. Without its end when `withEnd` is false; UNTIL is UTC.
QString rruleText(const RecurrenceRule &rule, bool withEnd = true);
// A rule from RRULE text; none when libical refuses it or it uses parts a rule can't hold.
// `zone` is the event's (or the floating zone): an UNTIL without "Z" is its wall clock, and a
// date UNTIL keeps that whole day, so an instance on it is the last.
std::optional<RecurrenceRule> ruleFromRRule(const QString &text, const QTimeZone &zone = QTimeZone::utc());

// Whether the rule is a valid RFC 5545 rule with our parts (interval at least 1, counts at
// least 1, numbers in their ranges, parts allowed for the frequency).
bool isValid(const RecurrenceRule &rule);

} // namespace brisvane::recurrence
