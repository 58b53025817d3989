/*
 * Turns the state of a search and its single results into the texts and small decisions the panel
 * shows: which area is visible, the count and progress, a result's two lines and the row to scroll
 * to. The functions are free and keep no state of their own, so they can be called in any order.
 */
#include "calendars/views/SearchPanelTexts.h"

#include "core/BrisvaneMoonMilestones.h"
#include "core/TimeOfDayText.h"

namespace brisvane {

// The order of the tests is the priority: missing access hides an error, and an error hides the
// hint even when the query is empty. A query of blanks alone counts as empty.
SearchPanelArea searchPanelArea(bool hasCalendarAccess, const std::optional<QString> &searchError, const QString &query)
{
    if (!hasCalendarAccess)
        return SearchPanelArea::accessPrompt;
    if (searchError)
        return SearchPanelArea::error;
    if (query.trimmed().isEmpty())
        return SearchPanelArea::hint;
    return SearchPanelArea::results;
}

QString searchCountText(int results)
{
    return QString::number(results) + (results == 1 ? QStringLiteral(" event") : QStringLiteral(" events"));
}

QString searchProgressText(int searchedPages, int pageCount) { return QStringLiteral("%1/%2").arg(searchedPages).arg(pageCount); }

QString searchProgressAccessibleName(int searchedPages, int pageCount)
{
    return QStringLiteral("Searched %1 of %2 date ranges").arg(searchedPages).arg(pageCount);
}

QString searchCalendarLine(const EventSearchResult &result)
{
    if (result.location.isEmpty())
        return result.calendarName;
    return result.calendarName + QStringLiteral(" \u00B7 ") + result.location;
}

QString resultDateTitle(const EventSearchResult &result, const std::optional<BrisvaneProjection> &projection,
                        LunarWeekStart weekStart, const CivilCalendar &calendar, bool showGregorianDates)
{
    QString day;
    if (projection) {
        // The projection relates UTC days: the UTC midnight of the civil date stands for it,
        // so an evening west of UTC is not related as the next day.
        const CivilDate date = calendar.date(result.start);
        const Instant civilDay = utc::instant(date.year, date.month, date.day);
        // The calendar handed on must be in UTC as well, because civilDay is a UTC midnight: read
        // in a zone west of UTC it would fall on the date before. Only the locale of the caller's
        // calendar is kept.
        const CivilCalendar dayCalendar(QTimeZone::utc(), calendar.locale());
        day = dayIdentity(*projection, civilDay, weekStart, dayCalendar, showGregorianDates).accessibilityTitle();
    } else {
        // Without a projection only the weekday can be named, so both optional parts stay empty.
        day = BrisvaneDayIdentity{lunarWeekday::forDate(result.start, calendar), std::nullopt, std::nullopt}.accessibilityTitle();
    }
    if (result.allDay)
        return day;
    return day + QStringLiteral(" \u00B7 ") + timeOfDayText(result.start, calendar);
}

// Takes the first match in list order, and a result ending exactly at `now` still counts as
// running. With ends at 9, 11 and 12 and `now` at 11 it returns row 1. For an empty list the
// fallback is 0 - 1 = -1.
int searchScrollTarget(const QList<EventSearchResult> &results, Instant now)
{
    for (int i = 0; i < results.size(); ++i)
        if (results.at(i).end >= now)
            return i;
    return static_cast<int>(results.size()) - 1;
}

} // namespace brisvane
