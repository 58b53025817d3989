#pragma once

#include "core/Result.h"
#include "editor/CalendarSaveError.h"
#include "platform/calendarstore/StoreTypes.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace brisvane {

// The editor's choices. A choice's label is also its raw value: `...FromLabel` accepts only
// an exact, case-sensitive label. A `keep` case leaves the stored value untouched.

enum class RepeatChoice { keep, none, daily, weekly, monthly, yearly };
enum class RepeatEndChoice { never, onDate, afterCount };
enum class AlertChoice { keep, none, replace };
enum class AlertTiming { before, after, absolute };
enum class TimeZoneChoice { keep, floating, specific };
enum class AvailabilityChoice { keep, busy, free, tentative, unavailable };
// Which occurrences of a repeating event a save or delete touches.
enum class OccurrenceScope { thisEvent, futureEvents };

inline constexpr std::array allRepeatChoices{RepeatChoice::keep,   RepeatChoice::none,    RepeatChoice::daily,
                                             RepeatChoice::weekly, RepeatChoice::monthly, RepeatChoice::yearly};
inline constexpr std::array allRepeatEndChoices{RepeatEndChoice::never, RepeatEndChoice::onDate, RepeatEndChoice::afterCount};
inline constexpr std::array allAlertChoices{AlertChoice::keep, AlertChoice::none, AlertChoice::replace};
inline constexpr std::array allAlertTimings{AlertTiming::before, AlertTiming::after, AlertTiming::absolute};
inline constexpr std::array allTimeZoneChoices{TimeZoneChoice::keep, TimeZoneChoice::floating, TimeZoneChoice::specific};
inline constexpr std::array allAvailabilityChoices{AvailabilityChoice::keep, AvailabilityChoice::busy, AvailabilityChoice::free,
                                                   AvailabilityChoice::tentative, AvailabilityChoice::unavailable};
inline constexpr std::array allOccurrenceScopes{OccurrenceScope::thisEvent, OccurrenceScope::futureEvents};

QString label(RepeatChoice choice);
QString label(RepeatEndChoice choice);
QString label(AlertChoice choice);
QString label(AlertTiming timing);
QString label(TimeZoneChoice choice);
QString label(AvailabilityChoice choice);
QString label(OccurrenceScope scope);

std::optional<RepeatChoice> repeatChoiceFromLabel(QStringView text);
std::optional<RepeatEndChoice> repeatEndChoiceFromLabel(QStringView text);
std::optional<AlertChoice> alertChoiceFromLabel(QStringView text);
std::optional<AlertTiming> alertTimingFromLabel(QStringView text);
std::optional<TimeZoneChoice> timeZoneChoiceFromLabel(QStringView text);
std::optional<AvailabilityChoice> availabilityChoiceFromLabel(QStringView text);
std::optional<OccurrenceScope> occurrenceScopeFromLabel(QStringView text);

// None for `keep` and `none`.
std::optional<RecurrenceFrequency> frequency(RepeatChoice choice);
// None for `keep`.
std::optional<EventAvailability> value(AvailabilityChoice choice);
// The availabilityMask bit a calendar must support; none for `keep`.
int mask(AvailabilityChoice choice);

Span span(OccurrenceScope scope);
// The span of a save: an existing repeating event (or a detached occurrence of one) needs a
// chosen scope; anything else without one is saved for this event only.
Result<Span, CalendarSaveError> validatedSpan(bool existingRecurring, std::optional<OccurrenceScope> selection);

} // namespace brisvane
