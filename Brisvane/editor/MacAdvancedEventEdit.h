#pragma once

#include "core/Instant.h"
#include "editor/MacEventEditChoices.h"

#include <QList>
#include <QUuid>
#include <optional>
#include <set>

namespace brisvane {

// One alert as the editor holds it. Every alert gets its own id, so two alerts made with the
// same values are still different entries of a list.
struct MacAlertEdit
{
    using Timing = MacAlertTiming;

    explicit MacAlertEdit(Timing timing = Timing::before, double minutes = 15, std::optional<Instant> date = std::nullopt);

    QUuid id;
    Timing timing = Timing::before;
    double minutes = 15; // from the event start, for before and after
    Instant date;        // the firing instant, for absolute

    bool operator==(const MacAlertEdit &) const = default;
};

// The system zone's identifier, read when called.
QString currentTimeZoneIdentifier();

// The editable advanced fields of one draft. The default changes nothing of a stored event;
// designated initializers stand in for the initializer by field name (every member has an
// initializer, so leaving some out draws no warning).
struct MacAdvancedEventEdit
{
    MacRepeatChoice repeatChoice = MacRepeatChoice::keep;
    int repeatInterval = 1;
    std::set<int> repeatWeekdays{}; // 1 is Sunday ... 7 is Saturday; weekly repeats only
    MacRepeatEndChoice repeatEnd = MacRepeatEndChoice::never;
    Instant repeatEndDate = currentInstant();
    int repeatCount = 10;
    MacAlertChoice alertChoice = MacAlertChoice::keep;
    QList<MacAlertEdit> alerts{};
    MacTimeZoneChoice timeZoneChoice = MacTimeZoneChoice::keep;
    QString timeZoneIdentifier = currentTimeZoneIdentifier();
    MacAvailabilityChoice availabilityChoice = MacAvailabilityChoice::keep;

    bool operator==(const MacAdvancedEventEdit &) const = default;
};

} // namespace brisvane
