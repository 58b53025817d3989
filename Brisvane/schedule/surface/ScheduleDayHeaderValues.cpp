/*
 * Builds the weekday title and moon line above a day column. The day is read in UTC throughout,
 * for the weekday as well as for the civil label. The Gregorian flag changes the text of both
 * lines, while the moon topic depends only on the projection's milestone for the day.
 */
#include "schedule/surface/ScheduleDayHeaderValues.h"

#include "core/BrisvaneMoonMilestones.h"
#include "core/DayKeys.h"

#include <QLocale>

namespace brisvane {

QString ScheduleDayHeaderValues::accessibilityIdentifier() const { return QStringLiteral("calendar-schedule-day-") + dayKey; }

QString scheduleCivilLabel(Instant day)
{
    const CivilDate d = utc::date(day);
    return QLocale::c().toString(QDate(static_cast<int>(d.year), d.month, d.day), QStringLiteral("d MMM"));
}

ScheduleDayHeaderValues buildScheduleDayHeader(const ScheduleDayHeaderInputs &inputs)
{
    ScheduleDayHeaderValues header;
    header.day = inputs.day;
    header.dayKey = dayString(inputs.day);
    // Midnight UTC on a Monday is still Sunday evening five hours to the west, so a local calendar
    // could name the wrong weekday.
    header.weekday = lunarWeekday::forDate(inputs.day, CivilCalendar::utc());
    header.isSelected = header.dayKey == inputs.selectedDayKey;
    if (inputs.showGregorianDates) {
        QString name = lunarWeekday::scriptKey(header.weekday);
        // Indexing an empty string would be out of range.
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        header.weekdayTitle = name;
    } else if (inputs.weekdayTitle) {
        header.weekdayTitle = inputs.weekdayTitle(header.weekday, inputs.showRunes);
    } else {
        header.weekdayTitle = lunarWeekday::norseName(header.weekday);
    }

    const auto relationship =
        inputs.projection ? moonMilestoneRelationship(*inputs.projection, inputs.day, inputs.weekStart) : std::nullopt;
    // The topic is set with Gregorian dates too: the line then shows the date but keeps its link
    // to the moon story.
    if (relationship) {
        header.moonTopic = CalendarLoreTopic::story(relationship->milestone == BrisvaneMoonMilestone::fullMoon
                                                        ? QStringLiteral("event-full-moon")
                                                        : QStringLiteral("event-new-moon"));
        header.moonText = inputs.showGregorianDates ? scheduleCivilLabel(inputs.day) : relationship->title();
    } else {
        header.moonText = inputs.showGregorianDates ? scheduleCivilLabel(inputs.day) : QStringLiteral(" ");
    }
    return header;
}

} // namespace brisvane
