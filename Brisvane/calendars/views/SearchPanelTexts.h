#pragma once

#include "calendars/EventSearchResult.h"
#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "core/LunarWeek.h"

#include <QList>
#include <QString>
#include <optional>

namespace brisvane {

// What the state area of the search panel shows.
enum class SearchPanelArea { accessPrompt, error, hint, results };
SearchPanelArea searchPanelArea(bool hasCalendarAccess, const std::optional<QString> &searchError, const QString &query);

// "0 events", "1 event", "12 events".
QString searchCountText(int results);
// "2/5" and its spoken form "Searched 2 of 5 date ranges".
QString searchProgressText(int searchedPages, int pageCount);
QString searchProgressAccessibleName(int searchedPages, int pageCount);
// The calendar name, with " · " and the location when there is one.
QString searchCalendarLine(const EventSearchResult &result);

// The date line of a result: the day's title and, unless the result is all-day, " · " and its
// short start time. The day is the civil date of the start in `calendar`; that one date names
// both the weekday and the relation to the nearest full or new moon.
QString resultDateTitle(const EventSearchResult &result, const std::optional<BrisvaneProjection> &projection,
                        LunarWeekStart weekStart, const CivilCalendar &calendar, bool showGregorianDates);

// The row to bring to the top when a search ends: the first result not yet ended at `now`,
// else the last one; -1 for no results.
int searchScrollTarget(const QList<EventSearchResult> &results, Instant now);

} // namespace brisvane
