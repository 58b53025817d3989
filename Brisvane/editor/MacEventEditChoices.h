#pragma once

#include "core/Result.h"
#include "editor/MacCalendarSaveError.h"
#include "platform/calendarstore/StoreTypes.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace brisvane {

// The editor's choices. A choice's label is also its raw value: `...FromLabel` accepts only
// an exact, case-sensitive label. A `keep` case leaves the stored value untouched.

enum class MacRepeatChoice { keep, none, daily, weekly, monthly, yearly };
enum class MacRepeatEndChoice { never, onDate, afterCount };
enum class MacAlertChoice { keep, none, replace };
enum class MacAlertTiming { before, after, absolute };
enum class MacTimeZoneChoice { keep, floating, specific };
enum class MacAvailabilityChoice { keep, busy, free, tentative, unavailable };
// Which occurrences of a repeating event a save or delete touches.
enum class MacOccurrenceScope { thisEvent, futureEvents };

inline constexpr std::array allMacRepeatChoices{MacRepeatChoice::keep, MacRepeatChoice::none, MacRepeatChoice::daily,
                                                MacRepeatChoice::weekly, MacRepeatChoice::monthly, MacRepeatChoice::yearly};
inline constexpr std::array allMacRepeatEndChoices{MacRepeatEndChoice::never, MacRepeatEndChoice::onDate,
                                                   MacRepeatEndChoice::afterCount};
inline constexpr std::array allMacAlertChoices{MacAlertChoice::keep, MacAlertChoice::none, MacAlertChoice::replace};
inline constexpr std::array allMacAlertTimings{MacAlertTiming::before, MacAlertTiming::after, MacAlertTiming::absolute};
inline constexpr std::array allMacTimeZoneChoices{MacTimeZoneChoice::keep, MacTimeZoneChoice::floating,
                                                  MacTimeZoneChoice::specific};
inline constexpr std::array allMacAvailabilityChoices{MacAvailabilityChoice::keep, MacAvailabilityChoice::busy,
                                                      MacAvailabilityChoice::free, MacAvailabilityChoice::tentative,
                                                      MacAvailabilityChoice::unavailable};
inline constexpr std::array allMacOccurrenceScopes{MacOccurrenceScope::thisEvent, MacOccurrenceScope::futureEvents};

QString label(MacRepeatChoice choice);
QString label(MacRepeatEndChoice choice);
QString label(MacAlertChoice choice);
QString label(MacAlertTiming timing);
QString label(MacTimeZoneChoice choice);
QString label(MacAvailabilityChoice choice);
QString label(MacOccurrenceScope scope);

std::optional<MacRepeatChoice> repeatChoiceFromLabel(QStringView text);
std::optional<MacRepeatEndChoice> repeatEndChoiceFromLabel(QStringView text);
std::optional<MacAlertChoice> alertChoiceFromLabel(QStringView text);
std::optional<MacAlertTiming> alertTimingFromLabel(QStringView text);
std::optional<MacTimeZoneChoice> timeZoneChoiceFromLabel(QStringView text);
std::optional<MacAvailabilityChoice> availabilityChoiceFromLabel(QStringView text);
std::optional<MacOccurrenceScope> occurrenceScopeFromLabel(QStringView text);

// None for `keep` and `none`.
std::optional<RecurrenceFrequency> frequency(MacRepeatChoice choice);
// None for `keep`.
std::optional<EventAvailability> value(MacAvailabilityChoice choice);
// The availabilityMask bit a calendar must support; none for `keep`.
int mask(MacAvailabilityChoice choice);

Span span(MacOccurrenceScope scope);
// The span of a save: an existing repeating event (or a detached occurrence of one) needs a
// chosen scope; anything else without one is saved for this event only.
Result<Span, MacCalendarSaveError> validatedSpan(bool existingRecurring, std::optional<MacOccurrenceScope> selection);

} // namespace brisvane
