/*
 * Finds the projection event that an entry of a feed calendar repeats. Both public functions run
 * the same search, which first turns away events that cannot be copies and then takes the first
 * match in list order; one returns the event, the other just whether there is one.
 */
#include "calendars/MakerFeedCopies.h"

namespace brisvane {

namespace {

const QString kLunar = QStringLiteral("lunar");
const QString kHolyDay = QStringLiteral("holy_day");
const QString kFullMoon = QStringLiteral("🌕");
const QString kNewMoon = QStringLiteral("🌑");

bool copies(const CalendarEvent &copy, const BrisvaneEvent &e)
{
    const QString &title = copy.title;
    if (title == e.title || title == e.presentationTitle())
        return true;
    if (e.runicTitle && title == *e.runicTitle)
        return true;
    // One emoji anywhere in the title is enough, and no date is compared: "🌕 tonight" matches a
    // lunar full-moon event of whatever day.
    if (e.type == kLunar && ((e.isFullMoon() && title.contains(kFullMoon)) || (e.isNewMoon() && title.contains(kNewMoon))))
        return true;
    if (e.type == kHolyDay) {
        // An empty tag would occur in every title.
        for (const QString &tag : e.tags)
            if (!tag.isEmpty() && title.contains(tag))
                return true;
    }
    return false;
}

qsizetype copiedIndex(const CalendarEvent &event, const QList<BrisvaneEvent> &among, const MakerFeedCalendars &makerFeeds)
{
    // -1 stands for no match, so callers test the sign; 0 is a valid index.
    if (event.isEditable || among.isEmpty() || !makerFeeds.contains(event.calendarIdentifier))
        return -1;
    for (qsizetype i = 0; i < among.size(); ++i)
        if (copies(event, among[i]))
            return i;
    return -1;
}

} // namespace

std::optional<BrisvaneEvent> canonicalStoryEvent(const CalendarEvent &event, const QList<BrisvaneEvent> &among,
                                                 const MakerFeedCalendars &makerFeeds)
{
    const qsizetype i = copiedIndex(event, among, makerFeeds);
    if (i < 0)
        return std::nullopt;
    return among[i];
}

bool isCanonicalCalendarEntry(const CalendarEvent &event, const QList<BrisvaneEvent> &among, const MakerFeedCalendars &makerFeeds)
{
    return copiedIndex(event, among, makerFeeds) >= 0;
}

} // namespace brisvane
