#pragma once

#include "editor/EventAdvancedMetadata.h"
#include "editor/EventEditChoices.h"

#include <QList>
#include <QString>
#include <optional>

// What the advanced section of the editor card shows beside the repeat, alert and zone
// controls: the read-only summaries, "Show as", "Apply changes to", organizer and invitees.
namespace brisvane::advancedfields {

struct SummaryRow
{
    QString label;
    QString value;

    bool operator==(const SummaryRow &) const = default;
};

// A read-only draft: "Repeat", "Alerts", "Time zone", "Show as".
QList<SummaryRow> readOnlySummaries(const EventAdvancedMetadata &metadata);

struct SectionRows
{
    bool summaries = false; // read-only: the summaries in place of every control
    bool controls = false;
    bool organizer = false; // a divider, then the organizer
    bool invitees = false;

    bool operator==(const SectionRows &) const = default;
};

SectionRows sectionRows(bool isReadOnly, const EventAdvancedMetadata &metadata);

struct AvailabilityOption
{
    AvailabilityChoice choice = AvailabilityChoice::keep;
    QString label;

    bool operator==(const AvailabilityOption &) const = default;
};

// The picker needs a selected calendar offering at least one availability; otherwise "Show as"
// is a summary row.
bool showsAvailabilityPicker(std::optional<int> supportedAvailabilities);
// "Keep: " and the stored availability, then what the calendar's mask offers, in case order.
// A choice the calendar lacks is not offered, though an edit may hold it: the save refuses it.
QList<AvailabilityOption> availabilityOptions(int supportedAvailabilities, const EventAdvancedMetadata &metadata);

struct ScopeOption
{
    std::optional<OccurrenceScope> scope; // none: not chosen yet
    QString label;

    bool operator==(const ScopeOption &) const = default;
};

bool showsScopePicker(bool isExistingEvent, const EventAdvancedMetadata &metadata);
// "Choose events…" for no scope, then each scope.
QList<ScopeOption> scopeOptions();

} // namespace brisvane::advancedfields
