/*
 * Maps the editor's choices to their labels and back, and to the values the calendar store works
 * with. Labels double as identifiers, so the reverse lookups search the lists in the header by
 * calling label on each entry, and no second table of texts has to be kept in step. Choices that
 * set nothing become an empty optional or an empty mask, and validatedSpan decides how far a save
 * reaches.
 */
#include "editor/EventEditChoices.h"

namespace brisvane {
namespace {

// Overload resolution picks the label function for the list's type. The first match wins, so
// labels must differ within one list, though two lists may share a text. A choice left out of its
// list can be shown but is not found again here.
template <typename Choice, std::size_t N>
std::optional<Choice> fromLabel(const std::array<Choice, N> &all, QStringView text)
{
    for (Choice choice : all)
        if (label(choice) == text)
            return choice;
    return std::nullopt;
}

} // namespace

// Rewording a label also changes what repeatChoiceFromLabel accepts, so any caller that passes the
// text literally must change with it. The same holds for the other label overloads.
QString label(RepeatChoice choice)
{
    switch (choice) {
    case RepeatChoice::keep: return QStringLiteral("Keep current repeat");
    case RepeatChoice::none: return QStringLiteral("Never");
    case RepeatChoice::daily: return QStringLiteral("Daily");
    case RepeatChoice::weekly: return QStringLiteral("Weekly");
    case RepeatChoice::monthly: return QStringLiteral("Monthly");
    case RepeatChoice::yearly: return QStringLiteral("Yearly");
    }
    // Reached only by a value outside the enum, since each named choice returns above.
    return QString();
}

QString label(RepeatEndChoice choice)
{
    switch (choice) {
    // The same text as RepeatChoice::none, which is why each enum has its own lookup function
    // instead of one shared search.
    case RepeatEndChoice::never: return QStringLiteral("Never");
    case RepeatEndChoice::onDate: return QStringLiteral("On date");
    case RepeatEndChoice::afterCount: return QStringLiteral("After occurrences");
    }
    return QString();
}

QString label(AlertChoice choice)
{
    switch (choice) {
    case AlertChoice::keep: return QStringLiteral("Keep current alerts");
    case AlertChoice::none: return QStringLiteral("None");
    case AlertChoice::replace: return QStringLiteral("Set alerts");
    }
    return QString();
}

QString label(AlertTiming timing)
{
    switch (timing) {
    case AlertTiming::before: return QStringLiteral("Before");
    case AlertTiming::after: return QStringLiteral("After");
    case AlertTiming::absolute: return QStringLiteral("At date and time");
    }
    return QString();
}

QString label(TimeZoneChoice choice)
{
    switch (choice) {
    case TimeZoneChoice::keep: return QStringLiteral("Keep current time zone");
    case TimeZoneChoice::floating: return QStringLiteral("Floating local time");
    case TimeZoneChoice::specific: return QStringLiteral("Choose time zone");
    }
    return QString();
}

// The four settable values read the same as in EventAdvancedMetadata::availabilitySummary. Its
// "Not provided by this calendar" has no counterpart here, as it cannot be chosen.
QString label(AvailabilityChoice choice)
{
    switch (choice) {
    case AvailabilityChoice::keep: return QStringLiteral("Keep current availability");
    case AvailabilityChoice::busy: return QStringLiteral("Busy");
    case AvailabilityChoice::free: return QStringLiteral("Free");
    case AvailabilityChoice::tentative: return QStringLiteral("Tentative");
    case AvailabilityChoice::unavailable: return QStringLiteral("Unavailable");
    }
    return QString();
}

QString label(OccurrenceScope scope)
{
    switch (scope) {
    case OccurrenceScope::thisEvent: return QStringLiteral("This event only");
    case OccurrenceScope::futureEvents: return QStringLiteral("This and future events");
    }
    return QString();
}

std::optional<RepeatChoice> repeatChoiceFromLabel(QStringView text) { return fromLabel(allRepeatChoices, text); }
std::optional<RepeatEndChoice> repeatEndChoiceFromLabel(QStringView text) { return fromLabel(allRepeatEndChoices, text); }
std::optional<AlertChoice> alertChoiceFromLabel(QStringView text) { return fromLabel(allAlertChoices, text); }
std::optional<AlertTiming> alertTimingFromLabel(QStringView text) { return fromLabel(allAlertTimings, text); }
std::optional<TimeZoneChoice> timeZoneChoiceFromLabel(QStringView text) { return fromLabel(allTimeZoneChoices, text); }
std::optional<AvailabilityChoice> availabilityChoiceFromLabel(QStringView text)
{
    return fromLabel(allAvailabilityChoices, text);
}
std::optional<OccurrenceScope> occurrenceScopeFromLabel(QStringView text) { return fromLabel(allOccurrenceScopes, text); }

std::optional<RecurrenceFrequency> frequency(RepeatChoice choice)
{
    switch (choice) {
    // Both give no frequency although they mean different things, so a caller must look at the
    // choice itself to tell leaving the repeat alone from having none.
    case RepeatChoice::keep:
    case RepeatChoice::none: return std::nullopt;
    case RepeatChoice::daily: return RecurrenceFrequency::daily;
    case RepeatChoice::weekly: return RecurrenceFrequency::weekly;
    case RepeatChoice::monthly: return RecurrenceFrequency::monthly;
    case RepeatChoice::yearly: return RecurrenceFrequency::yearly;
    }
    return std::nullopt;
}

std::optional<EventAvailability> value(AvailabilityChoice choice)
{
    switch (choice) {
    // No store value stands for "unchanged", so an empty result has to be read as leaving the
    // field alone, not as free or unsupported.
    case AvailabilityChoice::keep: return std::nullopt;
    case AvailabilityChoice::busy: return EventAvailability::busy;
    case AvailabilityChoice::free: return EventAvailability::free;
    case AvailabilityChoice::tentative: return EventAvailability::tentative;
    case AvailabilityChoice::unavailable: return EventAvailability::unavailable;
    }
    return std::nullopt;
}

// Pairs each choice with the bit of the same name, in parallel with value above; a new choice
// needs a case in both. Keeping the current value asks nothing of the calendar, hence the empty
// mask.
int mask(AvailabilityChoice choice)
{
    switch (choice) {
    case AvailabilityChoice::keep: return availabilityMask::none;
    case AvailabilityChoice::busy: return availabilityMask::busy;
    case AvailabilityChoice::free: return availabilityMask::free;
    case AvailabilityChoice::tentative: return availabilityMask::tentative;
    case AvailabilityChoice::unavailable: return availabilityMask::unavailable;
    }
    return availabilityMask::none;
}

// Anything other than futureEvents falls to the narrower span.
Span span(OccurrenceScope scope) { return scope == OccurrenceScope::futureEvents ? Span::futureEvents : Span::thisEvent; }

// A given selection decides alone, without a look at existingRecurring: false with futureEvents
// still yields Span::futureEvents. Without a selection, true fails with occurrenceScopeRequired,
// so the reach of a change to a series is not guessed, and false yields Span::thisEvent.
Result<Span, CalendarSaveError> validatedSpan(bool existingRecurring, std::optional<OccurrenceScope> selection)
{
    if (!selection) {
        if (existingRecurring)
            return Result<Span, CalendarSaveError>::failure(CalendarSaveError::occurrenceScopeRequired);
        return Span::thisEvent;
    }
    return span(*selection);
}

} // namespace brisvane
