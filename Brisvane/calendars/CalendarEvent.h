#pragma once

#include "core/Instant.h"
#include "editor/EventAdvancedMetadata.h"

#include <QColor>
#include <QString>
#include <optional>

namespace brisvane {

// One event occurrence as the views see it. Every occurrence of a repeating event carries
// the same `id`; keys that must tell occurrences apart use the occurrence id.
struct CalendarEvent
{
    QString id;
    QString title;
    Instant start;
    Instant end;
    bool allDay = false;
    QColor color;
    std::optional<QString> systemSymbol;
    QString sourceName;
    QString calendarIdentifier;
    bool isEditable = false;
    QString location;
    QString notes;
    QString url;
    EventAdvancedMetadata advancedMetadata{};

    // The occurrence id of `id` and `start`.
    QString occurrenceId() const;
    // "All day · Calendar" or "09:00 – 10:00 · Calendar" in the current locale and zone.
    QString detailText() const;

    bool operator==(const CalendarEvent &) const = default;
};

// One incomplete reminder that has a due date.
struct CalendarReminder
{
    QString id;
    QString title;
    Instant dueDate;
    bool hasTime = false;
    QColor calendarColor;
    QString sourceName;

    QString detailText() const;

    bool operator==(const CalendarReminder &) const = default;
};

} // namespace brisvane
