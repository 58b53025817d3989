#include "platform/calendarstore/SqliteSchema.h"

#include "platform/calendarstore/SeriesUpgrade.h"
#include "platform/calendarstore/SqliteJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <iterator>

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
    {
        // Names the store, so a journal left by another store is noticed before it is applied.
        // Every commit bumps `commits`, so any journal carries its store's row.
        QStringLiteral("CREATE TABLE IF NOT EXISTS store_identity (id TEXT NOT NULL, commits INTEGER NOT NULL DEFAULT 0)"),
    },
};
static_assert(std::size(kSteps) == kCurrentVersion);

CalendarStoreError errorOf(const QSqlError &e, Code otherwise)
{
    bool known = false;
    const int native = e.nativeErrorCode().toInt(&known);
    return {known ? openFailureOf(native, otherwise) : otherwise};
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

// The store's name as read through db: empty when the file has none yet; none, and why in
// `error`, when it can't be read.
std::optional<QString> identity(QSqlDatabase &db, QSqlError *error = nullptr)
{
    QSqlQuery q(db);
    const auto failed = [&] {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    };
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'store_identity'")) ||
        !q.next())
        return failed();
    if (q.value(0).toInt() == 0)
        return QString();
    if (!q.exec(QStringLiteral("SELECT id FROM store_identity")))
        return failed();
    return q.next() ? q.value(0).toString() : QString();
}

// Whether the journal read through db is another store's than the main file's, which alone
// names the store `own`: it names another store or none (a store named since its first open
// never has a journal without its name), or `own` can't be read through it as the file's pages
// don't fit together. Not asked of a main file without a name: a crash while upgrading may
// leave the name in the journal alone.
bool namesAnotherStore(QSqlDatabase &db, const QString &own)
{
    QSqlError error;
    const auto seen = identity(db, &error);
    if (!seen)
        return errorOf(error, Code::cannotOpen).code == Code::corrupt;
    return *seen != own;
}

// Lets SQLite roll back the journal of a write cut short, through a connection that may write.
std::optional<CalendarStoreError> rollBack(const QString &path, const QString &name)
{
    std::optional<CalendarStoreError> failure;
    {
        auto db = connect(path, name, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.ok()) {
            failure = db.error();
        } else {
            QSqlQuery q(db.value()); // the first read rolls back
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                failure = errorOf(q.lastError(), Code::cannotOpen);
            q.finish();
            db.value().close();
        }
    }
    close(name);
    return failure;
}

struct StoreName
{
    QString id; // empty when the file names no store
    quint32 page = 0; // where its row is kept, which every commit writes
};

// The name in the main file alone, its journal ignored.
std::optional<StoreName> nameWithoutJournal(const QString &path, const QString &name)
{
    std::optional<StoreName> found;
    {
        const QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
            QStringLiteral("?immutable=1&mode=ro");
        auto db = connect(uri, name, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.ok()) {
            if (const auto id = identity(db.value())) {
                found = StoreName{.id = *id};
                QSqlQuery q(db.value());
                const QString page =
                    QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'store_identity'");
                if (!id->isEmpty() && q.exec(page) && q.next())
                    found->page = q.value(0).toUInt();
            }
            db.value().close();
        }
    }
    close(name);
    return found;
}

} // namespace

CalendarStoreErrorCode openFailureOf(int sqliteCode, CalendarStoreErrorCode otherwise)
{
    switch (sqliteCode & 0xff) { // extended codes carry the primary one in the low byte
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Code::corrupt;
    case 8: // SQLITE_READONLY
        return Code::cannotOpenReadOnly;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Code::cannotOpenLocked;
    case 3: // SQLITE_PERM
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return Code::cannotOpenDenied;
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
        return Code::cannotOpenDisk;
    }
    return otherwise;
}

std::optional<int> storedVersion(QSqlDatabase &db, CalendarStoreError &error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'")) ||
        !q.next()) {
        error = errorOf(q.lastError(), Code::cannotOpen);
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
        error = errorOf(q.lastError(), Code::cannotOpen);
        return std::nullopt;
    }
    return q.value(0).toInt();
}

bool needsIntegrityCheck(const QString &path)
{
    return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm"));
}

bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !info.permission(QFileDevice::WriteOwner));
}

Result<QSqlDatabase, CalendarStoreError> open(const QString &path, const QString &name, bool readOnly)
{
    using R = Result<QSqlDatabase, CalendarStoreError>;
    const bool exists = QFileInfo::exists(path);
    // Read before any connection of ours makes the files.
    const bool check = exists && needsIntegrityCheck(path);
    // A store whose every commit is still in the journal, over a main file that holds nothing
    // (a first open killed before its copy back), is copied into the main file once open.
    bool inJournalOnly = false;
    if (exists) {
        const QString journal = path + QStringLiteral("-wal");
        const QSet<quint32> committed = sqlitejournal::committedPages(journal);
        // A first open killed while SQLite wrote the new file's first page leaves the rollback
        // journal of that write, which the read-only look below can't roll back; its rollback
        // empties a file that held nothing. SQLite commits to the journal only once that page is
        // written, so beside commits there the rollback journal is a stray: rolled back, it
        // would empty the file, and SQLite would then drop the journal with the store in it.
        const QString rollbackJournal = path + QStringLiteral("-journal");
        const bool firstPageJournal = sqlitejournal::rollbackLeavesNothing(path, rollbackJournal);
        if (firstPageJournal && committed.isEmpty()) {
            if (const auto failure = rollBack(path, name + QStringLiteral(".rollback")))
                return R::failure(*failure);
        }
        std::optional<StoreName> own; // the main file's name, read when a journal is there to apply
        if (QFileInfo(journal).size() > 0) {
            own = nameWithoutJournal(path, name + QStringLiteral(".main"));
            // A file from before stores had names can't say whose the journal is: only the
            // journal's own pages can, read before SQLite applies them.
            if (own && own->id.isEmpty() && !sqlitejournal::continuesMainFile(path, journal))
                return R::failure({Code::foreignJournal});
            // Every commit of a named store writes its name's page: a journal whose commits
            // don't is another store's, whatever its pages read as over this file.
            if (own && !own->id.isEmpty() && !committed.isEmpty() && !committed.contains(own->page))
                return R::failure({Code::foreignJournal});
        }
        inJournalOnly = !committed.isEmpty() && sqlitejournal::holdsNothing(path);
        // With the journal shown to continue this file, the stray is moved out of SQLite's sight
        // for the look below, put back if the file is refused and dropped if it opens.
        const QString aside = rollbackJournal + QStringLiteral("-stray");
        bool strayAside = false;
        if (firstPageJournal && !committed.isEmpty() && own) {
            QFile::remove(aside);
            strayAside = QFile::rename(rollbackJournal, aside);
        }
        // Look before touching: a read-only connection decides whether we may write at all.
        const QString probeName = name + QStringLiteral(".probe");
        std::optional<CalendarStoreError> refusal;
        {
            auto probe = connect(path, probeName, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            if (!probe.ok()) {
                refusal = probe.error();
            } else {
                CalendarStoreError error;
                // Whose the journal is comes first: another store's pages over this file need
                // not read as a store at all, and this file is not damaged for it.
                if (own && !own->id.isEmpty() && namesAnotherStore(probe.value(), own->id))
                    refusal = CalendarStoreError{Code::foreignJournal};
                else if (const auto version = storedVersion(probe.value(), error); !version)
                    refusal = error;
                else if (*version > kCurrentVersion)
                    refusal = CalendarStoreError{Code::newerVersion};
                else if (*version > 0 && check) {
                    QSqlQuery check(probe.value());
                    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
                        refusal = errorOf(check.lastError(), Code::cannotOpen);
                    else if (check.value(0).toString() != QLatin1String("ok"))
                        refusal = CalendarStoreError{Code::corrupt};
                }
                probe.value().close();
            }
        }
        close(probeName);
        if (strayAside) {
            if (refusal)
                QFile::rename(aside, rollbackJournal);
            else
                QFile::remove(aside);
        }
        if (refusal)
            return R::failure(*refusal);
    }
    auto opened = connect(path, name,
                          readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!opened.ok()) {
        close(name);
        return opened;
    }
    QSqlDatabase db = opened.value();
    QSqlError sqlError;
    // Commits are durable once acknowledged; WAL lets the search reader read beside them.
    if ((!readOnly && !exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), &sqlError)) ||
        !exec(db, QStringLiteral("PRAGMA synchronous=FULL")) || !exec(db, QStringLiteral("PRAGMA foreign_keys=ON"))) {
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
    if (readOnly && *version < kCurrentVersion) {
        db.close();
        close(name);
        return R::failure({Code::cannotOpenReadOnly});
    }
    for (int step = *version; step < kCurrentVersion; ++step) {
        bool ok = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &sql : kSteps[step])
            ok = ok && exec(db, sql);
        if (step == 0)
            ok = ok && exec(db, QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")) &&
                exec(db, QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
        if (step == 3)
            ok = ok && recomputeSeries(db, QTimeZone::systemTimeZone());
        if (step == 4) {
            QSqlQuery name(db);
            name.prepare(
                QStringLiteral("INSERT INTO store_identity (id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM store_identity)"));
            name.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
            ok = ok && name.exec();
        }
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
    // The main file holds the store from its first open on: its name, and what a first open
    // cut short left in the journal alone, where later commits would otherwise stay too.
    if (*version < kCurrentVersion || inJournalOnly)
        checkpoint(db);
    return db;
}

bool checkpoint(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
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
