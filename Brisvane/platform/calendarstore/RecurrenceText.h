#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QString>
#include <libical/ical.h>
#include <optional>

namespace brisvane::recurrence {

// The one place where our numbering (weekday 1 is Sunday; daily 0 ... yearly 3) meets
// libical's.
icalrecurrencetype_frequency icalFrequency(RecurrenceFrequency frequency);
std::optional<RecurrenceFrequency> frequencyFromIcal(icalrecurrencetype_frequency frequency);
icalrecurrencetype_weekday icalWeekday(int dayOfTheWeek);
int weekdayFromIcal(icalrecurrencetype_weekday weekday); // 0 for none
QString weekdayCode(int dayOfTheWeek);                  // "SU" ... "SA"

// RFC 5545 RRULE text of a rule. Without its end when `withEnd` is false; UNTIL is UTC.
QString rruleText(const RecurrenceRule &rule, bool withEnd = true);
// A rule from RRULE text (UNTIL read as UTC, or as the given zone's wall clock when the text
// has no zone); none when libical refuses it or it uses parts a rule can't hold.
std::optional<RecurrenceRule> ruleFromRRule(const QString &text);

// Whether the rule is a valid RFC 5545 rule with our parts (interval at least 1, counts at
// least 1, numbers in their ranges, parts allowed for the frequency).
bool isValid(const RecurrenceRule &rule);

} // namespace brisvane::recurrence
