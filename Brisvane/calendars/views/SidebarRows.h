#pragma once

#include "platform/calendarstore/StoreCalendar.h"

#include <QString>
#include <vector>

namespace brisvane {

// The event calendars of one account in the sidebar.
struct SidebarGroup
{
    QString accountTitle;
    std::vector<StoreCalendar> calendars;
    bool operator==(const SidebarGroup &) const = default;
};

// Groups calendars by their account's title, keeping their order inside a group; groups are
// ordered by title in plain character order (upper case before lower case). Calendars on this
// computer have no account: they form the group "Local", the name their details show.
std::vector<SidebarGroup> sidebarGroups(const std::vector<StoreCalendar> &calendars);

// The one item of a row's context menu.
QString calendarMenuTitle(EntityType shownAs, bool isImmutable);

} // namespace brisvane
