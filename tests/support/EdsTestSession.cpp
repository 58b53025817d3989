/*
 * Starts a private dbus-daemon, points this process at it and opens the source registry there; the
 * other methods create, find, open and remove sources through that registry. A failed start leaves
 * the registry null, and the public methods then return false, null or an empty uid. Failures are
 * written to m_error, which later successes do not clear. GLib calls report through a GError that
 * take() turns into text and resets, so one variable can serve several calls.
 */
#include "support/EdsTestSession.h"

#include <libecal/libecal.h>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>

namespace brisvane::test {
namespace {

// Clearing also sets the caller's pointer to null, which GLib requires before the same variable is
// passed to another call. A call that failed without filling in an error gives "unknown failure".
QString take(GError *&error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("unknown failure");
    g_clear_error(&error);
    return text;
}

} // namespace

EdsTestSession::EdsTestSession()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No dconf here; the data server's settings stay in its memory.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // Services that the bus starts inherit the daemon's environment, so the setting has to be in
    // place before the daemon runs.
    m_bus.setProcessEnvironment(env);
    // Without forking, the daemon stays the direct child that the destructor can stop. It prints
    // its address on standard output, and that line is also the sign that it is ready.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: %1").arg(m_bus.errorString());
        return;
    }
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address");
        return;
    }
    // Must come before the first GLib call that opens the session bus, which looks the address up
    // here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    GError *error = nullptr;
    // The bus goes before the program ends; GLib would end the program with it.
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        m_error = QStringLiteral("no session bus: %1").arg(take(error));
        return;
    }
    g_dbus_connection_set_exit_on_close(bus, false);
    g_object_unref(bus);
    m_registry = e_source_registry_new_sync(nullptr, &error);
    if (!m_registry)
        m_error = QStringLiteral("no source registry: %1").arg(take(error));
}

EdsTestSession::~EdsTestSession()
{
    for (const QString &uid : std::as_const(m_added))
        removeSource(uid);
    // Let go of the registry while its bus still runs.
    g_clear_object(&m_registry);
    // The data server's processes leave when their bus goes. GLib's connections that close
    // with it end their program by SIGTERM; this one is ending anyway.
    if (m_bus.state() != QProcess::NotRunning) {
        std::signal(SIGTERM, SIG_IGN);
        // The daemon was started before SIGTERM was set to ignored here, so it did not inherit
        // that and still obeys terminate(). If it stays for 5 s it is killed, and the last wait
        // collects it.
        m_bus.terminate();
        if (!m_bus.waitForFinished(5000))
            m_bus.kill();
        m_bus.waitForFinished(1000);
    }
}

bool EdsTestSession::waitUntilKnown(const QString &uid)
{
    // The registry learns of a committed source from the service's signal, which a busy
    // machine can deliver well after the commit returned.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        if (ESource *source = e_source_registry_ref_source(m_registry, uid.toUtf8().constData())) {
            g_object_unref(source);
            return true;
        }
        // The signal is delivered through GLib's default main context, which nothing else runs
        // while this loop blocks, so it is run here by hand. The thread sleeps only when no event
        // was waiting.
        if (!g_main_context_iteration(nullptr, false))
            QThread::msleep(5);
    }
    return false;
}

ECalClient *EdsTestSession::connect(const QString &uid, int sourceType)
{
    ESource *source = m_registry ? e_source_registry_ref_source(m_registry, uid.toUtf8().constData()) : nullptr;
    // An unknown uid returns null at once and leaves error() as it was; only an existing source is
    // worth retrying.
    if (!source)
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    ECalClient *client = nullptr;
    // A busy factory may not know a new source yet; only the last attempt's error counts,
    // or a connection that came on the second try would fail every later test.
    QString lastError;
    // The limit is checked between attempts, so an attempt that blocks can take the call past 10
    // s. The caller owns the client returned.
    while (!client && waited.elapsed() < 10000) {
        GError *error = nullptr;
        client = reinterpret_cast<ECalClient *>(
            e_cal_client_connect_sync(source, ECalClientSourceType(sourceType), guint32(-1), nullptr, &error));
        if (!client) {
            lastError = take(error);
            QThread::msleep(50);
        }
    }
    if (!client)
        m_error = lastError;
    g_object_unref(source);
    return client;
}

QString EdsTestSession::addLocalCalendar(const QString &title) { return addLocal(title, E_SOURCE_EXTENSION_CALENDAR); }

QString EdsTestSession::addLocalTaskList(const QString &title) { return addLocal(title, E_SOURCE_EXTENSION_TASK_LIST); }

QString EdsTestSession::addLocal(const QString &title, const char *extension)
{
    return addSource(QStringLiteral("calendar"), [&](ESource *source) {
        e_source_set_parent(source, "local-stub");
        e_source_set_display_name(source, title.toUtf8().constData());
        // Asking for the extension adds it to the source, and that makes it a calendar or a task
        // list. Both extension types derive from ESourceBackend, so one cast serves both.
        auto *calendar = static_cast<ESourceBackend *>(e_source_get_extension(source, extension));
        e_source_backend_set_backend_name(calendar, "local");
    });
}

QString EdsTestSession::addMailIdentity(const QString &address, const QString &aliases, bool enabled)
{
    return addSource(QStringLiteral("identity"), [&](ESource *source) {
        e_source_set_display_name(source, address.toUtf8().constData());
        e_source_set_enabled(source, enabled);
        auto *identity = static_cast<ESourceMailIdentity *>(e_source_get_extension(source, E_SOURCE_EXTENSION_MAIL_IDENTITY));
        e_source_mail_identity_set_address(identity, address.toUtf8().constData());
        if (!aliases.isEmpty())
            e_source_mail_identity_set_aliases(identity, aliases.toUtf8().constData());
    });
}

// The source is filled in before the commit, so the registry service gets it complete. `describe`
// runs before this returns, which is why the callers' lambdas may capture by reference.
QString EdsTestSession::addSource(const QString &what, const std::function<void(ESource *)> &describe)
{
    if (!m_registry)
        return {};
    GError *error = nullptr;
    ESource *source = e_source_new(nullptr, nullptr, &error);
    if (!source) {
        m_error = take(error);
        return {};
    }
    describe(source);
    QString uid;
    if (e_source_registry_commit_source_sync(m_registry, source, nullptr, &error)) {
        uid = QString::fromUtf8(e_source_get_uid(source));
        m_added << uid;
        // A source that was committed but not announced in time still returns its uid, with
        // m_error set: it exists and stays in m_added.
        if (!waitUntilKnown(uid))
            m_error = QStringLiteral("%1 %2 made but not announced").arg(what, uid);
    } else {
        m_error = QStringLiteral("%1 not made: %2").arg(what, take(error));
    }
    g_object_unref(source);
    return uid;
}

// False with no new error means there was no registry or no such source; only a removal that
// failed sets m_error.
bool EdsTestSession::removeSource(const QString &uid)
{
    m_added.removeAll(uid);
    if (!m_registry)
        return false;
    ESource *source = e_source_registry_ref_source(m_registry, uid.toUtf8().constData());
    if (!source)
        return false;
    GError *error = nullptr;
    const bool removed = e_source_remove_sync(source, nullptr, &error);
    if (!removed)
        m_error = take(error);
    g_object_unref(source);
    return removed;
}

bool EdsTestSession::reset()
{
    if (!m_registry)
        return false;
    m_added.clear();
    // Every calendar and task list made since, here or by a store under test.
    for (const char *extension : {E_SOURCE_EXTENSION_CALENDAR, E_SOURCE_EXTENSION_TASK_LIST}) {
        GList *sources = e_source_registry_list_sources(m_registry, extension);
        // The list is a snapshot that holds its own reference to each source, so removing one
        // inside the loop does not disturb the walk.
        for (GList *at = sources; at; at = at->next) {
            auto *source = static_cast<ESource *>(at->data);
            // Sources marked as not removable stay; the system calendar and task list are emptied
            // below instead.
            if (e_source_get_removable(source))
                removeSource(QString::fromUtf8(e_source_get_uid(source)));
        }
        g_list_free_full(sources, g_object_unref);
    }
    ESource *source = e_source_registry_ref_source(m_registry, "system-calendar");
    if (!source) {
        m_error = QStringLiteral("no system calendar");
        return false;
    }
    GError *error = nullptr;
    // A test may have renamed it.
    e_source_set_display_name(source, "Personal");
    if (!e_source_write_sync(source, nullptr, &error)) {
        m_error = take(error);
        g_object_unref(source);
        return false;
    }
    g_object_unref(source);
    // The task list is touched only if emptying the calendar worked, so m_error names the first
    // failure.
    return empty("system-calendar", E_CAL_CLIENT_SOURCE_TYPE_EVENTS) && empty("system-task-list", E_CAL_CLIENT_SOURCE_TYPE_TASKS);
}

bool EdsTestSession::empty(const char *uid, int sourceType)
{
    ESource *source = e_source_registry_ref_source(m_registry, uid);
    if (!source) {
        m_error = QStringLiteral("no %1").arg(QLatin1String(uid));
        return false;
    }
    GError *error = nullptr;
    auto *client = reinterpret_cast<ECalClient *>(
        e_cal_client_connect_sync(source, ECalClientSourceType(sourceType), guint32(-1), nullptr, &error));
    g_object_unref(source);
    if (!client) {
        m_error = take(error);
        return false;
    }
    GSList *ids = nullptr;
    // "#t" is the query that is true for each component, so the list holds everything in the
    // calendar.
    bool ok = e_cal_client_get_object_list_as_comps_sync(client, "#t", &ids, nullptr, &error);
    // Stops at the first failed removal. A detached instance shares the uid of its series, so
    // removing it after the series would fail because the uid is already gone.
    for (GSList *at = ids; ok && at; at = at->next) {
        auto *component = static_cast<ECalComponent *>(at->data);
        if (e_cal_component_is_instance(component))
            continue; // goes with its series
        ok = e_cal_client_remove_object_sync(client, e_cal_component_get_uid(component), nullptr, E_CAL_OBJ_MOD_ALL,
                                             E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    }
    g_slist_free_full(ids, g_object_unref);
    g_object_unref(client);
    if (!ok)
        m_error = take(error);
    return ok;
}

} // namespace brisvane::test
