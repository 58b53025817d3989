/*
 * Lists the store's calendars by title and keeps which of them are hidden. The choice is held in
 * the defaults as a set of hidden identifiers, one key for events and one for reminders, so a
 * calendar that was never touched is visible. No copy is kept in the model: each visibility
 * question reads the defaults again. A change is therefore written first, and only then is the
 * refresh started that reads it back.
 */
#include "calendars/BrisvaneModel.h"

#include "calendars/MakerFeed.h"
#include "platform/defaults/UserDefaults.h"

#include <QCollator>
#include <algorithm>

namespace brisvane {
namespace {

// Titles compare by the rules of the given locale and without regard to case. With "Work" and
// "work" the comparison gives 0, and the stable sort leaves the two in the order the store listed
// them.
std::vector<StoreCalendar> sortedByTitle(std::vector<StoreCalendar> calendars, const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(calendars.begin(), calendars.end(),
                     [&](const StoreCalendar &a, const StoreCalendar &b) { return collator.compare(a.title, b.title) < 0; });
    return calendars;
}

std::vector<StoreCalendar> writableOnly(std::vector<StoreCalendar> calendars)
{
    std::erase_if(calendars, [](const StoreCalendar &c) { return !c.allowsContentModifications; });
    return calendars;
}

} // namespace

std::vector<StoreCalendar> BrisvaneModel::eventCalendars() const
{
    return sortedByTitle(eventStore().calendars(EntityType::event), calendar().locale());
}

std::vector<StoreCalendar> BrisvaneModel::reminderCalendars() const
{
    return sortedByTitle(eventStore().calendars(EntityType::reminder), calendar().locale());
}

std::vector<StoreCalendar> BrisvaneModel::writableCalendars() const { return writableOnly(eventCalendars()); }

std::vector<StoreCalendar> BrisvaneModel::writableReminderCalendars() const { return writableOnly(reminderCalendars()); }

QSet<QString> BrisvaneModel::hiddenCalendarIDs(const QString &key) const
{
    // A key that was never written gives an empty list, so nothing is hidden.
    const QStringList stored = m_environment.defaults->stringList(key).value_or(QStringList());
    return QSet<QString>(stored.begin(), stored.end());
}

bool BrisvaneModel::isEventCalendarVisible(const StoreCalendar &calendar) const
{
    return !hiddenCalendarIDs(hiddenEventCalendarsKey).contains(calendar.calendarIdentifier);
}

bool BrisvaneModel::isReminderCalendarVisible(const StoreCalendar &calendar) const
{
    return !hiddenCalendarIDs(hiddenReminderCalendarsKey).contains(calendar.calendarIdentifier);
}

void BrisvaneModel::setCalendar(const QString &identifier, bool isVisible, const QString &key)
{
    QSet<QString> hidden = hiddenCalendarIDs(key);
    if (isVisible)
        hidden.remove(identifier);
    else
        hidden.insert(identifier);
    // A QSet has no fixed iteration order. Sorting makes the same set of identifiers give the same
    // stored list each time.
    QStringList stored(hidden.begin(), hidden.end());
    std::sort(stored.begin(), stored.end()); // plain character order
    // Written whole every time, also unchanged or empty.
    m_environment.defaults->setStringList(key, stored);
}

void BrisvaneModel::setEventCalendar(const StoreCalendar &calendar, bool isVisible)
{
    // Must come before the two calls below: the refresh finds the visible calendars by reading
    // this key again.
    setCalendar(calendar.calendarIdentifier, isVisible, hiddenEventCalendarsKey);
    searchEvents();
    startDetached([this] { return refreshCalendarEvents(); });
}

void BrisvaneModel::setReminderCalendar(const StoreCalendar &calendar, bool isVisible)
{
    setCalendar(calendar.calendarIdentifier, isVisible, hiddenReminderCalendarsKey);
    startDetached([this] { return refreshReminders(); });
}

QSet<QString> BrisvaneModel::makerFeedCalendarIDs() const
{
    QSet<QString> feeds;
    // Without access the result is empty and the store is not asked for its calendars.
    if (!hasCalendarAccess())
        return feeds;
    // Taken straight from the store, since order means nothing in a set. Hidden calendars are
    // included too.
    for (const StoreCalendar &c : eventStore().calendars(EntityType::event))
        if (makerFeed::isMakerFeedCalendar(c.allowsContentModifications, c.subscriptionUrl))
            feeds.insert(c.calendarIdentifier);
    return feeds;
}

} // namespace brisvane
