#pragma once

#include "core/Instant.h"
#include "editor/EventEditChoices.h"

#include <QList>
#include <QUuid>
#include <optional>
#include <set>

namespace brisvane {

// One alert as the editor holds it. Every alert gets its own id, so two alerts made with the
// same values are still different entries of a list.
struct AlertEdit
{
    using Timing = AlertTiming;

    explicit AlertEdit(Timing timing = Timing::before, double minutes = 15, std::optional<Instant> date = std::nullopt);

    QUuid id;
    Timing timing = Timing::before;
    double minutes = 15; // from the event start, for before and after
    Instant date; // the firing instant, for absolute

    bool operator==(const AlertEdit &) const = default;
};

// The system zone's identifier, read when called.
QString currentTimeZoneIdentifier();

// The editable advanced fields of one draft. The default changes nothing of a stored event;
// designated initializers stand in for the initializer by field name (every member has an
// initializer, so leaving some out draws no warning).
struct AdvancedEventEdit
{
    RepeatChoice repeatChoice = RepeatChoice::keep;
    int repeatInterval = 1;
    std::set<int> repeatWeekdays{}; // 1 is Sunday ... 7 is Saturday; weekly repeats only
    RepeatEndChoice repeatEnd = RepeatEndChoice::never;
    Instant repeatEndDate = currentInstant();
    int repeatCount = 10;
    AlertChoice alertChoice = AlertChoice::keep;
    QList<AlertEdit> alerts{};
    TimeZoneChoice timeZoneChoice = TimeZoneChoice::keep;
    QString timeZoneIdentifier = currentTimeZoneIdentifier();
    AvailabilityChoice availabilityChoice = AvailabilityChoice::keep;

    bool operator==(const AdvancedEventEdit &) const = default;
};

} // namespace brisvane
