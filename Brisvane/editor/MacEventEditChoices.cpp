/*
 * Translates the editor's choice enums to and from their visible labels, and on into the calendar
 * store's types. Each enum has one label() overload, and its parser searches the matching array
 * from the header through that overload, so a label is written in one place and both directions
 * stay in step. The remaining functions turn a choice into a frequency, availability, mask or span
 * for the store.
 */
#include "editor/MacEventEditChoices.h"

namespace brisvane {
namespace {

// Tries the choices in array order and returns the first whose label equals the text; the type of
// Choice selects the label() overload. Labels must therefore be distinct within one enum, and an
// enumerator left out of its array can be shown but never parsed back.
template <typename Choice, std::size_t N>
std::optional<Choice> fromLabel(const std::array<Choice, N> &all, QStringView text)
{
    for (Choice choice : all)
        if (label(choice) == text)
            return choice;
    return std::nullopt;
}

} // namespace

QString label(MacRepeatChoice choice)
{
    switch (choice) {
    case MacRepeatChoice::keep: return QStringLiteral("Keep current repeat");
    // MacRepeatEndChoice::never has the same text, and the two can't be confused because each
    // parser searches only its own enum's array.
    case MacRepeatChoice::none: return QStringLiteral("Never");
    case MacRepeatChoice::daily: return QStringLiteral("Daily");
    case MacRepeatChoice::weekly: return QStringLiteral("Weekly");
    case MacRepeatChoice::monthly: return QStringLiteral("Monthly");
    case MacRepeatChoice::yearly: return QStringLiteral("Yearly");
    }
    // Reached only by a value outside the enumerators; the empty text equals none of the labels.
    return QString();
}

QString label(MacRepeatEndChoice choice)
{
    switch (choice) {
    case MacRepeatEndChoice::never: return QStringLiteral("Never");
    case MacRepeatEndChoice::onDate: return QStringLiteral("On date");
    case MacRepeatEndChoice::afterCount: return QStringLiteral("After occurrences");
    }
    return QString();
}

QString label(MacAlertChoice choice)
{
    switch (choice) {
    case MacAlertChoice::keep: return QStringLiteral("Keep current alerts");
    case MacAlertChoice::none: return QStringLiteral("None");
    case MacAlertChoice::replace: return QStringLiteral("Set alerts");
    }
    return QString();
}

QString label(MacAlertTiming timing)
{
    switch (timing) {
    case MacAlertTiming::before: return QStringLiteral("Before");
    case MacAlertTiming::after: return QStringLiteral("After");
    case MacAlertTiming::absolute: return QStringLiteral("At date and time");
    }
    return QString();
}

QString label(MacTimeZoneChoice choice)
{
    switch (choice) {
    case MacTimeZoneChoice::keep: return QStringLiteral("Keep current time zone");
    case MacTimeZoneChoice::floating: return QStringLiteral("Floating local time");
    case MacTimeZoneChoice::specific: return QStringLiteral("Choose time zone");
    }
    return QString();
}

QString label(MacAvailabilityChoice choice)
{
    switch (choice) {
    case MacAvailabilityChoice::keep: return QStringLiteral("Keep current availability");
    case MacAvailabilityChoice::busy: return QStringLiteral("Busy");
    case MacAvailabilityChoice::free: return QStringLiteral("Free");
    case MacAvailabilityChoice::tentative: return QStringLiteral("Tentative");
    case MacAvailabilityChoice::unavailable: return QStringLiteral("Unavailable");
    }
    return QString();
}

QString label(MacOccurrenceScope scope)
{
    switch (scope) {
    case MacOccurrenceScope::thisEvent: return QStringLiteral("This event only");
    case MacOccurrenceScope::futureEvents: return QStringLiteral("This and future events");
    }
    return QString();
}

std::optional<MacRepeatChoice> repeatChoiceFromLabel(QStringView text) { return fromLabel(allMacRepeatChoices, text); }
std::optional<MacRepeatEndChoice> repeatEndChoiceFromLabel(QStringView text) { return fromLabel(allMacRepeatEndChoices, text); }
std::optional<MacAlertChoice> alertChoiceFromLabel(QStringView text) { return fromLabel(allMacAlertChoices, text); }
std::optional<MacAlertTiming> alertTimingFromLabel(QStringView text) { return fromLabel(allMacAlertTimings, text); }
std::optional<MacTimeZoneChoice> timeZoneChoiceFromLabel(QStringView text) { return fromLabel(allMacTimeZoneChoices, text); }
std::optional<MacAvailabilityChoice> availabilityChoiceFromLabel(QStringView text) { return fromLabel(allMacAvailabilityChoices, text); }
std::optional<MacOccurrenceScope> occurrenceScopeFromLabel(QStringView text) { return fromLabel(allMacOccurrenceScopes, text); }

// Keep and none give the same empty result, so a caller has to look at the choice itself to tell
// an untouched repeat from no repeat.
std::optional<RecurrenceFrequency> frequency(MacRepeatChoice choice)
{
    switch (choice) {
    case MacRepeatChoice::keep:
    case MacRepeatChoice::none: return std::nullopt;
    case MacRepeatChoice::daily: return RecurrenceFrequency::daily;
    case MacRepeatChoice::weekly: return RecurrenceFrequency::weekly;
    case MacRepeatChoice::monthly: return RecurrenceFrequency::monthly;
    case MacRepeatChoice::yearly: return RecurrenceFrequency::yearly;
    }
    return std::nullopt;
}

// An empty result means there is no availability to write, which is not the same as free.
std::optional<EventAvailability> value(MacAvailabilityChoice choice)
{
    switch (choice) {
    case MacAvailabilityChoice::keep: return std::nullopt;
    case MacAvailabilityChoice::busy: return EventAvailability::busy;
    case MacAvailabilityChoice::free: return EventAvailability::free;
    case MacAvailabilityChoice::tentative: return EventAvailability::tentative;
    case MacAvailabilityChoice::unavailable: return EventAvailability::unavailable;
    }
    return std::nullopt;
}

// Runs parallel to value(): a new availability has to be added to both switches, or it ends up as
// none here and demands nothing of the calendar.
int mask(MacAvailabilityChoice choice)
{
    switch (choice) {
    case MacAvailabilityChoice::keep: return availabilityMask::none;
    case MacAvailabilityChoice::busy: return availabilityMask::busy;
    case MacAvailabilityChoice::free: return availabilityMask::free;
    case MacAvailabilityChoice::tentative: return availabilityMask::tentative;
    case MacAvailabilityChoice::unavailable: return availabilityMask::unavailable;
    }
    return availabilityMask::none;
}

Span span(MacOccurrenceScope scope)
{
    // Any scope other than futureEvents takes the narrower span, so a scope added later would act
    // on a single event until it is handled here.
    return scope == MacOccurrenceScope::futureEvents ? Span::futureEvents : Span::thisEvent;
}

Result<Span, MacCalendarSaveError> validatedSpan(bool existingRecurring, std::optional<MacOccurrenceScope> selection)
{
    // Only a missing selection depends on existingRecurring: true fails with
    // occurrenceScopeRequired and false gives thisEvent. A given selection is used as it stands,
    // so false with futureEvents still yields futureEvents.
    if (!selection) {
        if (existingRecurring)
            return Result<Span, MacCalendarSaveError>::failure(MacCalendarSaveError::occurrenceScopeRequired);
        return Span::thisEvent;
    }
    return span(*selection);
}

} // namespace brisvane
