/*
 * Holds the draft behind a reminder form and turns what the user types or picks into changes to
 * it. Edits pass through edit(), which alters the draft and then emits draftChanged, the one
 * signal for everything read from the draft. Pickers work by position: their labels and indexes
 * are computed afresh from the same sequences on each call, so nothing has to be kept in step.
 * Saving ends in a signal, and storing the draft is left to whoever listens.
 */
#include "calendars/views/MacReminderEditorState.h"

#include "calendars/views/MacDateFieldText.h"

#include <QVariantMap>

using namespace brisvane;

MacReminderEditorState::MacReminderEditorState(QObject *parent)
    : QObject(parent)
{
}

// Compares nothing itself, so a caller that wants silence on an unchanged value must test for that
// first.
template <typename Edit>
void MacReminderEditorState::edit(Edit &&change)
{
    change(m_draft);
    // Announced also when a typed date or time was refused, so its field shows the kept one.
    Q_EMIT draftChanged();
}

void MacReminderEditorState::setDraft(const MacReminderDraft &draft)
{
    m_draft = draft;
    Q_EMIT draftChanged();
}

void MacReminderEditorState::setCalendars(std::vector<StoreCalendar> calendars)
{
    m_calendars = std::move(calendars);
    Q_EMIT calendarsChanged();
    // The chosen row is looked up among the calendars, so a new set can move it although the draft
    // is untouched.
    Q_EMIT draftChanged();
}

void MacReminderEditorState::setErrorMessage(std::optional<QString> message)
{
    // Two empty optionals compare equal, so clearing an absent message emits nothing.
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void MacReminderEditorState::setCalendar(const CivilCalendar &calendar)
{
    m_calendar = calendar;
    // The same due date can read as another day or time under another calendar, so the text fields
    // must be read again.
    Q_EMIT draftChanged();
}

void MacReminderEditorState::setTitle(const QString &title)
{
    if (title != m_draft.title)
        edit([&](MacReminderDraft &d) { d.title = title; });
}

QVariantList MacReminderEditorState::listRows() const
{
    QVariantList rows;
    for (const MacReminderListRow &row : reminderListRows(m_calendars))
        rows.append(QVariantMap{{QStringLiteral("title"), row.title}, {QStringLiteral("identifier"), row.identifier}});
    return rows;
}

int MacReminderEditorState::listIndex() const
{
    // Searches the rows that listRows() shows, so the index fits the picker; -1 means the draft's
    // list is not among them.
    const auto rows = reminderListRows(m_calendars);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].identifier == m_draft.calendarIdentifier)
            return static_cast<int>(i);
    return -1;
}

void MacReminderEditorState::chooseList(int row)
{
    const auto rows = reminderListRows(m_calendars);
    if (row >= 0 && row < static_cast<int>(rows.size()))
        edit([&](MacReminderDraft &d) { d.calendarIdentifier = rows[static_cast<std::size_t>(row)].identifier; });
}

void MacReminderEditorState::setHasDueDate(bool on)
{
    // Turning it off keeps the date, time and alert for when it is turned on again.
    if (on != m_draft.hasDueDate)
        edit([&](MacReminderDraft &d) { d.hasDueDate = on; });
}

void MacReminderEditorState::setHasTime(bool on)
{
    if (on != m_draft.hasTime)
        edit([&](MacReminderDraft &d) { d.hasTime = on; });
}

QString MacReminderEditorState::dueDateText() const
{
    return dayFieldText(m_draft.dueDate, m_calendar);
}

void MacReminderEditorState::setDueDateText(const QString &text)
{
    // The typed day is applied to the current due date. With no result, value_or writes the old
    // date over itself.
    const auto due = withDayFieldText(m_draft.dueDate, text, m_calendar);
    edit([&](MacReminderDraft &d) { d.dueDate = due.value_or(d.dueDate); });
}

QString MacReminderEditorState::dueTimeText() const
{
    return timeFieldText(m_draft.dueDate, m_calendar);
}

void MacReminderEditorState::setDueTimeText(const QString &text)
{
    // Day and time live in the one dueDate, so each field starts from what the other last left
    // there.
    const auto due = withTimeFieldText(m_draft.dueDate, text, m_calendar);
    edit([&](MacReminderDraft &d) { d.dueDate = due.value_or(d.dueDate); });
}

QStringList MacReminderEditorState::alertLabels() const
{
    QStringList labels;
    // Labels follow the order of allCases(), which alertIndex() and setAlertIndex() count in too;
    // a position means the same alert in all three.
    for (MacReminderAlert alert : macReminderAlert::allCases())
        labels.append(macReminderAlert::rawValue(alert));
    return labels;
}

int MacReminderEditorState::alertIndex() const
{
    return static_cast<int>(macReminderAlert::allCases().indexOf(m_draft.alert));
}

void MacReminderEditorState::setAlertIndex(int index)
{
    const auto &cases = macReminderAlert::allCases();
    // The range test has to come before at(), which accepts only a valid index.
    if (index >= 0 && index < cases.size() && cases.at(index) != m_draft.alert)
        edit([&](MacReminderDraft &d) { d.alert = cases.at(index); });
}

QStringList MacReminderEditorState::priorityTitles() const
{
    QStringList titles;
    for (MacReminderPriority priority : macReminderPriority::allCases())
        titles.append(macReminderPriority::title(priority));
    return titles;
}

int MacReminderEditorState::priorityIndex() const
{
    // Gives -1 when the draft's priority is not among the cases.
    return static_cast<int>(macReminderPriority::allCases().indexOf(m_draft.priority));
}

void MacReminderEditorState::setPriorityIndex(int index)
{
    const auto &cases = macReminderPriority::allCases();
    if (index >= 0 && index < cases.size() && cases.at(index) != m_draft.priority)
        edit([&](MacReminderDraft &d) { d.priority = cases.at(index); });
}

void MacReminderEditorState::setNotes(const QString &notes)
{
    if (notes != m_draft.notes)
        edit([&](MacReminderDraft &d) { d.notes = notes; });
}

void MacReminderEditorState::save()
{
    // Asked at the moment of the call, so a request made while the draft cannot be saved ends
    // silently.
    if (canSave())
        Q_EMIT saveRequested();
}
