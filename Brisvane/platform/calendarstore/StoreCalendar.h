#pragma once

#include "platform/calendarstore/StoreTypes.h"

#include <QUrl>

namespace brisvane {

// One event calendar or reminder list.
struct StoreCalendar
{
    QString calendarIdentifier; // empty for a calendar not saved yet
    EntityType entityType = EntityType::event;
    QString title;
    std::optional<CalendarColor> color;
    CalendarType type = CalendarType::local;
    std::optional<QString> sourceTitle; // the account's title; none for calendars on this computer
    bool isImmutable = false;
    bool isSubscribed = false;
    bool allowsContentModifications = true;
    int supportedEventAvailabilities = availabilityMask::all;
    std::optional<QUrl> subscriptionUrl; // where a subscribed calendar is read from

    bool operator==(const StoreCalendar &) const = default;
};

} // namespace brisvane
