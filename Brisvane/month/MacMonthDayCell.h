#pragma once

#include "calendars/MacCalendarEvent.h"
#include "core/BrisvaneAppearance.h"
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneMoonMilestones.h"
#include "month/MacMonthEventMarkers.h"
#include "month/MacMoonBandFill.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <optional>

namespace brisvane {

// What one day cell of the month grid is given.
struct MacMonthDayCellInputs
{
    BrisvaneCycle::Day day;
    std::optional<MacMoonBand> moonBand;
    QList<BrisvaneEvent> canonicalEvents;
    QList<MacCalendarEvent> calendarEvents;
    QList<MacReminder> reminders;
    QSet<QString> visibleMultidayEventIDs; // drawn as bars through this day
    QSet<int> occupiedMultidayLanes;       // the lanes those bars take here
    QSizeF cellSize;
    int laneCount = 1;
    bool isToday = false;
    std::optional<BrisvaneDayIdentity> identity;
    bool showGregorianDates = false;
    bool showRunes = false;
    bool isWeekStartCell = false;
    bool isOutsideCycle = false;
    BrisvaneFullMoonHue fullMoonHue = BrisvaneFullMoonHue::defaultHue;
    MacMakerFeedCalendars makerFeeds;
};

// One drawn chip: its lane and marker, its frame in the cell, its opacity and ground.
struct MacMonthChip
{
    MacMonthDedicatedLane placement;
    QRectF frame;
    double opacity = 1.0;
    QColor background; // transparent for chips that are not prominent
    bool operator==(const MacMonthChip &) const = default;
};

// Everything a day cell draws, ready for the view.
struct MacMonthDayCellValues
{
    QString dayKey;
    bool isOutsideCycle = false; // takes no pointer input, hidden from accessibility
    bool isToday = false;
    bool isMoonFeastDay = false;
    std::optional<MacMoonBand> moonBand;
    QList<MacGradientStop> bandFill;
    std::optional<MacMoonDiscPlacement> moonDisc;
    QList<MacMonthEventMarker> markers;
    QList<MacMonthChip> chips;
    bool showsGregorianTab = false;
    QString gregorianDay;
    QString accessibilityLabel;
    bool operator==(const MacMonthDayCellValues &) const = default;
};

// The chips of a day in drawing order: canonical entries, reminders, all-day events, timed
// events; bars and calendar copies of canonical entries give none.
QList<MacMonthEventMarker> macMonthEventMarkers(const MacMonthDayCellInputs &inputs);

// The markers paired with the free lanes, top down; markers beyond the free lanes are left
// out without a sign.
QList<MacMonthDedicatedLane> macMonthDedicatedLanes(const QList<MacMonthEventMarker> &markers, int laneCount,
                                                    const QSet<int> &occupiedLanes, bool isWeekStartCell);

// A projection event's chip title: its story title without "Norse ".
QString macCompactCanonicalTitle(const BrisvaneEvent &event, bool showRunes);
// The chip colour of a projection event by its type.
QColor macCanonicalColor(const BrisvaneEvent &event);

// "14 Mar" and "Friday, 14 March 2025" of a day key; empty when the key does not parse.
QString macGregorianDayText(const QString &dayKey);
QString macGregorianAccessibilityTitle(const QString &dayKey);

MacMonthDayCellValues macMonthDayCellValues(const MacMonthDayCellInputs &inputs);

} // namespace brisvane
