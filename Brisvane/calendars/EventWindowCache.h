#pragma once

#include "calendars/CalendarEvent.h"
#include "core/DateInterval.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace brisvane {

// What the calendar model read for the last few query windows, so that a lunation read
// before, or read ahead, shows without a store read. An entry answers only for the same
// window, calendars, time zone and locale, while the store has counted no commit since.
class EventWindowCache
{
public:
    struct Key
    {
        DateInterval window;
        QStringList calendarIDs; // sorted
        QString zone;
        QString locale;
        quint64 storeChanges = 0;
        bool operator==(const Key &) const = default;
    };
    struct Events
    {
        QList<CalendarEvent> all;
        QHash<QString, QList<CalendarEvent>> byDay;
    };
    using Reminders = QHash<QString, QList<CalendarReminder>>;

    // Windows kept of each kind: the lunation shown, the ones either side and one more.
    static constexpr qsizetype capacity = 4;

    // None when the window was not read under the same key.
    const Events *events(const Key &key) const { return find(m_events, key); }
    const Reminders *reminders(const Key &key) const { return find(m_reminders, key); }
    // The newest entry pushes out the oldest beyond the capacity.
    void keepEvents(Key key, Events events) { keep(m_events, std::move(key), std::move(events)); }
    void keepReminders(Key key, Reminders reminders) { keep(m_reminders, std::move(key), std::move(reminders)); }

private:
    template <typename T>
    struct Entry
    {
        Key key;
        T value;
    };

    template <typename T>
    static const T *find(const QList<Entry<T>> &entries, const Key &key)
    {
        for (const Entry<T> &entry : entries)
            if (entry.key == key)
                return &entry.value;
        return nullptr;
    }

    template <typename T>
    static void keep(QList<Entry<T>> &entries, Key key, T value)
    {
        entries.removeIf([&](const Entry<T> &entry) { return entry.key == key || entry.key.storeChanges != key.storeChanges; });
        entries.prepend(Entry<T>{std::move(key), std::move(value)});
        if (entries.size() > capacity)
            entries.resize(capacity);
    }

    QList<Entry<Events>> m_events; // newest first
    QList<Entry<Reminders>> m_reminders;
};

} // namespace brisvane
