/*
 * Carries an edit of one calendar's title and colour from the moment its properties open until
 * they are saved. The constructor stores title and colour twice, once as the starting values and
 * once as the copies to edit. apply later compares those starting values with the calendar as it
 * then stands, so a conflicting change made elsewhere is refused instead of overwritten. Each
 * refusal has a text for the user in message.
 */
#include "calendars/CalendarEditDraft.h"

namespace brisvane {
namespace {

QString typeNameOf(CalendarType type)
{
    switch (type) {
    case CalendarType::local: return QStringLiteral("On this computer");
    case CalendarType::calDAV: return QStringLiteral("CalDAV");
    case CalendarType::exchange: return QStringLiteral("Exchange");
    case CalendarType::subscription: return QStringLiteral("Subscription");
    case CalendarType::birthday: return QStringLiteral("Birthdays");
    }
    return QStringLiteral("Calendar");
}

} // namespace

QString message(CalendarPropertyError error)
{
    switch (error) {
    case CalendarPropertyError::missing: return QStringLiteral("This calendar is no longer available.");
    case CalendarPropertyError::immutable: return QStringLiteral("This calendar's properties are read-only.");
    case CalendarPropertyError::emptyTitle: return QStringLiteral("Enter a calendar name.");
    case CalendarPropertyError::changed:
        return QStringLiteral("This calendar changed while you were editing it. Reopen its properties to use the latest values.");
    }
    return QString();
}

// color is copied from originalColor, so originalColor must stay declared before it in the struct.
// A fresh draft has no changes.
CalendarEditDraft::CalendarEditDraft(const StoreCalendar &calendar, EntityType shownAs)
    : id(calendar.calendarIdentifier)
    , entityType(shownAs)
    , originalTitle(calendar.title)
    , originalColor(CalendarDisplayColor::of(calendar))
    , sourceName(calendar.sourceTitle.value_or(QStringLiteral("Local")))
    , typeName(typeNameOf(calendar.type))
    , isImmutable(calendar.isImmutable)
    , isSubscribed(calendar.isSubscribed)
    , allowsEvents(calendar.allowsContentModifications)
    , title(calendar.title)
    , color(originalColor)
{
}

bool CalendarEditDraft::hasChanges() const { return title != originalTitle || color != originalColor; }

Result<Done, CalendarPropertyError> CalendarEditDraft::apply(StoreCalendar &calendar) const
{
    using Failure = Result<Done, CalendarPropertyError>;
    if (calendar.calendarIdentifier != id)
        return Failure::failure(CalendarPropertyError::missing);
    if (calendar.isImmutable)
        return Failure::failure(CalendarPropertyError::immutable);
    // The name is checked even when only the colour was edited, so a blank title blocks either
    // change.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return Failure::failure(CalendarPropertyError::emptyTitle);
    // Each field is judged alone: when only the colour was edited, a title renamed elsewhere
    // passes and is kept.
    const bool titleEdited = title != originalTitle;
    const bool colorEdited = color != originalColor;
    // Only what this sheet changes must still be as it was when the sheet opened.
    if (titleEdited && calendar.title != originalTitle)
        return Failure::failure(CalendarPropertyError::changed);
    if (colorEdited && CalendarDisplayColor::of(calendar) != originalColor)
        return Failure::failure(CalendarPropertyError::changed);
    // Writing starts after the last check, so a failure leaves the calendar untouched.
    if (titleEdited)
        calendar.title = trimmed;
    if (colorEdited)
        calendar.color = color.storeColor();
    return Done{};
}

} // namespace brisvane
