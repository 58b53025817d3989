#pragma once

#include "calendars/CalendarEvent.h"
#include "core/BrisvaneAppearance.h"
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneMoonMilestones.h"
#include "month/MonthEventMarkers.h"
#include "month/MoonBandFill.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <optional>

namespace brisvane {

// What one day cell of the month grid is given.
struct MonthDayCellInputs
{
    BrisvaneCycle::Day day;
    std::optional<MoonBand> moonBand;
    QList<BrisvaneEvent> canonicalEvents;
    QList<CalendarEvent> calendarEvents;
    QList<CalendarReminder> reminders;
    QSet<QString> visibleMultidayEventIDs; // drawn as bars through this day
    QSet<int> occupiedMultidayLanes; // the lanes those bars take here
    QSizeF cellSize;
    int laneCount = 1;
    bool isToday = false;
    std::optional<BrisvaneDayIdentity> identity;
    bool showGregorianDates = false;
    bool showRunes = false;
    bool isWeekStartCell = false;
    bool isOutsideCycle = false;
    BrisvaneFullMoonHue fullMoonHue = BrisvaneFullMoonHue::defaultHue;
    MakerFeedCalendars makerFeeds;
};

// One drawn chip: its lane and marker, its frame in the cell, its opacity and ground.
struct MonthChip
{
    MonthDedicatedLane placement;
    QRectF frame;
    double opacity = 1.0;
    QColor background; // transparent for chips that are not prominent
    // Over a moon band and its disc, where the view lays the cell's ground under the chip
    // so its title reads over the dark new moon and the bright full moon alike.
    bool overMoon = false;
    bool operator==(const MonthChip &) const = default;
};

// Everything a day cell draws, ready for the view.
struct MonthDayCellValues
{
    QString dayKey;
    bool isOutsideCycle = false; // takes no pointer input, hidden from accessibility
    bool isToday = false;
    bool isMoonFeastDay = false;
    std::optional<MoonBand> moonBand;
    QList<GradientStopValue> bandFill;
    std::optional<MoonDiscPlacement> moonDisc;
    QList<MonthEventMarker> markers;
    QList<MonthChip> chips;
    bool showsGregorianTab = false;
    QString gregorianDay;
    QString accessibilityLabel;
    bool operator==(const MonthDayCellValues &) const = default;
};

// The chips of a day in drawing order: canonical entries, reminders, all-day events, timed
// events; bars and calendar copies of canonical entries give none.
QList<MonthEventMarker> monthEventMarkers(const MonthDayCellInputs &inputs);

// The markers paired with the free lanes, top down; markers beyond the free lanes are left
// out without a sign.
QList<MonthDedicatedLane> monthDedicatedLanes(const QList<MonthEventMarker> &markers, int laneCount,
                                              const QSet<int> &occupiedLanes, bool isWeekStartCell);

// A projection event's chip title: its story title without "Norse ".
QString compactCanonicalTitle(const BrisvaneEvent &event, bool showRunes);
// The chip colour of a projection event by its type.
QColor canonicalColor(const BrisvaneEvent &event);

// "14 Mar" and "Friday, 14 March 2025" of a day key; empty when the key does not parse.
QString gregorianDayText(const QString &dayKey);
QString gregorianAccessibilityTitle(const QString &dayKey);

MonthDayCellValues monthDayCellValues(const MonthDayCellInputs &inputs);

} // namespace brisvane
