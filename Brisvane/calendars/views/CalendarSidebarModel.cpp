/*
 * Flattens the calendar model's accounts, calendars and reminder lists into two row models and
 * sends the user's changes back to it. Signals from the model and its store start one timer, and
 * its timeout runs reload, which builds both row lists from scratch. Visibility changes and the
 * details sheet begin with an identifier that is looked up in the rows last built, so a calendar
 * without a row is ignored.
 */
#include "calendars/views/CalendarSidebarModel.h"
#include "calendars/ModelBinding.h"

#include "calendars/views/SidebarRows.h"

using namespace brisvane;

CalendarSidebarModel::CalendarSidebarModel(QObject *parent)
    : QObject(parent)
{
    m_reloadTimer.setSingleShot(true);
    // An interval of 0 fires once control returns to the event loop, and starting a running timer
    // restarts it, so three signals emitted in one go lead to one reload.
    m_reloadTimer.setInterval(0);
    connect(&m_reloadTimer, &QTimer::timeout, this, &CalendarSidebarModel::reload);
}

void CalendarSidebarModel::setModel(brisvane::BrisvaneModel *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    if (m_model) {
        // The braced list needs signals of one member pointer type; a signal with other parameters
        // needs its own connect.
        for (auto signal :
             {&BrisvaneModel::eventAuthorizationChanged, &BrisvaneModel::reminderAuthorizationChanged,
              &BrisvaneModel::calendarsChanged, &BrisvaneModel::allCalendarEventsChanged, &BrisvaneModel::remindersByDayChanged})
            connect(m_model, signal, this, &CalendarSidebarModel::scheduleReload);
        connect(&m_model->eventStore(), &CalendarStore::changed, this, &CalendarSidebarModel::scheduleReload);
    }
    // Called directly, not through the timer, so the rows already belong to the new model when
    // modelChanged is emitted. With a null model both access checks are false and both lists
    // become empty.
    reload();
    Q_EMIT modelChanged();
}

void CalendarSidebarModel::reload()
{
    QList<CalendarRow> calendars;
    QList<CalendarRow> reminders;
    if (hasCalendarAccess()) {
        for (const SidebarGroup &group : sidebarGroups(m_model->eventCalendars())) {
            // Each account row comes before its calendars: accounts with two and one calendars
            // give five rows, with the account rows at 0 and 3.
            calendars.append({CalendarRow::Kind::account, group.accountTitle, {}, true});
            for (const StoreCalendar &calendar : group.calendars)
                calendars.append({CalendarRow::Kind::calendar, {}, calendar, m_model->isEventCalendarVisible(calendar)});
        }
    }
    if (hasReminderAccess()) {
        for (const StoreCalendar &list : m_model->reminderCalendars())
            reminders.append({CalendarRow::Kind::calendar, {}, list, m_model->isReminderCalendarVisible(list)});
    }
    m_calendarRows.setRows(std::move(calendars));
    m_reminderRows.setRows(std::move(reminders));
    Q_EMIT accessChanged();
}

// Returns a copy, which stays valid when reload replaces the rows. The kind is checked first
// because account rows carry only a default StoreCalendar.
std::optional<StoreCalendar> CalendarSidebarModel::shownCalendar(const QString &identifier) const
{
    for (const CalendarRowModel *rows : {&m_calendarRows, &m_reminderRows})
        for (const CalendarRow &row : rows->rows())
            if (row.kind == CalendarRow::Kind::calendar && row.calendar.calendarIdentifier == identifier)
                return row.calendar;
    return std::nullopt;
}

void CalendarSidebarModel::setCalendarVisible(const QString &identifier, bool isVisible)
{
    const auto calendar = shownCalendar(identifier);
    if (!m_model || !calendar)
        return;
    if (calendar->entityType == EntityType::reminder)
        m_model->setReminderCalendar(*calendar, isVisible);
    else
        m_model->setEventCalendar(*calendar, isVisible);
    // The checkbox shows the stored state at once.
    reload();
}

void CalendarSidebarModel::editCalendar(const QString &identifier)
{
    const auto calendar = shownCalendar(identifier);
    if (!m_model || !calendar)
        return;
    // The old editor goes first, so at most one is current; listeners see null and then the new
    // editor.
    closeEditor();
    // The editor may call save after the model is destroyed; the QPointer is then null and the
    // save fails with missing.
    QPointer<BrisvaneModel> model = m_model;
    auto save = [model](const CalendarEditDraft &draft) -> Result<Done, WriteError> {
        if (!model)
            return Result<Done, WriteError>::failure({CalendarPropertyError::missing});
        return model->saveCalendarProperties(draft);
    };
    m_editing = new CalendarEditorModel(CalendarEditDraft(*calendar, calendar->entityType), std::move(save), this);
    Q_EMIT editingCalendarChanged();
}

void CalendarSidebarModel::closeEditor()
{
    if (!m_editing)
        return;
    // Deletion waits for the event loop, so a call still running in the editor can finish. The
    // pointer is cleared by hand because the QPointer would keep its value until then.
    m_editing->deleteLater();
    m_editing = nullptr;
    Q_EMIT editingCalendarChanged();
}

void CalendarSidebarModel::connectCalendars()
{
    if (!m_model)
        return;
    QPointer<BrisvaneModel> model = m_model;
    // The sidebar redraws through the model when the answer changes the access.
    m_tasks.start([model]() -> QCoro::Task<> {
        if (model)
            co_await model->requestCalendarAccess();
    });
}
