/*
 * Maps a selected tab number to its page and to its place in the picker. Tags and positions
 * differ: tag 3 sits at position 2. The two lookups also treat an unknown tag differently: 2 shows
 * the calendar page but selects no segment.
 */
#include "settings/SettingsTabs.h"

namespace brisvane::settingsTabs {

const QList<Segment> &segments()
{
    // Built once on the first call, so the returned reference stays good between calls.
    static const QList<Segment> all{{QStringLiteral("Calendar"), 0},
                                    {QStringLiteral("Year"), 1},
                                    {QStringLiteral("Weather"), 3},
                                    {QStringLiteral("Icon"), 4},
                                    {QStringLiteral("Account"), 5}};
    return all;
}

SettingsPage pageFor(int selectedTab)
{
    switch (selectedTab) {
    case 1: return SettingsPage::year;
    case 3: return SettingsPage::weather;
    case 4: return SettingsPage::icon;
    case 5: return SettingsPage::account;
    default: return SettingsPage::calendar;
    }
}

int segmentIndex(int selectedTab)
{
    const QList<Segment> &all = segments();
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].tag == selectedTab)
            return int(i);
    return -1;
}

} // namespace brisvane::settingsTabs
