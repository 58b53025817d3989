// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "platform/calendarstore/eds/EdsBackend.h"
#include "platform/calendarstore/eds/EdsIcal.h"

#include "platform/calendarstore/eds/EdsSettingsFile.h"
#include "platform/calendarstore/eds/EdsTasks.h"

#include <QLoggingCategory>

// The reminders of the desktop's task lists, and the store's settings.
namespace brisvane {
namespace {

Q_LOGGING_CATEGORY(lcTasks, "brisvane.calendarstore.eds.tasks")

using Failure = Result<Done, CalendarStoreError>;

// Logs the failure and frees the error, leaving the caller's pointer null so that it can be handed
// to another GLib call. A null error is accepted and logged as unknown. Whatever the cause was,
// the result is storageFailure.
CalendarStoreError failed(GError *&error)
{
    qCWarning(lcTasks) << "data server:" << (error ? error->message : "unknown failure");
    g_clear_error(&error);
    return {CalendarStoreErrorCode::storageFailure};
}

// Handles all three view signals. Added and modified tasks come as components, removed ones as
// component ids, so the list's element type and the way to its UID are template parameters. Only
// UIDs are passed on, and reindexTasks learns from the server what became of each.
template <typename Id, const char *(*uidOf)(Id *)>
void onTasks(ECalClientView *, const GSList *objects, gpointer data)
{
    auto *view = static_cast<EdsBackend::View *>(data);
    // A set, so a UID that occurs twice in one signal is read from the server once.
    QSet<QString> uids;
    for (const GSList *at = objects; at; at = at->next)
        if (const char *uid = uidOf(static_cast<Id *>(at->data)); uid && *uid)
            uids.insert(QString::fromUtf8(uid));
    view->backend->reindexTasks(view->calendarId, view->client, uids);
}

const char *componentUid(ICalComponent *component) { return i_cal_component_get_uid(component); }

const char *idUid(ECalComponentId *id) { return e_cal_component_id_get_uid(id); }

} // namespace

// Connects a list, appends its tasks to `reminders` and starts watching it. A source the registry
// doesn't know leaves `list` as it was.
void EdsBackend::connectTaskList(StoreCalendar &list, std::vector<StoreReminder> &reminders, ESource *justMade)
{
    GError *error = nullptr;
    ECalClient *client = nullptr;
    if (justMade) {
        client = connectJustMade(justMade, E_CAL_CLIENT_SOURCE_TYPE_TASKS, &error);
    } else {
        ESource *source = e_source_registry_ref_source(m_registry, list.calendarIdentifier.toUtf8().constData());
        if (!source)
            return;
        // The guint32(-1) asks not to wait for the list's own, possibly remote, store to be
        // connected.
        client = reinterpret_cast<ECalClient *>(
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_TASKS, guint32(-1), nullptr, &error));
        // The registry handed over a reference, which is dropped here whether or not the
        // connection succeeded. `justMade` is the caller's and is not released.
        g_object_unref(source);
    }
    if (!client) {
        failed(error);
        list.allowsContentModifications = false; // listed, but nothing can reach it
        return;
    }
    list.allowsContentModifications = !e_client_is_readonly(E_CLIENT(client));
    // putReminder finds its client here. A list whose connection failed has no entry, so writing
    // to it gives calendarNotFound.
    m_taskClients.insert(list.calendarIdentifier, client);
    readTasks(list.calendarIdentifier, client, reminders);
    watchTasks(list.calendarIdentifier, client);
}

void EdsBackend::readTasks(const QString &calendarId, ECalClient *client, std::vector<StoreReminder> &reminders)
{
    GSList *objects = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_object_list_sync(client, "#t", &objects, nullptr, &error)) {
        failed(error);
        return;
    }
    for (GSList *at = objects; at; at = at->next) {
        // The native component belongs to its wrapper in `objects`, so it must not be used once
        // the list is freed below.
        auto *component = static_cast<icalcomponent *>(i_cal_object_get_native(I_CAL_OBJECT(at->data)));
        auto read = edstasks::readTask(component, edsical::textOf(component), calendarId);
        if (!read)
            continue;
        const QString id = read->reminder.calendarItemIdentifier;
        // A task copied into a second list: the list read first keeps it.
        if (m_tasks.contains(id)) {
            qCWarning(lcTasks) << "task" << id << "is in more than one list; only the first is shown";
            continue;
        }
        m_unknownZones.unite(QSet<QString>(read->unknownZones.begin(), read->unknownZones.end()));
        // Kept as the text that putReminder gives writeTask to build on when the reminder is next
        // saved.
        m_tasks.insert(id, read->body);
        reminders.push_back(std::move(read->reminder));
    }
    g_slist_free_full(objects, g_object_unref);
}

void EdsBackend::watchTasks(const QString &calendarId, ECalClient *client)
{
    ECalClientView *view = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_view_sync(client, "#t", &view, nullptr, &error)) {
        failed(error);
        return;
    }
    auto v = std::make_unique<View>(View{this, calendarId, client, view});
    // Without flags the view doesn't replay the tasks it already matches, which readTasks has just
    // read.
    e_cal_client_view_set_flags(view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
    // The handlers keep a bare pointer to the View. It lives on the heap, so moving its unique_ptr
    // into m_views, or growing that vector, doesn't change its address.
    g_signal_connect(view, "objects-added", G_CALLBACK((onTasks<ICalComponent, componentUid>)), v.get());
    g_signal_connect(view, "objects-modified", G_CALLBACK((onTasks<ICalComponent, componentUid>)), v.get());
    g_signal_connect(view, "objects-removed", G_CALLBACK((onTasks<ECalComponentId, idUid>)), v.get());
    e_cal_client_view_start(view, &error);
    if (error)
        failed(error);
    m_views.push_back(std::move(v));
}

// Reads each UID again and makes the index agree: a task not found is dropped, one found is added
// or replaced, and after any other failure the held reminder stays as it was.
void EdsBackend::reindexTasks(const QString &calendarId, ECalClient *client, const QSet<QString> &uids)
{
    bool changed = false;
    for (const QString &uid : uids) {
        std::optional<edstasks::ReadTask> read;
        ICalComponent *component = nullptr;
        GError *error = nullptr;
        if (e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &component, nullptr, &error)) {
            gchar *text = i_cal_component_as_ical_string(component);
            read = edstasks::readTask(QByteArray(text), calendarId);
            g_free(text);
            g_object_unref(component);
        } else if (g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND)) {
            g_clear_error(&error); // removed: nothing to read
        } else {
            failed(error);
            continue;
        }
        // Taken only after the server has answered, so readers of the index don't wait for that
        // call, and released at the end of each round, so the change handler runs without it.
        std::lock_guard lock(m_index->mutex);
        auto &reminders = m_index->reminders;
        // Both ids must match. When a task has moved from list A to list B and the index has it
        // under B, A's late news of the removal finds nothing here, and the reminder in B stays.
        auto at = std::find_if(reminders.begin(), reminders.end(), [&](const StoreReminder &r) {
            return r.calendarItemIdentifier == uid && r.calendarIdentifier == calendarId;
        });
        if (!read) {
            if (at != reminders.end()) {
                reminders.erase(at);
                m_tasks.remove(uid);
                changed = true;
            }
            continue;
        }
        const bool elsewhere = at == reminders.end() &&
            std::any_of(reminders.begin(), reminders.end(), [&](const auto &r) { return r.calendarItemIdentifier == uid; });
        if (elsewhere)
            continue; // the copy of a task another list holds already
        // m_tasks is keyed by id alone, so this must come after the check for another list's copy,
        // whose stored text would be overwritten. It is updated even if the reminder compares
        // equal, so that the next write starts from the server's latest text.
        m_tasks.insert(uid, read->body);
        // An echo of our own write reads back as what the index holds.
        if (at == reminders.end()) {
            reminders.push_back(std::move(read->reminder));
            changed = true;
        } else if (*at != read->reminder) {
            *at = std::move(read->reminder);
            changed = true;
        }
    }
    // Told once for the whole set of UIDs, and not at all if nothing differed.
    if (changed && m_externalChange)
        m_externalChange();
}

// Creates, changes or moves a task on the server and remembers its text. The index's reminders are
// not touched here.
Result<Done, CalendarStoreError> EdsBackend::putReminder(const StoreReminder &reminder)
{
    ECalClient *client = m_taskClients.value(reminder.calendarIdentifier);
    if (!client)
        return Failure::failure({CalendarStoreErrorCode::calendarNotFound});
    const QByteArray uid = reminder.calendarItemIdentifier.toUtf8();
    GError *error = nullptr;
    const std::optional<StoreReminder> existing = this->reminder(reminder.calendarItemIdentifier);
    bool isNew = !existing;
    if (existing && existing->calendarIdentifier != reminder.calendarIdentifier) {
        // Moved to another list: out of the old one, into the new one, with what it kept.
        if (ECalClient *old = m_taskClients.value(existing->calendarIdentifier)) {
            // A task the old list no longer has counts as removed; any other failure ends the move
            // before the new list is written.
            if (!e_cal_client_remove_object_sync(old, uid.constData(), nullptr, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                 nullptr, &error) &&
                !g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND))
                return Failure::failure(failed(error));
            // The not-found error may still be set, and GLib wants a null error for the next call.
            g_clear_error(&error);
        }
        // The new list has yet to receive this task, so it must be created there, not modified.
        isNew = true;
    }
    if (!ensureZones(client, edstasks::zonesOf(reminder)))
        return Failure::failure({CalendarStoreErrorCode::storageFailure});
    // For a reminder not stored before, the lookup gives an empty text.
    const QByteArray body = edstasks::writeTask(reminder, m_tasks.value(reminder.calendarItemIdentifier));
    ICalComponent *component = i_cal_component_new_from_string(body.constData());
    if (!component)
        return Failure::failure({CalendarStoreErrorCode::storageFailure});
    const bool ok = isNew
        ? e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error)
        : e_cal_client_modify_object_sync(client, component, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    g_object_unref(component);
    if (!ok)
        return Failure::failure(failed(error));
    // Only a text the server has accepted is remembered.
    m_tasks.insert(reminder.calendarItemIdentifier, body);
    return Done{};
}

void EdsBackend::loadSettings()
{
    m_settingsPath = edssettings::path();
    auto settings = edssettings::load(m_settingsPath);
    std::lock_guard lock(m_index->mutex);
    m_index->settings = std::move(settings);
}

// Writes the held settings with the batch's laid over them. The index's own copy is left unchanged
// here.
Result<Done, CalendarStoreError> EdsBackend::saveSettings(const WriteBatch &batch)
{
    if (batch.putSettings.empty())
        return Done{};
    std::map<QString, QString> settings;
    {
        // Locked only for the copy, so the file is written without holding up the index.
        std::lock_guard lock(m_index->mutex);
        settings = m_index->settings;
    }
    // The save gets the whole map, not just the batch: with a=1 and b=2 held and b=3 in the batch,
    // a=1 and b=3 are saved.
    for (const auto &[key, value] : batch.putSettings)
        settings[key] = value;
    if (!edssettings::save(m_settingsPath, settings))
        return Failure::failure({CalendarStoreErrorCode::storageFailure});
    return Done{};
}

} // namespace brisvane
