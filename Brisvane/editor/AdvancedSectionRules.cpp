/*
 * Decides which rows and choices an event's advanced section offers, from its metadata and a
 * calendar's availability mask. The functions hold no state. availabilityOptions takes a plain
 * mask, so the optional one has to be checked first, as showsAvailabilityPicker does.
 */
#include "editor/AdvancedSectionRules.h"

namespace brisvane::advancedfields {

QList<SummaryRow> readOnlySummaries(const EventAdvancedMetadata &metadata)
{
    return {{QStringLiteral("Repeat"), metadata.repeatSummary()},
            {QStringLiteral("Alerts"), metadata.alertSummary()},
            {QStringLiteral("Time zone"), metadata.timeZoneSummary()},
            {QStringLiteral("Show as"), metadata.availability}};
}

SectionRows sectionRows(bool isReadOnly, const EventAdvancedMetadata &metadata)
{
    // Organizer and invitees depend on the metadata alone, so they can appear in either mode.
    return SectionRows{.summaries = isReadOnly,
                       .controls = !isReadOnly,
                       .organizer = !metadata.organizer.isEmpty(),
                       .invitees = !metadata.attendees.isEmpty()};
}

bool showsAvailabilityPicker(std::optional<int> supportedAvailabilities)
{
    // A missing mask hides the picker just as an empty one does.
    return supportedAvailabilities && *supportedAvailabilities != availabilityMask::none;
}

QList<AvailabilityOption> availabilityOptions(int supportedAvailabilities, const EventAdvancedMetadata &metadata)
{
    QList<AvailabilityOption> options;
    for (AvailabilityChoice choice : allAvailabilityChoices) {
        // Added without testing the mask, so the stored availability stays on offer even where the
        // calendar lacks it.
        if (choice == AvailabilityChoice::keep)
            options.append({choice, QStringLiteral("Keep: ") + metadata.availability});
        else if (supportedAvailabilities & mask(choice))
            options.append({choice, label(choice)});
    }
    return options;
}

bool showsScopePicker(bool isExistingEvent, const EventAdvancedMetadata &metadata)
{
    return isExistingEvent && metadata.isRecurring;
}

QList<ScopeOption> scopeOptions()
{
    QList<ScopeOption> options{{std::nullopt, QStringLiteral("Choose events\u2026")}};
    for (OccurrenceScope scope : allOccurrenceScopes)
        options.append({scope, label(scope)});
    return options;
}

} // namespace brisvane::advancedfields
