#pragma once

#include "editor/EventAdvancedMetadata.h"

#include <QHash>
#include <QString>

namespace brisvane {

// The advanced metadata of the events of the last refreshes. Writing the summaries (rule and
// alarm texts in the user's locale) costs more than the rest of a refresh, and from one
// refresh to the next almost every event comes back with the same rules, alarms and people:
// those keep their summaries. One thread at a time.
class EventMetadataCache
{
public:
    // Starts a refresh; a change of the user's locale or zone forgets everything.
    void beginRefresh();
    // The metadata of the event, written afresh unless the same event had the same advanced
    // fields last time.
    EventAdvancedMetadata read(const StoreEvent &event);
    // Forgets what the refresh just ended did not read again.
    void endRefresh();

private:
    // What the summaries are written from.
    struct Inputs
    {
        QList<RecurrenceRule> recurrenceRules;
        QList<Alarm> alarms;
        std::optional<QString> timeZone;
        bool isDetached = false;
        std::optional<Participant> organizer;
        QList<Participant> attendees;
        EventAvailability availability = EventAvailability::busy;
        bool operator==(const Inputs &) const = default;
    };
    struct Entry
    {
        Inputs inputs;
        EventAdvancedMetadata metadata;
        bool used = false;
    };
    static Inputs inputsOf(const StoreEvent &event);
    static bool sameInputs(const Inputs &inputs, const StoreEvent &event);

    QHash<QString, Entry> m_entries;
    QString m_locale;
    QByteArray m_zone;
};

} // namespace brisvane
