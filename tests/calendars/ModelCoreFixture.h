#pragma once

// A calendar model over an in-memory (or given) store for the tests of its state, access,
// fetching, visibility, invitations, properties and reminders. The model calendar is the
// zone the test runs in (TZ); the clock and the baseline are the test's; the projection
// service points at a closed port on this machine unless the test has pointed it at a server
// of its own.

#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/ProjectionFixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace brisvane::testing {

// Lunations of 30 and 29 days from 1 January 2025 through 2026; centred on the clock's day.
inline BrisvaneProjection coreSky(Instant centre) { return syntheticSky(QStringLiteral("2025-01-01"), 24).recentered(centre); }

// The in-memory store, which also keeps what it was asked to save as reminders and passes
// for the desktop's calendars when told.
class MemoryStore : public InMemoryCalendarStore
{
public:
    std::vector<StoreReminder> savedReminders;
    bool desktopCalendars = false;

    bool holdsDesktopCalendars() const override { return desktopCalendars; }

    Result<StoreReminder, CalendarStoreError> saveReminder(const StoreReminder &reminder) override
    {
        savedReminders.push_back(reminder);
        return InMemoryCalendarStore::saveReminder(reminder);
    }
};

class CoreHarness
{
public:
    explicit CoreHarness(CalendarStore *store = nullptr)
        : m_defaults(m_dir.filePath(QStringLiteral("defaults.json")))
        , m_delivery(nullptr, std::nullopt)
        , m_store(store ? store : &memory)
    {
        if (!qEnvironmentVariableIsSet("BRISVANE_CALENDAR_SERVICE_URL"))
            qputenv("BRISVANE_CALENDAR_SERVICE_URL", "http://127.0.0.1:9");
        m_delivery.setRequestTimeout(std::chrono::milliseconds(2000));
    }

    MemoryStore memory;
    Instant now = utc::instant(2025, 6, 10, 16); // noon in New York, 18:00 in Oslo
    // The baseline the model loads; none for a model without one.
    std::function<std::optional<BrisvaneProjection>(Instant)> baseline = [](Instant on) {
        return std::optional<BrisvaneProjection>(coreSky(on));
    };
    bool invitationsAfterStartup = false;
    // Where the model opens links and programs; the recording workspace when none.
    Workspace *modelWorkspace = nullptr;

    CalendarStore &store() const { return *m_store; }
    UserDefaults &defaults() { return m_defaults; }
    RecordingWorkspace &workspace() { return m_workspace; }
    BrisvaneProjectionDelivery &delivery() { return m_delivery; }

    void grantAll()
    {
        memory.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        memory.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
    }

    // Makes the model; `settleAfter` lets its start-up tasks finish.
    BrisvaneModel &make(bool settleAfter = true)
    {
        BrisvaneModelEnvironment environment;
        environment.store = m_store;
        environment.defaults = &m_defaults;
        environment.workspace = modelWorkspace ? modelWorkspace : &m_workspace;
        environment.projectionDelivery = &m_delivery;
        environment.now = [this] { return now; };
        environment.calendar = [] { return CivilCalendar::current(); };
        environment.baseline = baseline;
        environment.invitationsAfterStartup = invitationsAfterStartup;
        m_model = std::make_unique<BrisvaneModel>(std::move(environment));
        if (settleAfter)
            settle();
        return *m_model;
    }

    BrisvaneModel &model() const { return *m_model; }
    void destroyModel() { m_model.reset(); }

    // Lets the tasks started so far run to their end (deferred starts, fetches on the pool).
    void settle()
    {
        if (m_model)
            QTRY_VERIFY(m_model->idle());
    }

private:
    QTemporaryDir m_dir;
    UserDefaults m_defaults;
    RecordingWorkspace m_workspace;
    BrisvaneProjectionDelivery m_delivery;
    CalendarStore *m_store;
    std::unique_ptr<BrisvaneModel> m_model;
};

// A calendar as an account would have it.
inline StoreCalendar calendarNamed(const QString &id, const QString &title, EntityType type = EntityType::event)
{
    StoreCalendar c;
    c.calendarIdentifier = id;
    c.title = title;
    c.entityType = type;
    if (type == EntityType::reminder)
        c.supportedEventAvailabilities = availabilityMask::none;
    return c;
}

inline StoreEvent eventAt(const QString &calendar, const QString &title, Instant start, Instant end, bool allDay = false)
{
    StoreEvent e;
    e.calendarIdentifier = calendar;
    e.title = title;
    e.start = start;
    e.end = end;
    e.isAllDay = allDay;
    return e;
}

// A local wall-clock instant in the zone the test runs in.
inline Instant local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *CivilCalendar::current().instant(CivilDate{year, month, day}, hour, minute);
}

} // namespace brisvane::testing
