/*
 * Builds the sidebar's account, calendar and reminder rows from the calendar model and passes
 * checkbox and editor actions back to it. Changes in the model or its store restart a shared timer
 * that ends in reload, while setModel and setCalendarVisible call reload directly. Actions find
 * their calendar through shownCalendar, so they depend on the rows of the latest reload.
 */
#include "calendars/views/MacCalendarSidebarModel.h"
#include "calendars/views/MacModelBinding.h"

#include "calendars/views/MacSidebarRows.h"

using namespace brisvane;

MacCalendarSidebarModel::MacCalendarSidebarModel(QObject *parent)
    : QObject(parent)
{
    m_reloadTimer.setSingleShot(true);
    // With 0 the timeout comes on the next pass of the event loop, after the code that emitted the
    // signals has returned; a restart before then adds no second timeout.
    m_reloadTimer.setInterval(0);
    connect(&m_reloadTimer, &QTimer::timeout, this, &MacCalendarSidebarModel::reload);
}

// The property passes a plain QObject, and rebindCalendarModel stands between it and the typed
// m_model, which the rest of the method uses.
void MacCalendarSidebarModel::setModel(QObject *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    if (m_model) {
        for (auto signal : {&BrisvaneMacModel::eventAuthorizationChanged, &BrisvaneMacModel::reminderAuthorizationChanged,
                            &BrisvaneMacModel::calendarsChanged, &BrisvaneMacModel::allCalendarEventsChanged,
                            &BrisvaneMacModel::remindersByDayChanged})
            connect(m_model, signal, this, &MacCalendarSidebarModel::scheduleReload);
        connect(&m_model->eventStore(), &CalendarStore::changed, this, &MacCalendarSidebarModel::scheduleReload);
    }
    // The rows are rebuilt before modelChanged, and a null model leaves both lists empty because
    // neither access check passes.
    reload();
    Q_EMIT modelChanged();
}

void MacCalendarSidebarModel::reload()
{
    QList<MacCalendarRow> calendars;
    QList<MacCalendarRow> reminders;
    if (hasCalendarAccess()) {
        for (const MacSidebarGroup &group : sidebarGroups(m_model->eventCalendars())) {
            calendars.append({MacCalendarRow::Kind::account, group.accountTitle, {}, true});
            // The account title stays empty in calendar rows, and their last value is the stored
            // visibility, while account rows are given a fixed true.
            for (const StoreCalendar &calendar : group.calendars)
                calendars.append({MacCalendarRow::Kind::calendar, {}, calendar, m_model->isEventCalendarVisible(calendar)});
        }
    }
    if (hasReminderAccess()) {
        for (const StoreCalendar &list : m_model->reminderCalendars())
            reminders.append({MacCalendarRow::Kind::calendar, {}, list, m_model->isReminderCalendarVisible(list)});
    }
    m_calendarRows.setRows(std::move(calendars));
    m_reminderRows.setRows(std::move(reminders));
    // Emitted on each reload, changed or not, because the access flags and label are read from the
    // model and no old value is kept to compare.
    Q_EMIT accessChanged();
}

// Event rows are searched before reminder rows. The calendar is returned by value, so callers can
// keep it across a reload.
std::optional<StoreCalendar> MacCalendarSidebarModel::shownCalendar(const QString &identifier) const
{
    for (const MacCalendarRowModel *rows : {&m_calendarRows, &m_reminderRows})
        for (const MacCalendarRow &row : rows->rows())
            if (row.kind == MacCalendarRow::Kind::calendar && row.calendar.calendarIdentifier == identifier)
                return row.calendar;
    return std::nullopt;
}

void MacCalendarSidebarModel::setCalendarVisible(const QString &identifier, bool isVisible)
{
    const auto calendar = shownCalendar(identifier);
    if (!m_model || !calendar)
        return;
    // Both row lists share this method, so the calendar's own entity type picks the setter.
    if (calendar->entityType == EntityType::reminder)
        m_model->setReminderCalendar(*calendar, isVisible);
    else
        m_model->setEventCalendar(*calendar, isVisible);
    // The checkbox shows the stored state at once.
    reload();
}

void MacCalendarSidebarModel::editCalendar(const QString &identifier)
{
    const auto calendar = shownCalendar(identifier);
    if (!m_model || !calendar)
        return;
    closeEditor();
    QPointer<BrisvaneMacModel> model = m_model;
    // The draft is saved through a weak pointer, since the editor does not keep the model alive; a
    // lost model is reported as a missing calendar.
    auto save = [model](const MacCalendarEditDraft &draft) -> Result<Done, MacWriteError> {
        if (!model)
            return Result<Done, MacWriteError>::failure({MacCalendarPropertyError::missing});
        return model->saveCalendarProperties(draft);
    };
    m_editing = new MacCalendarEditorState(MacCalendarEditDraft(*calendar, calendar->entityType), std::move(save), this);
    Q_EMIT editingCalendarChanged();
}

void MacCalendarSidebarModel::closeEditor()
{
    if (!m_editing)
        return;
    // The editor may be the one asking to close, so it is deleted later, while the property turns
    // null at once.
    m_editing->deleteLater();
    m_editing = nullptr;
    Q_EMIT editingCalendarChanged();
}

void MacCalendarSidebarModel::connectCalendars()
{
    if (!m_model)
        return;
    // Held weakly, so the request is skipped if the model is gone when the task body runs.
    QPointer<BrisvaneMacModel> model = m_model;
    // The sidebar redraws through the model when the answer changes the access.
    m_tasks.start([model]() -> QCoro::Task<> {
        if (model)
            co_await model->requestCalendarAccess();
    });
}
