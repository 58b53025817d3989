/*
 * Turns what the grid knows about one day into the values its cell draws. monthDayCellValues runs
 * the steps: monthEventMarkers gathers and ranks the chips, monthDedicatedLanes puts them into the
 * lanes that bars leave free, and a last loop gives each placed chip its frame, opacity and
 * ground. The text helpers turn a day key into English dates for the Gregorian tab and the
 * accessibility label.
 */
#include "month/MonthDayCell.h"

#include "core/DayKeys.h"
#include "month/MonthGridConstants.h"
#include "stories/CalendarLoreEventTitle.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace brisvane {

namespace {

// The platform's named colours, as its light appearance defines them.
const QColor kSystemYellow = QColor(255, 204, 0);
const QColor kSystemPurple = QColor(175, 82, 222);
const QColor kSystemOrange = QColor(255, 149, 0);
const QColor kSystemCyan = QColor(50, 173, 230);

// Kept free on both the left and the right of a chip, hence the factor 2 in the width below.
constexpr double kChipInset = 2;
constexpr double kProminentGround = 0.28;
constexpr double kDimmedChip = 0.5;

std::optional<QDate> gregorianDate(const QString &dayKey)
{
    const auto day = parseDayNumber(dayKey);
    if (!day)
        return std::nullopt;
    const CivilDate date = utc::civilFromDays(*day);
    // A key that parses can still give no date, since QDate has no year 0; the validity check
    // turns that into nullopt and `formatted` into an empty string.
    const QDate result(static_cast<int>(date.year), date.month, date.day);
    return result.isValid() ? std::optional(result) : std::nullopt;
}

// Fixed English names whatever the user's locale, like a POSIX formatter.
QString formatted(const QString &dayKey, const QString &pattern)
{
    const auto date = gregorianDate(dayKey);
    return date ? QLocale::c().toString(*date, pattern) : QString();
}

// Scales the colour's own alpha instead of replacing it: a calendar colour at alpha 0.5 with
// factor 0.28 ends at 0.14.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace

QString compactCanonicalTitle(const BrisvaneEvent &event, bool showRunes)
{
    // `remove` takes out every exact match, wherever it stands in the title, not just a leading
    // one.
    return loreEventTitle(event, showRunes).remove(QStringLiteral("Norse "));
}

QColor canonicalColor(const BrisvaneEvent &event)
{
    if (event.type == QLatin1String("lunar"))
        return kSystemYellow;
    if (event.type == QLatin1String("holy_day"))
        return kSystemPurple;
    if (event.type == QLatin1String("solar"))
        return kSystemOrange;
    // Any type not named above lands here, so a new event type gets cyan until it has its own
    // case.
    return kSystemCyan;
}

QString gregorianDayText(const QString &dayKey) { return formatted(dayKey, QStringLiteral("d MMM")); }

QString gregorianAccessibilityTitle(const QString &dayKey) { return formatted(dayKey, QStringLiteral("dddd, d MMMM yyyy")); }

QList<MonthEventMarker> monthEventMarkers(const MonthDayCellInputs &inputs)
{
    // Each source puts its own prefix before the id, so a reminder and an event with the same raw
    // id still give different marker ids.
    QList<MonthEventMarker> joined;
    for (const BrisvaneEvent &e : monthCanonicalEntries(inputs.canonicalEvents))
        joined.append(
            {QStringLiteral("canonical-") + e.id, compactCanonicalTitle(e, inputs.showRunes), canonicalColor(e), true, true});
    for (const CalendarReminder &r : inputs.reminders)
        joined.append({QStringLiteral("reminder-") + r.id, QStringLiteral("○ ") + r.title, r.calendarColor, true, false});
    for (const CalendarEvent &e : inputs.calendarEvents) {
        // These events already show in this cell, as a bar or as a projection event's chip, and
        // would otherwise appear twice.
        if (inputs.visibleMultidayEventIDs.contains(e.id) ||
            isCanonicalCalendarEntry(e, inputs.canonicalEvents, inputs.makerFeeds))
            continue;
        joined.append({QStringLiteral("event-") + e.id, e.title, e.color, e.allDay, false});
    }

    // Canonical entries first on a moon feast day, prominent chips first on any day.
    const bool feastDay = hasMoonFeast(inputs.canonicalEvents);
    const auto rank = [feastDay](const MonthEventMarker &m) {
        if (feastDay)
            return m.isCanonical ? 0 : (m.isProminent ? 1 : 2);
        return m.isProminent ? 0 : 1;
    };
    // The sort must be stable, because equal ranks rely on the order of appending. On an ordinary
    // day canonical entries, reminders and all-day events all rank 0 and keep that sequence, with
    // timed events after them.
    std::stable_sort(joined.begin(), joined.end(), [&](const auto &a, const auto &b) { return rank(a) < rank(b); });
    return joined;
}

QList<MonthDedicatedLane> monthDedicatedLanes(const QList<MonthEventMarker> &markers, int laneCount,
                                              const QSet<int> &occupiedLanes, bool isWeekStartCell)
{
    QList<MonthDedicatedLane> result;
    qsizetype next = 0;
    // `next` moves on only when a lane is taken, so a skipped lane costs no marker. With 4 lanes,
    // lane 1 occupied and a week start cell, the first two markers go to lanes 2 and 3 and a third
    // is dropped.
    for (int lane = 0; lane < laneCount && next < markers.size(); ++lane) {
        if (occupiedLanes.contains(lane) || (lane == 0 && isWeekStartCell))
            continue;
        result.append({lane, markers[next++]});
    }
    return result;
}

MonthDayCellValues monthDayCellValues(const MonthDayCellInputs &inputs)
{
    MonthDayCellValues values;
    values.dayKey = inputs.day.date;
    values.isOutsideCycle = inputs.isOutsideCycle;
    values.isToday = inputs.isToday;
    values.isMoonFeastDay = hasMoonFeast(inputs.canonicalEvents);
    values.moonBand = inputs.moonBand;
    values.bandFill = moonBandFill(inputs.moonBand, inputs.fullMoonHue);
    values.moonDisc = moonDiscPlacement(inputs.moonBand, inputs.cellSize);
    values.markers = monthEventMarkers(inputs);

    // The chips depend on the markers, the feast flag and the disc, so those values must be set
    // before this point.
    const auto lanes =
        monthDedicatedLanes(values.markers, inputs.laneCount, inputs.occupiedMultidayLanes, inputs.isWeekStartCell);
    for (const MonthDedicatedLane &lane : lanes) {
        // Lane 0 stops short of the Gregorian tab in the top-trailing corner.
        const double tabRoom = inputs.showGregorianDates && lane.lane == 0 ? gregorianDateTabWidth : 0;
        // In a cell 120 wide, lane 0 beside the tab gets 120 − 4 − 64 = 52 and the other lanes get
        // 116. The lower bound keeps a very narrow cell from giving a negative width.
        const double width = std::max(0.0, inputs.cellSize.width() - 2 * kChipInset - tabRoom);
        const QRectF frame(kChipInset, monthEventLaneTop + monthEventLaneHeight * lane.lane, width, monthEventLaneHeight);
        // On a moon feast day the user's own entries fade to half so that the canonical ones stand
        // out.
        const double opacity = values.isMoonFeastDay && !lane.marker.isCanonical ? kDimmedChip : 1.0;
        const QColor ground =
            lane.marker.isProminent ? withOpacity(lane.marker.color, kProminentGround) : QColor(Qt::transparent);
        values.chips.append({lane, frame, opacity, ground, values.moonDisc.has_value()});
    }

    values.showsGregorianTab = inputs.showGregorianDates && !inputs.isOutsideCycle;
    // Filled even when the tab is hidden, so a non-empty text does not mean that the tab is drawn.
    values.gregorianDay = gregorianDayText(inputs.day.date);
    if (inputs.showGregorianDates)
        values.accessibilityLabel = gregorianAccessibilityTitle(inputs.day.date);
    else if (inputs.identity)
        values.accessibilityLabel = inputs.identity->accessibilityTitle();
    else
        values.accessibilityLabel = QStringLiteral("Moon day");
    return values;
}

} // namespace brisvane
