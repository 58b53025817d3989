#pragma once

#include "platform/calendarstore/eds/EdsComponent.h"
#include "platform/calendarstore/eds/EdsIndexBackend.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <functional>
#include <thread>

typedef struct _ESourceRegistry ESourceRegistry;
typedef struct _ECalClient ECalClient;
typedef struct _ESource ESource;
typedef struct _GError GError;
typedef struct _ECalClientView ECalClientView;
typedef struct _GSList GSList;
typedef struct _GCancellable GCancellable;

namespace brisvane {

// The desktop's calendars in Evolution Data Server. Each calendar's components are read once
// into an index of records that every read answers from (recurrence is expanded by us, never
// by the server); writes go to the server through its clients and then into the index. The
// server holds the calendars and, as the VTODOs of its task lists, the reminders; the store's
// settings are kept in a file of their own (EdsSettingsFile.h). The user's addresses are also
// those of the desktop's mail identities, kept current.
class EdsBackend : public EdsIndexBackend
{
public:
    // Connects to the registry and reads every enabled calendar.
    static Result<std::unique_ptr<EdsBackend>, CalendarStoreError> open(const QTimeZone &floatingZone);
    ~EdsBackend() override;

    Result<Done, CalendarStoreError> commit(const WriteBatch &batch) override;

    const std::shared_ptr<MemoryState> &sharedState() const { return m_index; }
    // Called when another program's change has reached the index.
    void setExternalChangeHandler(std::function<void()> handler) { m_externalChange = std::move(handler); }

    // TZIDs read that no zone matched; their times are read as floating.
    QStringList unknownZones() const { return m_unknownZones.values(); }

private:
    EdsBackend(ESourceRegistry *registry, std::shared_ptr<MemoryState> index, QTimeZone floatingZone);
    void readCalendars();
    void readEvents(const QString &calendarId, ECalClient *client, QHash<QString, RecordPtr> &events);
    // The components of a calendar's list (taken, freed), read in its order.
    std::vector<std::optional<edscomponent::ReadEvent>> readAll(GSList *objects, const QString &calendarId);
    // The components of one series as the server now holds them, under the series' record id
    // `key`, remembered.
    std::vector<edscomponent::ReadEvent> readSeries(const QString &calendarId, ECalClient *client, const QString &uid,
                                                    const QString &key);
    void remember(const edscomponent::ReadEvent &read);
    // Files a component read under its series' record id.
    static void rekey(edscomponent::ReadEvent &read, const QString &key);
    // The record id of a calendar's series: its UID, unless a series of another calendar has
    // that id already (another program copied an event); then one of the calendar's own.
    QString keyFor(const QString &calendarId, const QString &uid, const QHash<QString, RecordPtr> &pending);
    QString uidOf(const QString &key) const { return m_uids.value(key, key); }
    // Puts the records of one series (master and detached ones, as read) into `events`.
    void indexSeries(std::vector<edscomponent::ReadEvent> &group, QHash<QString, RecordPtr> &events);
    bool ensureZones(ECalClient *client, const QStringList &zones);
    Result<Done, CalendarStoreError> removeRecord(const EventRecord &record);
    Result<EventRecord, CalendarStoreError> putRecord(const EventRecord &record, const EventRecord *series);
    Result<Done, CalendarStoreError> putCalendar(const StoreCalendar &calendar);
    void watch(const QString &calendarId, ECalClient *client);
    // A view's news since the last burst was taken, by series record id: the components
    // that came, the RECURRENCE-IDs that went (an empty one: the whole series).
    struct News
    {
        std::map<QString, std::vector<edscomponent::ReadEvent>> arrived;
        QHash<QString, QList<QByteArray>> gone;
    };
    void scheduleNews();
    void takeNews();
    bool takeNews(const QString &calendarId, News news);
    void rereadSeries(const QString &calendarId, const QString &uid, const QString &key);

    // Task lists: see EdsBackendTasks.cpp.
    // `justMade`: the list's source when it was made a moment ago.
    void connectTaskList(StoreCalendar &list, std::vector<StoreReminder> &reminders, ESource *justMade = nullptr);
    // Connects to a calendar or task list made a moment ago, which the server may not know yet.
    static ECalClient *connectJustMade(ESource *source, int sourceType, GError **error);
    void readTasks(const QString &calendarId, ECalClient *client, std::vector<StoreReminder> &reminders);
    void watchTasks(const QString &calendarId, ECalClient *client);
    Result<Done, CalendarStoreError> putReminder(const StoreReminder &reminder);
    Result<Done, CalendarStoreError> saveSettings(const WriteBatch &batch);
    void loadSettings();

public:
    // A task list's news: its reminders are read again from the server.
    void reindexTasks(const QString &calendarId, ECalClient *client, const QSet<QString> &uids);
    // A calendar view's news, indexed from what it delivers: components another program
    // added or changed, or the ids of those it removed. The view's echo of our own write, or
    // its replay of what we hold, changes nothing.
    void viewChanged(const QString &calendarId, const GSList *components);
    void viewRemoved(const QString &calendarId, const GSList *ids);
    // The registry's news of a source: the mail identities are read again.
    void sourceChanged();
    // The server's answer to rereadSeries: every component it holds of the series.
    void seriesRead(const QString &calendarId, const QString &key, const GSList *components);

    // What a calendar's view reports to.
    struct View
    {
        EdsBackend *backend = nullptr;
        QString calendarId;
        ECalClient *client = nullptr;
        ECalClientView *view = nullptr;
    };

private:
    ESourceRegistry *m_registry = nullptr;
    std::shared_ptr<MemoryState> m_index;
    QTimeZone m_floatingZone;
    QHash<QString, ECalClient *> m_clients; // by calendar id
    QHash<QString, ECalClient *> m_taskClients; // by task list id
    QHash<QString, QByteArray> m_tasks; // the stored VTODO of each reminder id
    QString m_settingsPath;
    QHash<QString, QByteArray> m_components; // the stored VEVENT of each record id
    QHash<QString, QByteArray> m_recurrenceIds; // a detached record's RECURRENCE-ID as stored
    QHash<QString, QString> m_uids; // the UID of a series whose record id is not its UID
    QHash<std::pair<QString, QString>, QString> m_keys; // (calendar, UID) of such a series: its id
    QHash<ECalClient *, QSet<QString>> m_zonesAdded;
    QSet<QString> m_unknownZones;
    std::vector<std::unique_ptr<View>> m_views;
    QHash<QString, News> m_news; // by calendar id
    unsigned m_newsSource = 0;
    GCancellable *m_cancellable = nullptr;
    std::vector<std::thread> m_releasers; // of components read at the start
    std::function<void()> m_externalChange;
    qint64 m_revision = 0;
};

} // namespace brisvane
