/*
 * Sets up the calendar stores and sample values that store tests share, so that one test body can
 * run against several backends. The data rows name a kind of store, makeStore() turns that name
 * into an open store, and reopenStore() takes the same kind and directory to read back what was
 * saved. BRISVANE_TEST_EDS decides which rows exist: a single EDS one, or SQLite and memory. The
 * other helpers build events, rules and UTC instants, and flatten results into lists that are easy
 * to compare.
 */
#pragma once

#include "core/DayKeys.h"
#include "platform/calendarstore/InMemoryCalendarStore.h"
#include "platform/calendarstore/SqliteCalendarStore.h"
#ifdef BRISVANE_TEST_EDS
#include "platform/calendarstore/eds/EdsCalendarStore.h"
#include "platform/calendarstore/eds/EdsSettingsFile.h"
#include "support/EdsTestSession.h"
#endif

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace brisvane::test {

// The same cases run against every store: tests add the "store" column in
// initTestCase_data() and make their store with makeStore(). Tests built with
// BRISVANE_TEST_EDS run them against Evolution Data Server instead.
inline void addStoreRows()
{
    QTest::addColumn<QString>("store");
#ifdef BRISVANE_TEST_EDS
    QTest::newRow("eds") << QStringLiteral("eds");
#else
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("memory") << QStringLiteral("memory");
#endif
}

#ifdef BRISVANE_TEST_EDS
// One data server for the whole test program, on its own bus.
inline EdsTestSession &edsSession()
{
    static EdsTestSession session;
    return session;
}
#endif

// A kind that matches no other branch gets the SQLite store. Failures end the program through
// qFatal, because QVERIFY cannot be used in a function that returns a value. With grant false, no
// access has been requested on the returned store.
inline std::unique_ptr<CalendarStore> makeStore(const QString &kind, const QTemporaryDir &dir, bool grant = true)
{
    std::unique_ptr<CalendarStore> store;
    if (kind == QLatin1String("memory")) {
        store = std::make_unique<InMemoryCalendarStore>();
#ifdef BRISVANE_TEST_EDS
    } else if (kind == QLatin1String("eds")) {
        EdsTestSession &eds = edsSession();
        if (!eds.error().isEmpty() || !eds.reset())
            qFatal("data server not ready: %s", qPrintable(eds.error()));
        // Nor has a new desktop any settings of ours.
        QFile::remove(edssettings::path());
        auto opened = EdsCalendarStore::open();
        if (!opened.ok())
            qFatal("data server store did not open: %s", qPrintable(opened.error().localizedDescription()));
        store = std::move(opened).value();
#endif
    } else {
        // reopenStore() must use this same file name to find the data. Two calls with one
        // directory open the same file.
        auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite")));
        if (!opened.ok())
            qFatal("store did not open: %s", qPrintable(opened.error().localizedDescription()));
        store = std::move(opened).value();
    }
    if (grant) {
        store->requestFullAccess(EntityType::event).waitForFinished();
        store->requestFullAccess(EntityType::reminder).waitForFinished();
    }
    return store;
}

// A second store on what the first one saved, read afresh; none for the store in memory.
inline std::unique_ptr<CalendarStore> reopenStore(const QString &kind, const QTemporaryDir &dir)
{
    // Stays null when the open fails too, so callers have to test the result before using it.
    std::unique_ptr<CalendarStore> store;
#ifdef BRISVANE_TEST_EDS
    if (kind == QLatin1String("eds")) {
        if (auto opened = EdsCalendarStore::open(); opened.ok())
            store = std::move(opened).value();
    }
#endif
    if (kind == QLatin1String("sqlite")) {
        if (auto opened = SqliteCalendarStore::open(dir.filePath(QStringLiteral("calendar.sqlite"))); opened.ok())
            store = std::move(opened).value();
    }
    if (store) {
        store->requestFullAccess(EntityType::event).waitForFinished();
        store->requestFullAccess(EntityType::reminder).waitForFinished();
    }
    return store;
}

inline Instant at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return utc::instant(year, month, day, hour, minute);
}

inline StoreEvent timedEvent(const CalendarStore &store, QString title, Instant start, double hours = 1)
{
    StoreEvent e;
    // The store must have a default calendar for events, as the result is dereferenced unchecked.
    // The event is only built here; saving it is up to the caller.
    e.calendarIdentifier = store.defaultCalendarForNewEvents()->calendarIdentifier;
    e.title = std::move(title);
    e.start = start;
    // Fractions of an hour work: 0.5 gives an end 1800 seconds after the start.
    e.end = start + Seconds(hours * 3600);
    e.timeZone = QStringLiteral("UTC");
    return e;
}

inline RecurrenceRule rule(RecurrenceFrequency frequency, int interval = 1, std::optional<RecurrenceEnd> end = std::nullopt)
{
    RecurrenceRule r;
    r.frequency = frequency;
    r.interval = interval;
    r.recurrenceEnd = end;
    return r;
}

inline std::vector<Instant> starts(const std::vector<StoreEvent> &events)
{
    std::vector<Instant> out;
    for (const auto &e : events)
        out.push_back(e.start);
    return out;
}

inline QString text(Instant t) { return toDateTime(t).toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss'Z'")); }

inline QStringList texts(const std::vector<StoreEvent> &events)
{
    QStringList out;
    // An entry reads like "2025-05-06T10:00:00Z Moot"; an event with no title leaves the trailing
    // space.
    for (const auto &e : events)
        out << text(e.start) + QLatin1Char(' ') + e.title.value_or(QString());
    return out;
}

} // namespace brisvane::test
