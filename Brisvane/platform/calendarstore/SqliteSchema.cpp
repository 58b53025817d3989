#include "platform/calendarstore/SqliteSchema.h"

#include "platform/calendarstore/SeriesUpgrade.h"

#include <QFileInfo>
#include <iterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace brisvane::sqliteschema {
namespace {

using Code = CalendarStoreErrorCode;

// Each step takes the schema from its index to the next version.
const QStringList kSteps[] = {
    {
        QStringLiteral("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE calendars (position INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
                       "entity INTEGER NOT NULL, title TEXT NOT NULL, color TEXT, type INTEGER NOT NULL, source_title TEXT, "
                       "immutable INTEGER NOT NULL, subscribed INTEGER NOT NULL, allows_modifications INTEGER NOT NULL, "
                       "availabilities INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE events (id TEXT PRIMARY KEY, series_id TEXT, revision INTEGER NOT NULL, "
                       "calendar_id TEXT NOT NULL, range_start REAL NOT NULL, range_end REAL NOT NULL, body TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX events_range ON events (range_start, range_end)"),
        QStringLiteral("CREATE INDEX events_series ON events (series_id) WHERE series_id IS NOT NULL"),
        QStringLiteral("CREATE TABLE reminders (id TEXT PRIMARY KEY, calendar_id TEXT NOT NULL, completed INTEGER NOT NULL, "
                       "has_due INTEGER NOT NULL, body TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX reminders_open ON reminders (completed, has_due)"),
    },
    {
        // Window queries read only this index, not the rows.
        QStringLiteral("CREATE INDEX events_window ON events (range_start, range_end, calendar_id, id, revision)"),
        QStringLiteral("DROP INDEX events_range"),
    },
    {
        // Calendars kept before this step have no address: none is known for them.
        QStringLiteral("ALTER TABLE calendars ADD COLUMN subscription_url TEXT"),
    },
    {
        // No table changes: series are worked out again (see recomputeSeries).
    },
};
static_assert(std::size(kSteps) == kCurrentVersion);

CalendarStoreError errorOf(const QSqlError &e, Code otherwise)
{
    const QString native = e.nativeErrorCode();
    if (native == QLatin1String("11") || native == QLatin1String("26"))
        return {Code::corrupt};
    return {otherwise};
}

bool exec(QSqlDatabase &db, const QString &sql, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

Result<QSqlDatabase, CalendarStoreError> connect(const QString &path, const QString &name, const QString &options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    if (!db.open())
        return Result<QSqlDatabase, CalendarStoreError>::failure(errorOf(db.lastError(), Code::cannotOpen));
    return db;
}

} // namespace

std::optional<int> storedVersion(QSqlDatabase &db, CalendarStoreError &error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")) || !q.next()) {
        error = errorOf(q.lastError(), Code::corrupt);
        return std::nullopt;
    }
    if (q.value(0).toInt() == 0) {
        QSqlQuery any(db);
        if (!any.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !any.next() || any.value(0).toInt() != 0) {
            // Tables of something else: not ours to change.
            error = {Code::corrupt};
            return std::nullopt;
        }
        return 0;
    }
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next()) {
        error = errorOf(q.lastError(), Code::corrupt);
        return std::nullopt;
    }
    return q.value(0).toInt();
}

Result<QSqlDatabase, CalendarStoreError> open(const QString &path, const QString &name)
{
    using R = Result<QSqlDatabase, CalendarStoreError>;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        // Look before touching: a read-only connection decides whether we may write at all.
        const QString probeName = name + QStringLiteral(".probe");
        std::optional<CalendarStoreError> refusal;
        {
            auto probe = connect(path, probeName, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (!probe.ok()) {
                refusal = probe.error();
            } else {
                CalendarStoreError error;
                const auto version = storedVersion(probe.value(), error);
                if (!version)
                    refusal = error;
                else if (*version > kCurrentVersion)
                    refusal = CalendarStoreError{Code::newerVersion};
                else if (*version > 0) {
                    QSqlQuery check(probe.value());
                    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()
                        || check.value(0).toString() != QLatin1String("ok"))
                        refusal = CalendarStoreError{Code::corrupt};
                }
                probe.value().close();
            }
        }
        close(probeName);
        if (refusal)
            return R::failure(*refusal);
    }
    auto opened = connect(path, name, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!opened.ok()) {
        close(name);
        return opened;
    }
    QSqlDatabase db = opened.value();
    QSqlError sqlError;
    // Commits are durable once acknowledged; WAL lets the search reader read beside them.
    if (!exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), &sqlError) || !exec(db, QStringLiteral("PRAGMA synchronous=FULL"))
        || !exec(db, QStringLiteral("PRAGMA foreign_keys=ON"))) {
        db.close();
        close(name);
        return R::failure(errorOf(sqlError, Code::cannotOpen));
    }
    CalendarStoreError error;
    auto version = storedVersion(db, error);
    if (!version || *version > kCurrentVersion) {
        db.close();
        close(name);
        return R::failure(version ? CalendarStoreError{Code::newerVersion} : error);
    }
    for (int step = *version; step < kCurrentVersion; ++step) {
        bool ok = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &sql : kSteps[step])
            ok = ok && exec(db, sql);
        if (step == 0)
            ok = ok && exec(db, QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"))
                 && exec(db, QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
        if (step == 3)
            ok = ok && recomputeSeries(db, QTimeZone::systemTimeZone());
        QSqlQuery bump(db);
        bump.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        bump.addBindValue(step + 1);
        ok = ok && bump.exec() && exec(db, QStringLiteral("COMMIT"));
        if (!ok) {
            exec(db, QStringLiteral("ROLLBACK"));
            db.close();
            close(name);
            return R::failure({Code::cannotOpen});
        }
    }
    return db;
}

Result<QSqlDatabase, CalendarStoreError> openReader(const QString &path, const QString &name)
{
    auto opened = connect(path, name, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!opened.ok())
        close(name);
    return opened;
}

void close(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace brisvane::sqliteschema
