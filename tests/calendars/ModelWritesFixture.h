#pragma once

// A calendar model over a given store for the draft, write, suggestion and search tests:
// Oslo time, a fixed clock and a baseline that covers the year, so nothing is downloaded.

#include "calendars/BrisvaneModel.h"
#include "core/BrisvaneProjectionDelivery.h"
#include "core/DayKeys.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/workspace/Workspace.h"
#include "support/ProjectionFixtures.h"
#include "support/StoreValues.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace brisvane::testing {

inline const char *const kModelZone = "Europe/Oslo";

// Noon on Tuesday 10 June 2025 in Oslo.
inline Instant modelNow() { return utc::instant(2025, 6, 10, 10); }

inline CivilCalendar modelCalendar(const char *zone = kModelZone) { return CivilCalendar(QTimeZone(zone)); }

class ModelHarness
{
public:
    explicit ModelHarness(CalendarStore &store, Instant now = modelNow(), const char *zone = kModelZone)
        : m_defaults(m_dir.filePath(QStringLiteral("defaults.json")))
        , m_delivery(nullptr, std::nullopt)
    {
        BrisvaneModelEnvironment environment;
        environment.store = &store;
        environment.defaults = &m_defaults;
        environment.workspace = &m_workspace;
        environment.projectionDelivery = &m_delivery;
        environment.now = [now] { return now; };
        environment.calendar = [zone] { return modelCalendar(zone); };
        environment.baseline = [](Instant) {
            return syntheticSky(QStringLiteral("2024-12-01"), 16, QStringLiteral("2025-06-10"));
        };
        m_model = std::make_unique<BrisvaneModel>(std::move(environment));
        settle();
    }

    BrisvaneModel &model() const { return *m_model; }
    UserDefaults &defaults() { return m_defaults; }

    // Lets the tasks started so far (start-up, selection, refreshes) run to their end.
    void settle() { QTRY_VERIFY(m_model->idle()); }

private:
    QTemporaryDir m_dir;
    UserDefaults m_defaults;
    RecordingWorkspace m_workspace;
    BrisvaneProjectionDelivery m_delivery;
    std::unique_ptr<BrisvaneModel> m_model;
};

// An in-memory store with full access, its default calendar ("Calendar") and two more: a
// writable "Work" and a read-only "Holidays".
struct MemoryCalendars
{
    InMemoryCalendarStore store;
    QString home;
    QString work = QStringLiteral("work");
    QString holidays = QStringLiteral("holidays");

    MemoryCalendars()
    {
        store.setAuthorizationStatus(EntityType::event, AuthorizationStatus::fullAccess);
        store.setAuthorizationStatus(EntityType::reminder, AuthorizationStatus::fullAccess);
        home = store.defaultCalendarForNewEvents()->calendarIdentifier;
        StoreCalendar w;
        w.calendarIdentifier = work;
        w.title = QStringLiteral("Work");
        w.color = CalendarColor{0.2, 0.6, 0.4, 1};
        w.supportedEventAvailabilities = availabilityMask::busy | availabilityMask::free;
        store.putCalendar(w);
        StoreCalendar h;
        h.calendarIdentifier = holidays;
        h.title = QStringLiteral("Holidays");
        h.allowsContentModifications = false;
        h.isSubscribed = true;
        h.type = CalendarType::subscription;
        store.putCalendar(h);
    }

    StoreEvent seed(StoreEvent event)
    {
        auto saved = store.seedEvent(event);
        if (!saved.ok())
            qFatal("seeding failed: %s", qPrintable(saved.error().localizedDescription()));
        return saved.value();
    }

    // Every stored occurrence of the year around the model's clock.
    std::vector<StoreEvent> all() const { return store.events(utc::instant(2023, 1, 1), utc::instant(2028, 1, 1)); }
};

inline StoreEvent timedEvent(const QString &calendar, const QString &title, Instant start, double hours = 1)
{
    StoreEvent e;
    e.calendarIdentifier = calendar;
    e.title = title;
    e.start = start;
    e.end = start + Seconds(hours * 3600);
    e.timeZone = QString::fromLatin1(kModelZone);
    return e;
}

inline RecurrenceRule weeklyRule()
{
    RecurrenceRule r;
    r.frequency = RecurrenceFrequency::weekly;
    return r;
}

} // namespace brisvane::testing
