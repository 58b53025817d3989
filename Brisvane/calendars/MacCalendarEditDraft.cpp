/*
 * Holds an edit of one calendar's name and colour and applies it to the stored calendar unless the
 * same property changed meanwhile. Construction records each editable value twice, as starting
 * point and as working copy. Comparing those two tells what was edited; comparing the starting
 * point with the calendar given to apply tells what changed elsewhere.
 */
#include "calendars/MacCalendarEditDraft.h"

namespace brisvane {
namespace {

QString typeNameOf(CalendarType type)
{
    switch (type) {
    case CalendarType::local:
        return QStringLiteral("On this Mac");
    case CalendarType::calDAV:
        return QStringLiteral("CalDAV");
    case CalendarType::exchange:
        return QStringLiteral("Exchange");
    case CalendarType::subscription:
        return QStringLiteral("Subscription");
    case CalendarType::birthday:
        return QStringLiteral("Birthdays");
    }
    return QStringLiteral("Calendar");
}

} // namespace

QString message(MacCalendarPropertyError error)
{
    switch (error) {
    case MacCalendarPropertyError::missing:
        return QStringLiteral("This calendar is no longer available.");
    case MacCalendarPropertyError::immutable:
        return QStringLiteral("This calendar's properties are read-only.");
    case MacCalendarPropertyError::emptyTitle:
        return QStringLiteral("Enter a calendar name.");
    case MacCalendarPropertyError::changed:
        return QStringLiteral("This calendar changed while you were editing it. Reopen its properties to use the latest values.");
    }
    return QString();
}

MacCalendarEditDraft::MacCalendarEditDraft(const StoreCalendar &calendar, EntityType shownAs)
    : id(calendar.calendarIdentifier)
    , entityType(shownAs)
    , originalTitle(calendar.title)
    , originalColor(MacCalendarColor::of(calendar))
    , sourceName(calendar.sourceTitle.value_or(QStringLiteral("Local")))
    , typeName(typeNameOf(calendar.type))
    , isImmutable(calendar.isImmutable)
    , isSubscribed(calendar.isSubscribed)
    , allowsEvents(calendar.allowsContentModifications)
    , title(calendar.title)
    , color(originalColor)
{
}

bool MacCalendarEditDraft::hasChanges() const
{
    return title != originalTitle || color != originalColor;
}

Result<Done, MacCalendarPropertyError> MacCalendarEditDraft::apply(StoreCalendar &calendar) const
{
    using Failure = Result<Done, MacCalendarPropertyError>;
    if (calendar.calendarIdentifier != id)
        return Failure::failure(MacCalendarPropertyError::missing);
    // Asks the calendar as it is now, not the flag copied when the draft was made.
    if (calendar.isImmutable)
        return Failure::failure(MacCalendarPropertyError::immutable);
    // A blank name is refused even when only the colour was edited.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return Failure::failure(MacCalendarPropertyError::emptyTitle);
    // Compared before trimming: "Work" changed to "Work " counts as an edit, though "Work" is what
    // gets stored.
    const bool titleEdited = title != originalTitle;
    const bool colorEdited = color != originalColor;
    // Only what this sheet changes must still be as it was when the sheet opened.
    if (titleEdited && calendar.title != originalTitle)
        return Failure::failure(MacCalendarPropertyError::changed);
    if (colorEdited && MacCalendarColor::of(calendar) != originalColor)
        return Failure::failure(MacCalendarPropertyError::changed);
    // The writes come after the last check, so a failure leaves the calendar untouched. A colour
    // edit alone keeps a name changed elsewhere: if "Home" has become "House" meanwhile, it stays
    // "House".
    if (titleEdited)
        calendar.title = trimmed;
    if (colorEdited)
        calendar.color = color.storeColor();
    return Done{};
}

} // namespace brisvane
