/*
 * Opens the SQLite file, adds the default calendars and hands out a store that owns the one
 * connection used for its reads and writes. Each reader opens a read-only connection of its own,
 * so the store and its readers share only the tally of unreadable events. While `changed` has a
 * listener, a timer compares the connection's data version with the last one seen and schedules a
 * change when they differ.
 */
#include "platform/calendarstore/SqliteCalendarStore.h"

#include "platform/calendarstore/BackendConnection.h"
#include "platform/calendarstore/SqliteSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStandardPaths>
#include <atomic>

namespace brisvane {
namespace {

// Qt keeps connections in a process-wide table and replaces one whose name is added again, so each
// connection needs a fresh name. The counter is atomic because readers take names on their own
// threads.
QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("brisvane.calendarstore.%1").arg(++counter);
}

// A reader that could not open its file reads as an empty store without access.
class ClosedBackend : public StoreBackend
{
public:
    std::optional<QString> setting(const QString &) const override { return std::nullopt; }
    std::vector<StoreCalendar> calendars() const override { return {}; }
    RecordPtr eventRecord(const QString &) const override { return nullptr; }
    std::vector<RecordPtr> detachedOccurrences(const QString &) const override { return {}; }
    std::vector<RecordPtr> recordsInRange(double, double, const std::optional<QSet<QString>> &) const override { return {}; }
    std::vector<StoreReminder> openDatedReminders(const std::optional<QSet<QString>> &) const override { return {}; }
    std::optional<StoreReminder> reminder(const QString &) const override { return std::nullopt; }
    Result<Done, CalendarStoreError> commit(const WriteBatch &) override
    {
        // Unlike the reads, which come back empty, a write has to fail: reporting success would
        // lose the batch unnoticed.
        return Result<Done, CalendarStoreError>::failure({CalendarStoreErrorCode::cannotOpen});
    }
};

} // namespace

QString SqliteCalendarStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/calendar.sqlite");
}

Result<std::unique_ptr<SqliteCalendarStore>, CalendarStoreError> SqliteCalendarStore::open(const QString &path)
{
    using R = Result<std::unique_ptr<SqliteCalendarStore>, CalendarStoreError>;
    // SQLite creates a missing file but not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString name = newConnectionName();
    const bool readOnly = sqliteschema::isReadOnly(path);
    auto db = sqliteschema::open(path, name, readOnly);
    if (!db.ok())
        return R::failure(db.error());
    auto unreadable = std::make_shared<UnreadableRecords>();
    // From here the store owns the connection through its backend, so the failure return below
    // also checkpoints and closes it.
    std::unique_ptr<SqliteCalendarStore> store(
        new SqliteCalendarStore(path, readOnly, unreadable, std::make_unique<SqliteBackend>(name, unreadable)));
    const auto defaults = store->addDefaultCalendars();
    if (!defaults.ok())
        return R::failure(defaults.error());
    return R(std::move(store));
}

SqliteCalendarStore::SqliteCalendarStore(QString path, bool readOnly, std::shared_ptr<UnreadableRecords> unreadable,
                                         std::unique_ptr<SqliteBackend> backend)
    : m_path(std::move(path))
    , m_readOnly(readOnly)
    , m_unreadable(std::move(unreadable))
    , m_backend(std::move(backend))
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &SqliteCalendarStore::poll);
    // Unreadable events are met while reading, on the readers' threads too; the line changes on ours.
    m_unreadable->setOnChange(
        [this] { QMetaObject::invokeMethod(this, &CalendarStore::errorTextChanged, Qt::QueuedConnection); });
}

SqliteCalendarStore::~SqliteCalendarStore()
{
    // The callback captures `this`, while readers hold the same tally and may outlive the store.
    m_unreadable->setOnChange(nullptr);
    // A clean close leaves no journal behind for anything to pick up.
    QSqlDatabase db = m_backend->database();
    // The backend is still open here, since members are destroyed after this body; the local
    // handle is gone before the backend gives up its connection.
    sqliteschema::checkpoint(db);
}

QString SqliteCalendarStore::errorText() const
{
    QStringList lines;
    if (m_readOnly)
        lines << calendarStoreErrorMessage(CalendarStoreErrorCode::storeReadOnly);
    if (const int unreadable = m_unreadable->count(); unreadable > 0)
        lines << unreadableEventsMessage(unreadable);
    return lines.join(QLatin1Char(' '));
}

std::unique_ptr<CalendarStoreReader> SqliteCalendarStore::openReader()
{
    const QString path = m_path;
    const QTimeZone zone = floatingZone();
    const std::shared_ptr<UnreadableRecords> unreadable = m_unreadable;
    // Captures copies and not the store, as this may run on another thread. The connection is
    // opened inside because Qt ties one to the thread that created it.
    return std::make_unique<CalendarStoreReader>([path, zone, unreadable]() -> std::unique_ptr<CalendarStoreConnection> {
        const QString name = newConnectionName();
        std::unique_ptr<StoreBackend> backend;
        if (sqliteschema::openReader(path, name).ok())
            backend = std::make_unique<SqliteBackend>(name, unreadable);
        else
            backend = std::make_unique<ClosedBackend>();
        return std::make_unique<BackendConnection>(std::move(backend), zone);
    });
}

void SqliteCalendarStore::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this on the connecting thread, so the check is queued to the store's thread, where
    // the timer and connection live.
    if (signal == QMetaMethod::fromSignal(&CalendarStore::changed))
        QMetaObject::invokeMethod(this, &SqliteCalendarStore::updatePolling, Qt::QueuedConnection);
}

void SqliteCalendarStore::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid signal means that all signals were disconnected at once, `changed` among them.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&CalendarStore::changed))
        QMetaObject::invokeMethod(this, &SqliteCalendarStore::updatePolling, Qt::QueuedConnection);
}

void SqliteCalendarStore::updatePolling()
{
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&CalendarStore::changed));
    if (listened && !m_pollTimer.isActive()) {
        // Taken before the first tick, so commits made while nobody listened aren't reported as
        // new.
        m_dataVersion = m_backend->dataVersion();
        m_pollTimer.start();
    } else if (!listened) {
        m_pollTimer.stop();
    }
}

void SqliteCalendarStore::poll()
{
    const qint64 version = m_backend->dataVersion();
    if (version != m_dataVersion) {
        // Several commits between ticks give one notice: with 4 kept and 6 read, 6 is stored and
        // the next tick stays quiet.
        m_dataVersion = version;
        scheduleChanged();
    }
}

} // namespace brisvane
