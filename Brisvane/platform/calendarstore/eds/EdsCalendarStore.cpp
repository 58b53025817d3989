/*
 * Opens the desktop's calendars as a ready store. open() builds the backend in the system time
 * zone, wraps it, then settles a default calendar for events and one for reminders; if either step
 * fails the caller gets the error and no store. From then on the store owns the backend, passes
 * its external changes to scheduleChanged(), and openReader() hands out readers over the backend's
 * shared index.
 */
#include "platform/calendarstore/eds/EdsCalendarStore.h"

#include "platform/calendarstore/BackendConnection.h"
#include "platform/calendarstore/StoreSettings.h"

namespace brisvane {

Result<std::unique_ptr<EdsCalendarStore>, CalendarStoreError> EdsCalendarStore::open()
{
    using R = Result<std::unique_ptr<EdsCalendarStore>, CalendarStoreError>;
    auto backend = EdsBackend::open(QTimeZone::systemTimeZone());
    if (!backend.ok())
        return R::failure(backend.error());
    std::unique_ptr<EdsCalendarStore> store(new EdsCalendarStore(std::move(backend).value()));
    if (auto chosen = store->chooseDefaultCalendars(); !chosen.ok())
        return R::failure(chosen.error());
    return R(std::move(store));
}

EdsCalendarStore::EdsCalendarStore(std::unique_ptr<EdsBackend> backend)
    : m_backend(std::move(backend))
{
    m_backend->setExternalChangeHandler([this] { scheduleChanged(); });
}

Result<Done, CalendarStoreError> EdsCalendarStore::chooseDefaultCalendars()
{
    // The one chosen before while it can still be written to; else the desktop's own calendar
    // and task list when they are there, else the first writable.
    WriteBatch batch;
    for (EntityType type : {EntityType::event, EntityType::reminder}) {
        const QString key = type == EntityType::event ? settings::kDefaultEventCalendar : settings::kDefaultReminderCalendar;
        const QString system = type == EntityType::event ? QStringLiteral("system-calendar") : QStringLiteral("system-task-list");
        const QString saved = m_backend->setting(key).value_or(QString());
        std::optional<QString> chosen;
        for (const auto &c : m_backend->calendars()) {
            if (c.entityType != type || !c.allowsContentModifications)
                continue;
            // The first writable calendar fills the empty choice and the system one replaces it
            // when it turns up. With nothing saved and A, system-calendar, B in that order, A is
            // taken, then system-calendar, and B changes nothing.
            if (!chosen || c.calendarIdentifier == system)
                chosen = c.calendarIdentifier;
            // The search must stop here, or a system calendar later in the list would replace the
            // saved one.
            if (c.calendarIdentifier == saved) {
                chosen = saved;
                break;
            }
        }
        if (chosen)
            batch.putSettings.emplace_back(key, *chosen);
    }
    // The qualified name calls MemoryBackend's commit directly, past any override in EdsBackend;
    // the batch holds settings only.
    return m_backend->MemoryBackend::commit(batch);
}

std::unique_ptr<CalendarStoreReader> EdsCalendarStore::openReader()
{
    // Readers answer from the same index, on their own thread; the server is never asked.
    auto index = m_backend->sharedState();
    auto desktop = m_backend->desktopAddresses();
    const QTimeZone zone = floatingZone();
    // Captures copies and not this; a reader keeps the floating zone that held when it was opened.
    return std::make_unique<CalendarStoreReader>([index, desktop, zone]() -> std::unique_ptr<CalendarStoreConnection> {
        return std::make_unique<BackendConnection>(std::make_unique<EdsIndexBackend>(index, desktop), zone);
    });
}

} // namespace brisvane
