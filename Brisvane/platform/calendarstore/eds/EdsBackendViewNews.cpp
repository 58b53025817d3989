// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "platform/calendarstore/eds/EdsBackend.h"
#include "platform/calendarstore/eds/EdsIcal.h"

#include "platform/calendarstore/eds/EdsZones.h"

#include <QLoggingCategory>

// A calendar view's news, folded into the index without asking the server again.
namespace brisvane {
namespace {

Q_LOGGING_CATEGORY(lcEdsNews, "brisvane.calendarstore.eds")

void warn(GError *&error)
{
    qCWarning(lcEdsNews) << "data server:" << (error ? error->message : "unknown failure");
    g_clear_error(&error);
}

// UTC is written as Etc/UTC and read as UTC, whatever name it was saved under.
bool sameZone(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (!a || !b)
        return a == b;
    return *a == *b || edszones::ianaZone(*a) == edszones::ianaZone(*b);
}

// Whether two records agree on what a component holds of them: the rest (a structured
// location, saved offsets) is the index's alone.
bool sameContent(const EventRecord &a, const EventRecord &b)
{
    return a.calendarId == b.calendarId && a.seriesId == b.seriesId && a.recurrenceWall == b.recurrenceWall &&
        a.title == b.title && a.location == b.location && a.notes == b.notes && a.url == b.url && a.allDay == b.allDay &&
        sameZone(a.timeZone, b.timeZone) && a.startWall == b.startWall && a.endWall == b.endWall &&
        a.availability == b.availability && a.status == b.status && a.rules == b.rules && a.exceptionWalls == b.exceptionWalls &&
        a.detachedWalls == b.detachedWalls && a.alarms == b.alarms && a.organizer == b.organizer && a.attendees == b.attendees;
}

void onViewChanged(ECalClientView *, const GSList *components, gpointer data)
{
    auto *view = static_cast<EdsBackend::View *>(data);
    view->backend->viewChanged(view->calendarId, components);
}

void onViewRemoved(ECalClientView *, const GSList *ids, gpointer data)
{
    auto *view = static_cast<EdsBackend::View *>(data);
    view->backend->viewRemoved(view->calendarId, ids);
}

// The server names a removed occurrence by its RECURRENCE-ID's time, with or without the
// UTC mark it was stored with.
bool sameRecurrenceId(const QByteArray &a, const QByteArray &b)
{
    auto bare = [](const QByteArray &r) { return r.endsWith('Z') ? r.chopped(1) : r; };
    return a == b || bare(a) == bare(b);
}

} // namespace

void EdsBackend::watch(const QString &calendarId, ECalClient *client)
{
    ECalClientView *view = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_view_sync(client, "#t", &view, nullptr, &error)) {
        warn(error);
        return;
    }
    auto v = std::make_unique<View>(View{this, calendarId, client, view});
    // What is there was read already; only changes are news.
    e_cal_client_view_set_flags(view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
    g_signal_connect(view, "objects-added", G_CALLBACK(onViewChanged), v.get());
    g_signal_connect(view, "objects-modified", G_CALLBACK(onViewChanged), v.get());
    g_signal_connect(view, "objects-removed", G_CALLBACK(onViewRemoved), v.get());
    e_cal_client_view_start(view, &error);
    if (error)
        warn(error);
    m_views.push_back(std::move(v));
}

void EdsBackend::viewChanged(const QString &calendarId, const GSList *components)
{
    News &news = m_news[calendarId];
    for (const GSList *at = components; at; at = at->next) {
        auto *component = static_cast<icalcomponent *>(i_cal_object_get_native(I_CAL_OBJECT(at->data)));
        auto read = edscomponent::readComponent(component, edsical::textOf(component), calendarId, m_floatingZone);
        if (!read)
            continue;
        const QString key = keyFor(calendarId, read->uid, {});
        rekey(*read, key);
        auto &arrived = news.arrived[key];
        std::erase_if(arrived, [&](const auto &a) { return a.record.id == read->record.id; });
        arrived.push_back(std::move(*read));
    }
    scheduleNews();
}

void EdsBackend::viewRemoved(const QString &calendarId, const GSList *ids)
{
    News &news = m_news[calendarId];
    for (const GSList *at = ids; at; at = at->next) {
        auto *id = static_cast<ECalComponentId *>(at->data);
        const char *uid = e_cal_component_id_get_uid(id);
        if (!uid || !*uid)
            continue;
        const QString key = m_keys.value({calendarId, QString::fromUtf8(uid)}, QString::fromUtf8(uid));
        const QByteArray recurrenceId(e_cal_component_id_get_rid(id));
        if (recurrenceId.isEmpty()) {
            // The server names a removed occurrence by its series alone at times: what is
            // left of a series is asked for, without waiting. Only a single event is gone.
            auto single = [](const EventRecord &r) { return r.rules.isEmpty() && !r.isDetached(); };
            const RecordPtr held = eventRecord(key);
            const auto &pending = news.arrived[key];
            const bool plain =
                (!held || held->calendarId != calendarId || single(*held)) &&
                std::all_of(pending.begin(), pending.end(), [&](const auto &a) { return single(a.record); }) &&
                std::none_of(m_recurrenceIds.keyBegin(), m_recurrenceIds.keyEnd(), [&](const QString &other) {
                    return other.startsWith(key) && other.size() > key.size() && other[key.size()] == QLatin1Char('/');
                });
            if (!plain) {
                rereadSeries(calendarId, QString::fromUtf8(uid), key);
                continue;
            }
            news.arrived.erase(key);
        } else {
            std::erase_if(news.arrived[key], [&](const auto &a) { return sameRecurrenceId(a.recurrenceId, recurrenceId); });
        }
        news.gone[key] << recurrenceId;
    }
    scheduleNews();
}

namespace {

struct SeriesRequest
{
    EdsBackend *backend;
    QString calendarId, uid, key;
};

void onSeriesRead(GObject *client, GAsyncResult *result, gpointer data)
{
    std::unique_ptr<SeriesRequest> request(static_cast<SeriesRequest *>(data));
    GSList *components = nullptr;
    GError *error = nullptr;
    const bool ok = e_cal_client_get_objects_for_uid_finish(E_CAL_CLIENT(client), result, &components, &error);
    // A removed series is news too: nothing to read.
    if (ok || g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND))
        request->backend->seriesRead(request->calendarId, request->key, components);
    else if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) // else the backend is gone
        warn(error);
    g_clear_error(&error);
    g_slist_free_full(components, g_object_unref);
}

} // namespace

void EdsBackend::rereadSeries(const QString &calendarId, const QString &uid, const QString &key)
{
    ECalClient *client = m_clients.value(calendarId);
    if (!client)
        return;
    e_cal_client_get_objects_for_uid(client, uid.toUtf8().constData(), m_cancellable, onSeriesRead,
                                     new SeriesRequest{this, calendarId, uid, key});
}

void EdsBackend::seriesRead(const QString &calendarId, const QString &key, const GSList *components)
{
    // What the server holds of the series now stands in for what the index held.
    News &news = m_news[calendarId];
    auto &arrived = news.arrived[key];
    arrived.clear();
    for (const GSList *at = components; at; at = at->next) {
        auto *component = static_cast<icalcomponent *>(
            i_cal_object_get_native(I_CAL_OBJECT(e_cal_component_get_icalcomponent(static_cast<ECalComponent *>(at->data)))));
        auto read = edscomponent::readComponent(component, edsical::textOf(component), calendarId, m_floatingZone);
        if (!read)
            continue;
        rekey(*read, key);
        arrived.push_back(std::move(*read));
    }
    news.gone[key] = {QByteArray()};
    scheduleNews();
}

void EdsBackend::scheduleNews()
{
    // A view reports in bursts, some of them stale (an event made and removed before the view
    // began); a burst is taken whole.
    if (m_newsSource)
        return;
    m_newsSource = g_timeout_add(
        20,
        [](gpointer data) {
            auto *backend = static_cast<EdsBackend *>(data);
            backend->m_newsSource = 0;
            backend->takeNews();
            return G_SOURCE_REMOVE;
        },
        this);
}

void EdsBackend::takeNews()
{
    bool changed = false;
    auto news = std::exchange(m_news, {});
    for (auto it = news.begin(); it != news.end(); ++it)
        changed = takeNews(it.key(), std::move(it.value())) || changed;
    if (changed && m_externalChange)
        m_externalChange();
}

bool EdsBackend::takeNews(const QString &calendarId, News news)
{
    QSet<QString> keys;
    for (const auto &[key, _] : news.arrived)
        keys.insert(key);
    for (auto it = news.gone.cbegin(); it != news.gone.cend(); ++it)
        keys.insert(it.key());
    if (keys.isEmpty())
        return false;
    // The rest of each series is what we hold of it; the server is not asked again.
    QHash<QString, QStringList> detachedOf;
    for (auto it = m_recurrenceIds.cbegin(); it != m_recurrenceIds.cend(); ++it)
        detachedOf[it.key().chopped(it.value().size() + 1)] << it.key();
    QSet<QString> before;
    QHash<QString, RecordPtr> events;
    for (const QString &key : std::as_const(keys)) {
        std::vector<edscomponent::ReadEvent> group = std::move(news.arrived[key]);
        QStringList members = detachedOf.value(key);
        if (m_components.contains(key))
            members << key;
        const QList<QByteArray> gone = news.gone.value(key);
        const bool seriesGone = gone.contains(QByteArray());
        QSet<QString> arrivedIds;
        for (const auto &read : group)
            arrivedIds.insert(read.record.id);
        for (const QString &id : std::as_const(members)) {
            // A series of another calendar may hold the UID as its id.
            if (const RecordPtr held = eventRecord(id); !held || held->calendarId != calendarId)
                continue;
            before.insert(id);
            if (arrivedIds.contains(id))
                continue;
            const QByteArray recurrenceId = m_recurrenceIds.value(id);
            if (seriesGone || (!recurrenceId.isEmpty() && std::any_of(gone.begin(), gone.end(), [&](const QByteArray &r) {
                    return sameRecurrenceId(r, recurrenceId);
                }))) {
                m_components.remove(id);
                m_recurrenceIds.remove(id);
                continue;
            }
            auto read = edscomponent::readEvent(m_components.value(id), calendarId, m_floatingZone);
            if (!read)
                continue;
            rekey(*read, key);
            group.push_back(std::move(*read));
        }
        for (const auto &read : group)
            remember(read);
        indexSeries(group, events);
    }
    bool changed = false;
    std::lock_guard lock(m_index->mutex);
    for (const QString &id : std::as_const(before))
        if (!events.contains(id))
            changed = m_index->events.remove(id) > 0 || changed;
    for (auto it = events.begin(); it != events.end(); ++it) {
        const RecordPtr old = m_index->events.value(it.key());
        // An echo of our own write reads back as what the index holds.
        if (!old || !sameContent(*old, **it)) {
            m_index->events.insert(it.key(), it.value());
            changed = true;
        }
    }
    return changed;
}

} // namespace brisvane
