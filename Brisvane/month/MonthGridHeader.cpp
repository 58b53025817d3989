/*
 * Builds the texts around the month grid: the row of weekday headers and the message shown in
 * place of a missing lunation.
 */
#include "month/MonthGridHeader.h"

#include "core/UnicodeText.h"

namespace brisvane {

namespace {

QString capitalized(const QString &text)
{
    const QStringView first = firstCharacter(text);
    // The rest starts after the whole first character, so one that takes two UTF-16 units is
    // neither split nor repeated.
    return upperCased(first) + text.mid(first.size());
}

} // namespace

QList<MonthWeekdayHeaderValues> monthWeekdayHeaders(LunarWeekStart weekStart, bool showGregorianDates, bool showRunes,
                                                    const WeekdayTitleOf &weekdayTitle)
{
    QList<MonthWeekdayHeaderValues> headers;
    for (const LunarWeekday weekday : lunarWeekStart::weekdays(weekStart)) {
        const QString english = capitalized(lunarWeekday::scriptKey(weekday));
        const QString norse = capitalized(lunarWeekday::norseName(weekday));
        MonthWeekdayHeaderValues header;
        header.weekday = weekday;
        // With Gregorian dates on, the callback is not called and the rune setting has no effect.
        // Otherwise `weekdayTitle` must hold a callable, since calling an empty std::function
        // throws.
        header.title = showGregorianDates ? english : weekdayTitle(weekday, showRunes);
        // Stays a plain name even when the visible title is in runes.
        header.accessibilityLabel = showGregorianDates ? english : norse;
        header.helpText = QStringLiteral("Read the story of ") + norse;
        header.topic = CalendarLoreTopic::weekday(weekday);
        headers.append(header);
    }
    return headers;
}

MonthUnavailableState monthUnavailableState(bool hasProjection, bool isLoadingProjection,
                                            const std::optional<QString> &projectionError)
{
    MonthUnavailableState state;
    state.title =
        hasProjection ? QStringLiteral("Lunar dates unavailable for this date") : QStringLiteral("Lunar calendar unavailable");
    // Loading is tested before the error, so an error still set from an earlier attempt does not
    // show beside the spinner.
    if (isLoadingProjection)
        state.description = QStringLiteral("Loading this lunar month…");
    else if (projectionError)
        state.description = *projectionError;
    else
        state.description = QStringLiteral("Your calendar events remain available in Search.");
    state.showsSpinner = isLoadingProjection;
    return state;
}

} // namespace brisvane
