/*
 * Backs a QML reminder form with a single draft that the getters read and the setters change.
 * After an edit, draftChanged makes QML read the texts, indexes and save state again together. The
 * list rows and the save check both derive from the calendars, so the form cannot be saved until
 * setCalendars() has supplied a writable one. Draft and calendars may arrive in either order,
 * because nothing derived from them is cached.
 */
#include "calendars/views/ReminderEditorModel.h"

#include "calendars/views/DateFieldText.h"

#include <QVariantMap>

using namespace brisvane;

ReminderEditorModel::ReminderEditorModel(QObject *parent)
    : QObject(parent)
{
}

// The signal must follow the change, since QML bindings may call the getters while it is being
// emitted.
template <typename Edit>
void ReminderEditorModel::edit(Edit &&change)
{
    change(m_draft);
    // Announced also when a typed date or time was refused, so its field shows the kept one.
    Q_EMIT draftChanged();
}

void ReminderEditorModel::setDraft(const ReminderDraft &draft)
{
    m_draft = draft;
    Q_EMIT draftChanged();
}

void ReminderEditorModel::setCalendars(std::vector<StoreCalendar> calendars)
{
    m_calendars = std::move(calendars);
    Q_EMIT calendarsChanged();
    // listIndex and canSave depend on the calendars too but notify through draftChanged, so
    // calendarsChanged alone would leave them stale.
    Q_EMIT draftChanged();
}

void ReminderEditorModel::setErrorMessage(std::optional<QString> message)
{
    // An empty string is not the same as no value: it still counts as an error for hasError().
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void ReminderEditorModel::setCalendar(const CivilCalendar &calendar)
{
    m_calendar = calendar;
    // The time zone and both due texts come from the calendar and notify through draftChanged.
    Q_EMIT draftChanged();
}

void ReminderEditorModel::setTitle(const QString &title)
{
    // The title is kept as typed; only the save check trims it.
    if (title != m_draft.title)
        edit([&](ReminderDraft &d) { d.title = title; });
}

QVariantList ReminderEditorModel::listRows() const
{
    QVariantList rows;
    for (const ReminderListRow &row : reminderListRows(m_calendars))
        rows.append(QVariantMap{{QStringLiteral("title"), row.title}, {QStringLiteral("identifier"), row.identifier}});
    return rows;
}

int ReminderEditorModel::listIndex() const
{
    // With no calendars the sole row has an empty identifier, so a draft without a list gets index
    // 0 and one naming a list gets -1.
    const auto rows = reminderListRows(m_calendars);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].identifier == m_draft.calendarIdentifier)
            return static_cast<int>(i);
    return -1;
}

void ReminderEditorModel::chooseList(int row)
{
    const auto rows = reminderListRows(m_calendars);
    // Picking the "No writable lists" row stores an empty identifier, which reminderCanSave()
    // still refuses as there are no calendars to match.
    if (row >= 0 && row < static_cast<int>(rows.size()))
        edit([&](ReminderDraft &d) { d.calendarIdentifier = rows[static_cast<std::size_t>(row)].identifier; });
}

void ReminderEditorModel::setHasDueDate(bool on)
{
    // Turning it off keeps the date, time and alert for when it is turned on again.
    if (on != m_draft.hasDueDate)
        edit([&](ReminderDraft &d) { d.hasDueDate = on; });
}

void ReminderEditorModel::setHasTime(bool on)
{
    if (on != m_draft.hasTime)
        edit([&](ReminderDraft &d) { d.hasTime = on; });
}

QString ReminderEditorModel::dueDateText() const { return dayFieldText(m_draft.dueDate, m_calendar); }

void ReminderEditorModel::setDueDateText(const QString &text)
{
    const auto due = withDayFieldText(m_draft.dueDate, text, m_calendar);
    // A refused text leaves the draft as it was, yet edit() still emits.
    edit([&](ReminderDraft &d) { d.dueDate = due.value_or(d.dueDate); });
}

QString ReminderEditorModel::dueTimeText() const { return timeFieldText(m_draft.dueDate, m_calendar); }

void ReminderEditorModel::setDueTimeText(const QString &text)
{
    // Starts from the whole due date, not a separate time, because the draft keeps both in one
    // value.
    const auto due = withTimeFieldText(m_draft.dueDate, text, m_calendar);
    edit([&](ReminderDraft &d) { d.dueDate = due.value_or(d.dueDate); });
}

QStringList ReminderEditorModel::alertLabels() const
{
    QStringList labels;
    // The property is CONSTANT, so QML does not expect these labels to change; they must not come
    // to depend on the draft.
    for (ReminderAlert alert : reminderAlert::allValues())
        labels.append(reminderAlert::toString(alert));
    return labels;
}

int ReminderEditorModel::alertIndex() const { return static_cast<int>(reminderAlert::allValues().indexOf(m_draft.alert)); }

void ReminderEditorModel::setAlertIndex(int index)
{
    const auto &cases = reminderAlert::allValues();
    // A control that writes back the index it was just given stops at the equality test, so no
    // further signal goes round.
    if (index >= 0 && index < cases.size() && cases.at(index) != m_draft.alert)
        edit([&](ReminderDraft &d) { d.alert = cases.at(index); });
}

QStringList ReminderEditorModel::priorityTitles() const
{
    QStringList titles;
    for (ReminderPriority priority : reminderPriority::allValues())
        titles.append(reminderPriority::title(priority));
    return titles;
}

int ReminderEditorModel::priorityIndex() const
{
    // An unlisted priority gives -1, which a combo box shows as no selection.
    return static_cast<int>(reminderPriority::allValues().indexOf(m_draft.priority));
}

void ReminderEditorModel::setPriorityIndex(int index)
{
    // Positions count in the order priorityTitles() lists them, so both must keep using
    // allValues().
    const auto &cases = reminderPriority::allValues();
    if (index >= 0 && index < cases.size() && cases.at(index) != m_draft.priority)
        edit([&](ReminderDraft &d) { d.priority = cases.at(index); });
}

void ReminderEditorModel::setNotes(const QString &notes)
{
    if (notes != m_draft.notes)
        edit([&](ReminderDraft &d) { d.notes = notes; });
}

void ReminderEditorModel::save()
{
    // Repeats the check behind the button, so a call from elsewhere in QML cannot request a save
    // of an incomplete draft.
    if (canSave())
        Q_EMIT saveRequested();
}
