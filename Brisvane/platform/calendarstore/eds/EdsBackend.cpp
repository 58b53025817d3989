// Before Qt's headers, whose keywords (signals, slots) are names in GLib's.
#include <libecal/libecal.h>

#include "platform/calendarstore/eds/EdsBackend.h"
#include "platform/calendarstore/eds/EdsIcal.h"

#include "platform/calendarstore/WallClock.h"
#include "platform/calendarstore/eds/EdsComponent.h"
#include "platform/calendarstore/eds/EdsZones.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

namespace brisvane {
namespace {

Q_LOGGING_CATEGORY(lcEds, "brisvane.calendarstore.eds")

using Failure = Result<Done, CalendarStoreError>;

// Logs the error and clears it, which leaves the caller's pointer null and ready for the next GLib
// call. A null error is accepted, for calls that fail without giving one.
CalendarStoreError failed(GError *&error, CalendarStoreErrorCode code = CalendarStoreErrorCode::storageFailure)
{
    qCWarning(lcEds) << "data server:" << (error ? error->message : "unknown failure");
    g_clear_error(&error);
    return {code};
}

// Reads just the form #rrggbb: "#ff8000" gives 1.0, 128/255 and 0.0, fully opaque. Another length,
// a colour name or null gives no colour.
std::optional<CalendarColor> colorOf(const char *written)
{
    const QByteArray hex = QByteArray(written ? written : "").trimmed();
    if (hex.size() != 7 || hex[0] != '#')
        return std::nullopt;
    bool ok = false;
    const uint rgb = hex.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return CalendarColor{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1.0};
}

// The reverse of colorOf; alpha is dropped. Each part is rounded and held to 0 to 255 so that it
// takes two digits: 0.5 gives 127.5, rounded to 128 and written as 80, and 1.2 is written as ff.
QByteArray colorText(const CalendarColor &c)
{
    auto part = [](double v) { return qBound(0, qRound(v * 255), 255); };
    return QStringLiteral("#%1%2%3")
        .arg(part(c.red), 2, 16, QLatin1Char('0'))
        .arg(part(c.green), 2, 16, QLatin1Char('0'))
        .arg(part(c.blue), 2, 16, QLatin1Char('0'))
        .toLatin1();
}

// A backend name not listed here, or none at all, counts as local.
CalendarType typeOf(const char *backend)
{
    const QByteArray name(backend ? backend : "");
    if (name == "caldav" || name == "google")
        return CalendarType::calDAV;
    if (name == "ews" || name == "exchange")
        return CalendarType::exchange;
    if (name == "webcal")
        return CalendarType::subscription;
    if (name == "contacts")
        return CalendarType::birthday;
    return CalendarType::local;
}

const char *extensionFor(EntityType type)
{
    return type == EntityType::event ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
}

} // namespace

// Blocks until the registry has answered and the calendars are read, so a backend that is returned
// already has a filled index. Without a registry there is nothing to work with, hence cannotOpen.
// A single calendar that fails to open does not fail the whole call.
Result<std::unique_ptr<EdsBackend>, CalendarStoreError> EdsBackend::open(const QTimeZone &floatingZone)
{
    using R = Result<std::unique_ptr<EdsBackend>, CalendarStoreError>;
    GError *error = nullptr;
    ESourceRegistry *registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry)
        return R::failure(failed(error, CalendarStoreErrorCode::cannotOpen));
    std::unique_ptr<EdsBackend> backend(new EdsBackend(registry, std::make_shared<MemoryState>(), floatingZone));
    backend->loadSettings();
    backend->readCalendars();
    return R(std::move(backend));
}

// Takes over the caller's reference to the registry, which the destructor releases. The base class
// is initialised first and copies `index` before m_index moves from it, so both share one
// MemoryState.
EdsBackend::EdsBackend(ESourceRegistry *registry, std::shared_ptr<MemoryState> index, QTimeZone floatingZone)
    : EdsIndexBackend(index, std::make_shared<edsidentities::Addresses>())
    , m_registry(registry)
    , m_index(std::move(index))
    , m_floatingZone(std::move(floatingZone))
{
    m_cancellable = g_cancellable_new();
    desktopAddresses()->list = edsidentities::read(m_registry);
    // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
    // handler gets `this` as a raw pointer, so the destructor must disconnect it.
    auto changed = +[](ESourceRegistry *, ESource *source, gpointer data) {
        if (e_source_has_extension(source, E_SOURCE_EXTENSION_MAIL_IDENTITY))
            static_cast<EdsBackend *>(data)->sourceChanged();
    };
    for (const char *signal : {"source-added", "source-changed", "source-removed", "source-enabled", "source-disabled"})
        g_signal_connect(m_registry, signal, G_CALLBACK(changed), this);
}

// Runs for changes to sources with a mail identity. The registry also signals changes that leave
// the addresses as they were, so the new list is compared with the old one and an equal one ends
// here without a notification.
void EdsBackend::sourceChanged()
{
    QStringList addresses = edsidentities::read(m_registry);
    {
        // The lock covers just the comparison and the swap. It is released before m_externalChange
        // runs, so the callback may read the addresses itself.
        std::lock_guard lock(desktopAddresses()->mutex);
        if (desktopAddresses()->list == addresses)
            return;
        desktopAddresses()->list = std::move(addresses);
    }
    // Who the user is among an event's people has changed.
    if (m_externalChange)
        m_externalChange();
}

// Takes things down in order: threads first, then pending calls and callbacks, then the views and
// clients they use, and the registry last.
EdsBackend::~EdsBackend()
{
    // Destroying a std::thread that was not joined ends the program.
    for (auto &releaser : m_releasers)
        releaser.join();
    g_cancellable_cancel(m_cancellable);
    g_clear_object(&m_cancellable);
    // A source still waiting in the main loop must not run once this object is gone.
    if (m_newsSource)
        g_source_remove(m_newsSource);
    for (const auto &v : m_views) {
        // Handlers go before the view is stopped and released. Their data is the watch entry, and
        // someone else's reference could keep the view alive longer than that entry.
        g_signal_handlers_disconnect_by_data(v->view, v.get());
        e_cal_client_view_stop(v->view, nullptr);
        g_object_unref(v->view);
    }
    for (ECalClient *client : std::as_const(m_clients))
        g_object_unref(client);
    for (ECalClient *client : std::as_const(m_taskClients))
        g_object_unref(client);
    // The registry may outlive our reference, and its signals would then reach a deleted backend.
    g_signal_handlers_disconnect_by_data(m_registry, this);
    g_clear_object(&m_registry);
}

// Reads the enabled calendars and task lists into local containers and puts them into the index in
// one step at the end. The mutex is not held during the reads: they wait for the server, and
// keyFor takes the same mutex along the way.
void EdsBackend::readCalendars()
{
    std::vector<StoreCalendar> calendars;
    QHash<QString, RecordPtr> events;
    std::vector<StoreReminder> reminders;
    for (EntityType type : {EntityType::event, EntityType::reminder}) {
        // In a fixed order, so that an event copied into two calendars keeps its id in the
        // same one each time: the desktop's own calendar first.
        GList *sources =
            g_list_sort(e_source_registry_list_enabled(m_registry, extensionFor(type)), [](gconstpointer a, gconstpointer b) {
                const QByteArray x(e_source_get_uid(E_SOURCE(const_cast<gpointer>(a))));
                const QByteArray y(e_source_get_uid(E_SOURCE(const_cast<gpointer>(b))));
                const bool xSystem = x.startsWith("system-"), ySystem = y.startsWith("system-");
                // Uids starting with "system-" come first and the rest go by their bytes, so
                // "system-calendar" precedes "abc". The order counts because keyFor gives the
                // plain uid to the first calendar that holds an event.
                return xSystem != ySystem ? (xSystem ? -1 : 1) : qstrcmp(x, y);
            });
        for (GList *at = sources; at; at = at->next) {
            auto *source = static_cast<ESource *>(at->data);
            auto *extension = static_cast<ESourceSelectable *>(e_source_get_extension(source, extensionFor(type)));
            StoreCalendar c;
            c.calendarIdentifier = QString::fromUtf8(e_source_get_uid(source));
            c.entityType = type;
            c.title = QString::fromUtf8(e_source_get_display_name(source));
            c.color = colorOf(e_source_selectable_get_color(extension));
            c.type = typeOf(e_source_backend_get_backend_name(E_SOURCE_BACKEND(extension)));
            // Two different rights: isImmutable is about the source's own settings, such as its
            // name, while allowsContentModifications below asks the client whether events can be
            // written.
            c.isImmutable = !e_source_get_writable(source);
            if (type == EntityType::reminder)
                c.supportedEventAvailabilities = availabilityMask::none;
            const char *parentUid = e_source_get_parent(source);
            // Calendars under local-stub belong to no account, so they get no source title.
            // putCalendar files new calendars there.
            if (parentUid && qstrcmp(parentUid, "local-stub") != 0) {
                if (ESource *parent = e_source_registry_ref_source(m_registry, parentUid)) {
                    c.sourceTitle = QString::fromUtf8(e_source_get_display_name(parent));
                    g_object_unref(parent);
                }
            }
            if (type == EntityType::event) {
                GError *error = nullptr;
                auto *client = reinterpret_cast<ECalClient *>(
                    e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, guint32(-1), nullptr, &error));
                // A calendar that cannot be opened is logged and left out of the list, and the
                // loop goes on with the next.
                if (!client) {
                    failed(error);
                    continue;
                }
                c.allowsContentModifications = !e_client_is_readonly(E_CLIENT(client));
                // m_clients keeps the reference, which the destructor releases. Writes find their
                // client here by calendar identifier.
                m_clients.insert(c.calendarIdentifier, client);
                readEvents(c.calendarIdentifier, client, events);
                watch(c.calendarIdentifier, client);
            } else {
                connectTaskList(c, reminders);
            }
            calendars.push_back(std::move(c));
        }
        // Frees the list and the reference it holds on each source.
        g_list_free_full(sources, g_object_unref);
    }
    // The desktop's own calendar first, then by title.
    std::stable_sort(calendars.begin(), calendars.end(), [](const StoreCalendar &a, const StoreCalendar &b) {
        const bool aSystem = a.calendarIdentifier.startsWith(QLatin1StringView("system-"));
        const bool bSystem = b.calendarIdentifier.startsWith(QLatin1StringView("system-"));
        if (aSystem != bSystem)
            return aSystem;
        return QString::localeAwareCompare(a.title, b.title) < 0;
    });
    // All three are replaced under one lock, so a reader that takes it sees either the old state
    // or the new one.
    std::lock_guard lock(m_index->mutex);
    m_index->calendars = std::move(calendars);
    m_index->events = std::move(events);
    m_index->reminders = std::move(reminders);
}

// Reads all events of a calendar into `events`, which is not yet in the index. A failure is logged
// and adds nothing. The query #t matches every object.
void EdsBackend::readEvents(const QString &calendarId, ECalClient *client, QHash<QString, RecordPtr> &events)
{
    GSList *objects = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_object_list_sync(client, "#t", &objects, nullptr, &error)) {
        failed(error);
        return;
    }
    std::vector<std::optional<edscomponent::ReadEvent>> reads = readAll(objects, calendarId);
    // A series and its detached occurrences arrive as separate objects with the same uid and in no
    // promised order, while indexSeries needs them together.
    QHash<QString, std::vector<edscomponent::ReadEvent>> series;
    for (auto &read : reads)
        if (read)
            series[read->uid].push_back(std::move(*read));
    for (auto it = series.begin(); it != series.end(); ++it) {
        // The key must be settled first: rekey puts it into the ids, and remember files the stored
        // bodies under those ids.
        const QString key = keyFor(calendarId, it.key(), events);
        for (auto &read : *it) {
            rekey(read, key);
            remember(read);
        }
        indexSeries(*it, events);
    }
}

// Takes over the list and its objects. The result has one entry for each object, in the same
// order; an entry is empty where the component could not be read as an event.
std::vector<std::optional<edscomponent::ReadEvent>> EdsBackend::readAll(GSList *objects, const QString &calendarId)
{
    std::vector<ICalComponent *> components;
    for (GSList *at = objects; at; at = at->next)
        components.push_back(static_cast<ICalComponent *>(at->data));
    g_slist_free(objects);
    std::vector<std::optional<edscomponent::ReadEvent>> reads(components.size());
    // Each component alone, so a large calendar is read on a few threads; their clocks are
    // their own.
    auto readSlice = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            // libecal parsed the server's text already; read its components, not the text again.
            auto *component = static_cast<icalcomponent *>(i_cal_object_get_native(I_CAL_OBJECT(components[i])));
            reads[i] = edscomponent::readComponent(component, edsical::textOf(component), calendarId, m_floatingZone);
        }
    };
    // Below 1000 components one thread does it all. hardware_concurrency may answer 0, which the
    // clamp raises to 1.
    const bool large = components.size() >= 1000;
    const std::size_t threads = large ? std::clamp(std::thread::hardware_concurrency(), 1u, 4u) : 1;
    // Rounded up so that no component is left over: 1001 on 4 threads gives slices of 251, and the
    // last one runs from 753 to 1001. The min calls below keep the bounds inside the vector.
    const std::size_t slice = (components.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    // The workers start at slice 1, as the calling thread reads slice 0 itself. Each writes to its
    // own elements of `reads`, which has its full size already, so no lock is needed.
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(readSlice, std::min(t * slice, components.size()), std::min((t + 1) * slice, components.size()));
    readSlice(0, std::min(slice, components.size()));
    // All slices must be done before the components are moved into `release` below and let go.
    for (auto &worker : workers)
        worker.join();
    // Letting go of a large calendar's components takes a while, and goes one at a time.
    auto release = [components = std::move(components)] {
        for (ICalComponent *c : components)
            g_object_unref(c);
    };
    // A large calendar is released in the background so that the caller need not wait; the
    // destructor joins the thread.
    if (large)
        m_releasers.emplace_back(std::move(release));
    else
        release();
    return reads;
}

// Puts the index key in place of the server's uid. The two differ just where keyFor had to tell
// two calendars apart. A detached occurrence gets the key as its series and a new id derived from
// it, so that it still points to its master.
void EdsBackend::rekey(edscomponent::ReadEvent &read, const QString &key)
{
    EventRecord &r = read.record;
    if (key == read.uid)
        return;
    if (r.isDetached()) {
        r.seriesId = key;
        r.id = edscomponent::detachedId(key, read.recurrenceId);
    } else {
        r.id = key;
    }
}

// The index holds the events of all calendars in one table, but a uid can occur in several of
// them. The first calendar to hold "abc" uses it as the key; for another calendar "work" the key
// becomes "work:abc". `pending` is looked at first, because events being read are not in the index
// yet.
QString EdsBackend::keyFor(const QString &calendarId, const QString &uid, const QHash<QString, RecordPtr> &pending)
{
    // A key once given is used again, even if the event that caused the clash has gone since.
    if (const QString key = m_keys.value({calendarId, uid}); !key.isEmpty())
        return key;
    RecordPtr holder = pending.value(uid);
    if (!holder) {
        std::lock_guard lock(m_index->mutex);
        holder = m_index->events.value(uid);
    }
    if (!holder || holder->calendarId == calendarId)
        return uid;
    const QString key = calendarId + QLatin1Char(':') + uid;
    // Kept in both directions: m_keys leads from calendar and uid to the key, m_uids from the key
    // back to the uid the server knows.
    m_keys.insert({calendarId, uid}, key);
    m_uids.insert(key, uid);
    return key;
}

// Fetches the master and the detached occurrences of one uid, with ids based on `key`, and
// remembers their bodies. An empty result stands for a series that is gone as well as for a failed
// call, which is logged.
std::vector<edscomponent::ReadEvent> EdsBackend::readSeries(const QString &calendarId, ECalClient *client, const QString &uid,
                                                            const QString &key)
{
    std::vector<edscomponent::ReadEvent> out;
    GSList *components = nullptr;
    GError *error = nullptr;
    if (!e_cal_client_get_objects_for_uid_sync(client, uid.toUtf8().constData(), &components, nullptr, &error)) {
        // A removed series is news too: nothing to read.
        if (g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND))
            g_clear_error(&error);
        else
            failed(error);
        return out;
    }
    for (GSList *at = components; at; at = at->next) {
        // The text is ours to free, and QByteArray makes its own copy of it.
        gchar *text = e_cal_component_get_as_string(static_cast<ECalComponent *>(at->data));
        auto read = edscomponent::readEvent(QByteArray(text), calendarId, m_floatingZone);
        g_free(text);
        if (!read)
            continue;
        rekey(*read, key);
        remember(*read);
        out.push_back(std::move(*read));
    }
    g_slist_free_full(components, g_object_unref);
    return out;
}

// Keeps what a later write needs: the component's text, which writeEvent starts from, and the
// exact RECURRENCE-ID, which removeRecord and putRecord pass on as the server spelled it. Must
// come after rekey, as both are filed under the record's id.
void EdsBackend::remember(const edscomponent::ReadEvent &read)
{
    for (const QString &tzid : read.unknownZones) {
        // A calendar may use the same unknown zone in many events, so it is logged just once.
        if (!m_unknownZones.contains(tzid))
            qCWarning(lcEds) << "no zone matches TZID" << tzid << "of" << read.uid << "- read as floating";
        m_unknownZones.insert(tzid);
    }
    m_components.insert(read.record.id, read.body);
    if (read.record.isDetached())
        m_recurrenceIds.insert(read.record.id, read.recurrenceId);
}

// Links the records of one uid, gives each a revision and moves them into `events`. The group must
// hold the whole series: the master's list of detached times is gathered from it. The records in
// `group` are spent afterwards.
void EdsBackend::indexSeries(std::vector<edscomponent::ReadEvent> &group, QHash<QString, RecordPtr> &events)
{
    auto master = std::find_if(group.begin(), group.end(), [](const auto &read) { return !read.record.isDetached(); });
    std::vector<const EventRecord *> detached;
    for (auto &read : group) {
        EventRecord &r = read.record;
        if (!r.isDetached())
            continue;
        if (master == group.end()) {
            r.seriesId.clear(); // an occurrence whose series is gone stands alone
        } else {
            // The time is worked out on the master's clock, so that it can be compared with the
            // times the master's rules give.
            r.recurrenceWall = edscomponent::recurrenceWallOn(read, master->record, m_floatingZone);
            detached.push_back(&r);
            master->record.detachedWalls.push_back(r.recurrenceWall);
        }
    }
    for (auto &read : group) {
        EventRecord &r = read.record;
        // Each record gets a higher number than those before it, so a record that is read again
        // differs from its earlier self.
        r.revision = ++m_revision;
        if (master != group.end() && &read == &*master) {
            std::sort(r.detachedWalls.begin(), r.detachedWalls.end());
            r.ruleEnds = RecurrenceExpansion::ruleEnds(r.rules, r.startWall, wallclock::zone(r.timeZone, m_floatingZone));
            // The master's range takes in its detached occurrences, which may lie outside the
            // times its rules give.
            records::computeRange(r, detached, m_floatingZone);
        } else {
            records::computeRange(r, {}, m_floatingZone);
        }
    }
    // A loop of its own, since `detached` points into these records and computeRange must be
    // through before the first one is moved.
    for (auto &read : group) {
        const QString id = read.record.id; // the record moves into its sealed form
        events.insert(id, records::seal(std::move(read.record)));
    }
}

// Sends the server the definitions of the named zones before an event that uses them is written.
// Zones sent are noted for each client, as each calendar has its own set. False means a zone was
// refused, and putRecord then writes nothing.
bool EdsBackend::ensureZones(ECalClient *client, const QStringList &zones)
{
    QSet<QString> &added = m_zonesAdded[client];
    for (const QString &name : zones) {
        if (added.contains(name))
            continue;
        ICalTimezone *builtin = i_cal_timezone_get_builtin_timezone(name.toUtf8().constData());
        if (!builtin)
            continue; // the server reads a zone it has no VTIMEZONE of by its name
        // The builtin's TZID is libical's long form; ours is the IANA name the events carry.
        ICalComponent *component = i_cal_timezone_get_component(builtin);
        // The builtin belongs to libical and is shared, so the TZID is changed on a copy.
        ICalComponent *copy = i_cal_component_clone(component);
        g_object_unref(component);
        if (ICalProperty *tzid = i_cal_component_get_first_property(copy, I_CAL_TZID_PROPERTY)) {
            i_cal_property_set_tzid(tzid, name.toUtf8().constData());
            g_object_unref(tzid);
        }
        ICalTimezone *zone = i_cal_timezone_new();
        i_cal_timezone_set_component(zone, copy);
        g_object_unref(copy);
        GError *error = nullptr;
        const bool ok = e_cal_client_add_timezone_sync(client, zone, nullptr, &error);
        g_object_unref(zone);
        if (!ok) {
            failed(error);
            return false;
        }
        // Noted after the server took it, so a zone that failed is tried again at the next write.
        added.insert(name);
    }
    return true;
}

// Removes a record from the server and forgets its stored text. The index is left as it is: that
// is up to MemoryBackend::commit, or to the new record when putRecord moves an event between
// calendars.
Result<Done, CalendarStoreError> EdsBackend::removeRecord(const EventRecord &record)
{
    ECalClient *client = m_clients.value(record.calendarId);
    if (!client)
        return Failure::failure({CalendarStoreErrorCode::calendarNotFound});
    GError *error = nullptr;
    bool ok;
    // The server finds a detached occurrence by the uid of its series and its RECURRENCE-ID. The
    // uid is looked up because the key may carry a calendar prefix.
    if (record.isDetached()) {
        // Only the detached occurrence: the series' own exceptions are the caller's to write.
        ok = e_cal_client_remove_object_sync(client, uidOf(record.seriesId).toUtf8().constData(),
                                             m_recurrenceIds.value(record.id).constData(), E_CAL_OBJ_MOD_ONLY_THIS,
                                             E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    } else {
        ok = e_cal_client_remove_object_sync(client, uidOf(record.id).toUtf8().constData(), nullptr, E_CAL_OBJ_MOD_ALL,
                                             E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    }
    // Removing a series took its detached occurrences along.
    if (!ok && !g_error_matches(error, E_CAL_CLIENT_ERROR, E_CAL_CLIENT_ERROR_OBJECT_NOT_FOUND))
        return Failure::failure(failed(error));
    // Still set when the object was not found, which counts as success here.
    g_clear_error(&error);
    m_components.remove(record.id);
    m_recurrenceIds.remove(record.id);
    return Done{};
}

// Writes one record to the server and returns it as the index should hold it. `series` is the
// master of a detached record and is required for one. The id returned can differ from the id
// given, because a detached id is built from the RECURRENCE-ID.
Result<EventRecord, CalendarStoreError> EdsBackend::putRecord(const EventRecord &given, const EventRecord *series)
{
    using R = Result<EventRecord, CalendarStoreError>;
    ECalClient *client = m_clients.value(given.calendarId);
    if (!client)
        return R::failure({CalendarStoreErrorCode::calendarNotFound});
    EventRecord record = given;
    QByteArray recurrenceId;
    if (record.isDetached()) {
        if (!series)
            return R::failure({CalendarStoreErrorCode::eventNotFound});
        // The RECURRENCE-ID known from the server is used again, so that the write replaces that
        // occurrence. A newly detached one has none, and it is worked out from the series and the
        // occurrence's time.
        recurrenceId = m_recurrenceIds.value(record.id);
        if (recurrenceId.isEmpty())
            recurrenceId = edscomponent::recurrenceIdOf(*series, record.recurrenceWall);
        record.id = edscomponent::detachedId(record.seriesId, recurrenceId);
    }
    RecordPtr existing = eventRecord(record.id);
    // The server has no move between calendars: the event is removed from the old one and then
    // created in the new one. The old calendar's key is dropped, and resetting `existing` leads to
    // the create call below.
    if (existing && existing->calendarId != record.calendarId) {
        if (auto removed = removeRecord(*existing); !removed.ok())
            return R::failure(removed.error());
        m_keys.remove({existing->calendarId, uidOf(existing->isDetached() ? existing->seriesId : existing->id)});
        existing.reset();
    }
    // Text left under this id from an earlier event must not become the base of a new one.
    if (!existing)
        m_components.remove(record.id);
    QStringList zones = edscomponent::zonesOf(record);
    // The RECURRENCE-ID is bound to the clock of the series, so the server needs the zones of the
    // series too.
    if (series)
        zones << edscomponent::zonesOf(*series);
    if (!ensureZones(client, zones))
        return R::failure({CalendarStoreErrorCode::storageFailure});

    const QString key = record.isDetached() ? record.seriesId : record.id;
    const QString uid = uidOf(key);
    // Where the key carries a prefix, the calendar now holding the event is tied to it, so that
    // keyFor leads the server's report back to this record and makes no second one.
    if (uid != key)
        m_keys.insert({record.calendarId, uid}, key); // it may have moved calendar
    const QByteArray body = edscomponent::writeEvent(record, uid, m_components.value(record.id), series, m_floatingZone);
    ICalComponent *component = i_cal_component_new_from_string(body.constData());
    if (!component)
        return R::failure({CalendarStoreErrorCode::storageFailure});
    GError *error = nullptr;
    bool ok;
    // Creating is for a master the index does not hold; everything else changes an object whose
    // uid the server has.
    if (!existing && !record.isDetached()) {
        ok = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr, &error);
    } else {
        // A detached occurrence is the series' RECURRENCE-ID override, new or not.
        ok = e_cal_client_modify_object_sync(client, component, E_CAL_OBJ_MOD_THIS, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    }
    g_object_unref(component);
    if (!ok)
        return R::failure(failed(error));
    // What we wrote is the base of the next edit until the view's echo brings the server's
    // own form (UTC as Etc/UTC, its alarm uids). Reading it back here would wait for the
    // server's save of the whole calendar. A detached occurrence, though, is found again by
    // its RECURRENCE-ID exactly as stored.
    m_components.insert(record.id, body);
    if (record.isDetached()) {
        const QString guessed = record.id;
        // The server may spell the RECURRENCE-ID in another way, and the id with it. So the series
        // is read again, and the occurrence at the same time on the series' clock gives the final
        // id. readSeries has filed its text under that id, so the entry under the guessed one
        // goes.
        for (const auto &read : readSeries(record.calendarId, client, uid, key)) {
            if (read.record.isDetached() &&
                edscomponent::recurrenceWallOn(read, *series, m_floatingZone) == record.recurrenceWall)
                record.id = read.record.id;
        }
        if (record.id != guessed)
            m_components.remove(guessed);
    }
    return R(std::move(record));
}

// Returns a client the caller owns, or null with `error` set. It blocks the calling thread while
// it retries.
ECalClient *EdsBackend::connectJustMade(ESource *source, int sourceType, GError **error)
{
    // The calendar factory learns of a new source from the registry in its own time, and
    // until then answers that there is no such source: ask again for a few seconds.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        auto *client = reinterpret_cast<ECalClient *>(
            e_cal_client_connect_sync(source, ECalClientSourceType(sourceType), guint32(-1), nullptr, error));
        // Tested after an attempt, so there is at least one, and the last error is kept for the
        // caller.
        if (client || waited.elapsed() > 5000)
            return client;
        // GLib wants the error to be null before the next call can set it.
        g_clear_error(error);
        QThread::msleep(50);
    }
}

// Creates or updates a calendar or task list. The identifier serves as the source's uid, so it
// stays the same the next time readCalendars runs. A new one is also connected here, so that
// events in the same batch can already be written to it.
Result<Done, CalendarStoreError> EdsBackend::putCalendar(const StoreCalendar &calendar)
{
    const QByteArray uid = calendar.calendarIdentifier.toUtf8();
    const char *extensionName = extensionFor(calendar.entityType);
    GError *error = nullptr;
    ESource *source = e_source_registry_ref_source(m_registry, uid.constData());
    const bool isNew = !source;
    if (isNew) {
        source = e_source_new_with_uid(uid.constData(), nullptr, &error);
        if (!source)
            return Failure::failure(failed(error));
        e_source_set_parent(source, "local-stub");
    }
    // Asking for an extension adds it when the source has none, and that is what makes a new
    // source a calendar or a task list.
    auto *extension = static_cast<ESourceSelectable *>(e_source_get_extension(source, extensionName));
    if (isNew)
        e_source_backend_set_backend_name(E_SOURCE_BACKEND(extension), "local");
    e_source_set_display_name(source, calendar.title.toUtf8().constData());
    // Without a colour, the one the source has is kept.
    if (calendar.color)
        e_source_selectable_set_color(extension, colorText(*calendar.color).constData());
    // A new source has to be made known to the registry; one that is there already is written back
    // in place.
    const bool ok = isNew ? e_source_registry_commit_source_sync(m_registry, source, nullptr, &error)
                          : e_source_write_sync(source, nullptr, &error);
    if (ok && isNew && calendar.entityType == EntityType::event) {
        auto *client = connectJustMade(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, &error);
        if (!client) {
            g_object_unref(source);
            return Failure::failure(failed(error));
        }
        m_clients.insert(calendar.calendarIdentifier, client);
        watch(calendar.calendarIdentifier, client);
    }
    if (ok && isNew && calendar.entityType == EntityType::reminder) {
        StoreCalendar list = calendar;
        std::vector<StoreReminder> none;
        // connectTaskList reports no result, so success is judged by whether the list has a client
        // afterwards.
        connectTaskList(list, none, source);
        if (!m_taskClients.contains(calendar.calendarIdentifier)) {
            g_object_unref(source);
            return Failure::failure({CalendarStoreErrorCode::storageFailure});
        }
    }
    g_object_unref(source);
    if (!ok)
        return Failure::failure(failed(error));
    return Done{};
}

// Sends the batch to the server first and to the index after that, so the index takes up just what
// the server accepted. Calendars come first, because reminders and events need their clients. The
// first step that fails ends the commit, and MemoryBackend::commit is then not reached.
Result<Done, CalendarStoreError> EdsBackend::commit(const WriteBatch &batch)
{
    {
        // Checked before the first call, so that a failure set here leaves the server untouched.
        std::lock_guard lock(m_index->mutex);
        if (m_index->commitFailure)
            return Failure::failure(*m_index->commitFailure);
    }
    for (const auto &calendar : batch.putCalendars)
        if (auto put = putCalendar(calendar); !put.ok())
            return put;
    for (const auto &reminder : batch.putReminders)
        if (auto put = putReminder(reminder); !put.ok())
            return put;

    // Detached occurrences go before their series, which would take them along.
    std::vector<RecordPtr> removals;
    // An id the index does not know has nothing to remove on the server and is passed over.
    for (const QString &id : batch.deleteEvents)
        if (RecordPtr r = eventRecord(id))
            removals.push_back(r);
    std::stable_partition(removals.begin(), removals.end(), [](const RecordPtr &r) { return r->isDetached(); });
    for (const RecordPtr &r : removals)
        if (auto removed = removeRecord(*r); !removed.ok())
            return removed;

    // The index gets the same batch, but with the events as putRecord returned them: their ids may
    // have changed and their revisions are new.
    WriteBatch applied = batch;
    applied.putEvents.clear();
    std::vector<const EventRecord *> puts;
    for (const auto &r : batch.putEvents)
        puts.push_back(&r);
    // A series before its detached occurrences: the server needs the series to override.
    std::stable_partition(puts.begin(), puts.end(), [](const EventRecord *r) { return !r->isDetached(); });
    for (const EventRecord *r : puts) {
        const EventRecord *series = nullptr;
        RecordPtr stored;
        if (r->isDetached()) {
            // A master in the same batch is newer than the indexed one, so it is preferred.
            // `stored` keeps the indexed record alive while `series` points to it.
            for (const auto &p : batch.putEvents)
                if (p.id == r->seriesId)
                    series = &p;
            if (!series && (stored = eventRecord(r->seriesId)))
                series = stored.get();
        }
        auto put = putRecord(*r, series);
        if (!put.ok())
            return Failure::failure(put.error());
        EventRecord record = std::move(put).value();
        record.revision = ++m_revision;
        // The event now goes by the server's id. Deleting the given id keeps the index from
        // holding the occurrence twice.
        if (record.id != r->id)
            applied.deleteEvents << r->id;
        applied.putEvents.push_back(std::move(record));
    }
    if (auto saved = saveSettings(batch); !saved.ok())
        return saved;
    return MemoryBackend::commit(applied);
}

} // namespace brisvane
