#pragma once

#include <QList>
#include <QString>

namespace brisvane {

// The settings window's pages and the segments of its tab picker. A selected tab is an
// integer the main window keeps; no segment carries 2.
enum class SettingsPage { calendar, year, weather, icon, account };

namespace settingsTabs {

struct Segment
{
    QString title;
    int tag = 0;
};

// "Calendar" 0, "Year" 1, "Weather" 3, "Icon" 4, "Account" 5, in this order.
const QList<Segment> &segments();
// The page a selected tab shows: every value without a page of its own shows Calendar.
SettingsPage pageFor(int selectedTab);
// The position of the segment tagged `selectedTab`, or -1 when none is (no segment selected).
int segmentIndex(int selectedTab);

} // namespace settingsTabs
} // namespace brisvane
