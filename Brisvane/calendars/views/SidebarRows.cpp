/*
 * Sorts a flat list of calendars into account groups for the sidebar and words the menu item of a
 * row.
 */
#include "calendars/views/SidebarRows.h"

#include <map>

namespace brisvane {

std::vector<SidebarGroup> sidebarGroups(const std::vector<StoreCalendar> &calendars)
{
    // QString's operator< compares UTF-16 code units: not locale-aware, case-sensitive.
    std::map<QString, std::vector<StoreCalendar>> byAccount;
    // The title alone is the key, so accounts with equal titles share one group, and an account
    // titled "Local" joins the calendars that have none.
    for (const StoreCalendar &calendar : calendars)
        byAccount[calendar.sourceTitle.value_or(QStringLiteral("Local"))].push_back(calendar);
    std::vector<SidebarGroup> groups;
    groups.reserve(byAccount.size());
    // The map is discarded on return, so its lists are moved out; the titles are const keys and
    // are copied.
    for (auto &[title, members] : byAccount)
        groups.push_back({title, std::move(members)});
    return groups;
}

QString calendarMenuTitle(EntityType shownAs, bool isImmutable)
{
    if (shownAs == EntityType::reminder)
        return isImmutable ? QStringLiteral("List Details\u2026") : QStringLiteral("Edit List\u2026");
    return isImmutable ? QStringLiteral("Calendar Details\u2026") : QStringLiteral("Edit Calendar\u2026");
}

} // namespace brisvane
