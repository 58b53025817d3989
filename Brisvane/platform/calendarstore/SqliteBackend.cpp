/*
 * Stores calendars, events, reminders and settings in SQLite through a named Qt connection. Event
 * reads fetch ids and revisions first, then take decoded records from memory where the revision
 * still matches and decode the rest. Calendars, reminders and settings are read from the database
 * on every call. A commit runs its whole batch in one transaction, and the records in memory
 * change only after it succeeds.
 */
#include "platform/calendarstore/SqliteBackend.h"

#include "platform/calendarstore/RecordCodec.h"
#include "platform/calendarstore/SqliteSchema.h"

#include <QSqlQuery>
#include <QVariant>

namespace brisvane {
namespace {

// "calendar_id IN (?, ?, ...)" with one bound value per identifier; never text in the SQL.
QString calendarFilter(const std::optional<QSet<QString>> &ids)
{
    // No set means no filter, while an empty set must match nothing and gets a condition that is
    // always false. Two identifiers give " AND calendar_id IN (?,?)".
    if (!ids)
        return QString();
    if (ids->isEmpty())
        return QStringLiteral(" AND 0");
    QStringList marks;
    for (qsizetype i = 0; i < ids->size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral(" AND calendar_id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Values are bound in the order of their placeholders, so this comes after the binds for the
// earlier part of the statement. For no set or an empty one it binds nothing, matching
// calendarFilter.
void bindCalendars(QSqlQuery &q, const std::optional<QSet<QString>> &ids)
{
    if (ids)
        for (const auto &id : *ids)
            q.addBindValue(id);
}

// The column numbers follow the SELECT in calendars(), so the two have to change together.
StoreCalendar calendarFromRow(const QSqlQuery &q)
{
    StoreCalendar c;
    c.calendarIdentifier = q.value(0).toString();
    c.entityType = static_cast<EntityType>(q.value(1).toInt());
    c.title = q.value(2).toString();
    c.color = codec::decodeColor(q.value(3).toByteArray());
    c.type = static_cast<CalendarType>(q.value(4).toInt());
    // NULL stays an absent value and does not become an empty title. The subscription address
    // below works the same way.
    if (!q.value(5).isNull())
        c.sourceTitle = q.value(5).toString();
    c.isImmutable = q.value(6).toBool();
    c.isSubscribed = q.value(7).toBool();
    c.allowsContentModifications = q.value(8).toBool();
    c.supportedEventAvailabilities = q.value(9).toInt();
    if (!q.value(10).isNull())
        c.subscriptionUrl = QUrl(q.value(10).toString());
    return c;
}

} // namespace

SqliteBackend::SqliteBackend(QString connectionName, std::shared_ptr<UnreadableRecords> unreadable)
    : m_connectionName(std::move(connectionName))
    , m_unreadable(std::move(unreadable))
{
}

SqliteBackend::~SqliteBackend()
{
    m_records.clear();
    sqliteschema::close(m_connectionName);
}

// The handle is fetched for each call and not kept as a member. The false argument stops Qt from
// opening a closed connection as a side effect.
QSqlDatabase SqliteBackend::database() const { return QSqlDatabase::database(m_connectionName, false); }

// SQLite changes this number when another connection commits, not for commits made on this one.
// Values can be compared only within the same connection, and -1 means the query failed.
qint64 SqliteBackend::dataVersion() const
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

std::optional<QString> SqliteBackend::setting(const QString &key) const
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    q.addBindValue(key);
    // A missing key and a failed query give the same empty result.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

std::vector<StoreCalendar> SqliteBackend::calendars() const
{
    std::vector<StoreCalendar> out;
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("SELECT id, entity, title, color, type, source_title, immutable, subscribed, "
                               "allows_modifications, availabilities, subscription_url FROM calendars ORDER BY position")))
        return out;
    while (q.next())
        out.push_back(calendarFromRow(q));
    return out;
}

// Decodes one body, reports whether it could be read, and remembers the sealed record for later
// calls.
RecordPtr SqliteBackend::keep(const QString &id, qint64 revision, const QByteArray &body) const
{
    auto decoded = codec::decodeRecord(body);
    if (m_unreadable) {
        if (decoded)
            m_unreadable->noteReadable(id);
        else
            m_unreadable->noteUnreadable(id);
    }
    // An older record may remain in memory under this id, but its revision differs from the row's,
    // so cached does not hand it out.
    if (!decoded)
        return nullptr;
    // Id and revision come from the row's columns, so the revision compared later is the one the
    // table holds.
    decoded->id = id;
    decoded->revision = revision;
    RecordPtr record = records::seal(std::move(*decoded));
    m_records.insert(id, record);
    return record;
}

RecordPtr SqliteBackend::decoded(QSqlQuery &body, const QString &id, qint64 revision) const
{
    // The caller prepares the statement once, and each call only binds another id.
    body.bindValue(0, id);
    if (!body.exec() || !body.next())
        return nullptr;
    const QByteArray text = body.value(0).toByteArray();
    // Ends the read so that the statement can be run again for the next record.
    body.finish();
    return keep(id, revision, text);
}

// Keeps the order of the rows. A record that is gone or cannot be decoded is left out, so the
// result can be shorter than the input.
std::vector<RecordPtr> SqliteBackend::cached(const std::vector<std::pair<QString, qint64>> &rows) const
{
    std::vector<RecordPtr> out;
    out.reserve(rows.size());
    // Records not decoded yet, or changed since, are read through one statement.
    std::optional<QSqlQuery> body;
    for (const auto &[id, revision] : rows) {
        RecordPtr record = m_records.value(id);
        // A different revision means the row was rewritten since it was decoded, perhaps by
        // another connection.
        if (!record || record->revision != revision) {
            // The statement is prepared at the first miss, so a call answered from memory costs no
            // query here.
            if (!body) {
                body.emplace(database());
                body->setForwardOnly(true);
                body->prepare(QStringLiteral("SELECT body FROM events WHERE id = ?"));
            }
            record = decoded(*body, id, revision);
        }
        if (record)
            out.push_back(std::move(record));
    }
    return out;
}

RecordPtr SqliteBackend::eventRecord(const QString &id) const
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT revision FROM events WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) {
        // The row may have been deleted elsewhere, so the remembered copy goes too.
        m_records.remove(id);
        return nullptr;
    }
    const std::vector<RecordPtr> found = cached({{id, q.value(0).toLongLong()}});
    return found.empty() ? nullptr : found.front();
}

std::vector<RecordPtr> SqliteBackend::detachedOccurrences(const QString &seriesId) const
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT id, revision FROM events WHERE series_id = ?"));
    q.addBindValue(seriesId);
    if (!q.exec())
        return {};
    std::vector<std::pair<QString, qint64>> rows;
    while (q.next())
        rows.emplace_back(q.value(0).toString(), q.value(1).toLongLong());
    q.finish();
    return cached(rows);
}

std::vector<RecordPtr> SqliteBackend::recordsInRange(double rangeStart, double rangeEnd,
                                                     const std::optional<QSet<QString>> &calendarIds) const
{
    // For a window from 100 to 200, a record ending at 100 matches and one starting at 200 does
    // not. A series is stored with the range of all its occurrences, so a match does not prove
    // that one of them lies in the window.
    const QString filter = QStringLiteral(" FROM events WHERE range_start < ? AND range_end >= ?") + calendarFilter(calendarIds);
    const auto select = [&](const QString &columns, QSqlQuery &q) {
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ") + columns + filter);
        // The end is bound first because the first placeholder is compared with range_start.
        q.addBindValue(rangeEnd);
        q.addBindValue(rangeStart);
        bindCalendars(q, calendarIds);
        return q.exec();
    };
    QSqlQuery q(database());
    if (!select(QStringLiteral("id, revision"), q))
        return {};
    std::vector<std::pair<QString, qint64>> rows;
    std::size_t missing = 0;
    while (q.next()) {
        rows.emplace_back(q.value(0).toString(), q.value(1).toLongLong());
        const RecordPtr kept = m_records.value(rows.back().first);
        // Adds 1 for a record that is absent from memory or has another revision.
        missing += !kept || kept->revision != rows.back().second;
    }
    q.finish();
    // Mostly records not decoded yet (a new connection): read their bodies in one pass rather
    // than one statement each.
    if (missing > 32 && missing * 2 > rows.size() && select(QStringLiteral("id, revision, body"), q)) {
        while (q.next()) {
            const QString id = q.value(0).toString();
            const qint64 revision = q.value(1).toLongLong();
            const RecordPtr kept = m_records.value(id);
            // Bodies already decoded at this revision are not decoded again. The result of keep is
            // not needed, since cached finds the record in memory.
            if (!kept || kept->revision != revision)
                keep(id, revision, q.value(2).toByteArray());
        }
        q.finish();
    }
    // The rows of the first query decide the result and its order. Whatever the pass above did not
    // supply, even if it failed, is read singly here.
    return cached(rows);
}

std::vector<StoreReminder> SqliteBackend::openDatedReminders(const std::optional<QSet<QString>> &calendarIds) const
{
    std::vector<StoreReminder> out;
    QSqlQuery q(database());
    // The two flags are columns that write fills from the reminder, so finished or undated ones
    // are passed over without decoding their bodies.
    q.prepare(QStringLiteral("SELECT id, body FROM reminders WHERE completed = 0 AND has_due = 1") + calendarFilter(calendarIds) +
              QStringLiteral(" ORDER BY rowid"));
    bindCalendars(q, calendarIds);
    if (!q.exec())
        return out;
    while (q.next()) {
        // A reminder that cannot be decoded is skipped and the others are still returned.
        if (auto r = codec::decodeReminder(q.value(1).toByteArray())) {
            r->calendarItemIdentifier = q.value(0).toString();
            out.push_back(std::move(*r));
        }
    }
    return out;
}

std::optional<StoreReminder> SqliteBackend::reminder(const QString &id) const
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT body FROM reminders WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    auto r = codec::decodeReminder(q.value(0).toByteArray());
    if (r)
        r->calendarItemIdentifier = id;
    return r;
}

// Must run inside the transaction that commit opens: it stops at the first failure and leaves
// earlier statements for the rollback to undo. Deletes come before puts, so an id in both ends up
// stored.
bool SqliteBackend::write(const WriteBatch &batch)
{
    QSqlDatabase db = database();
    QSqlQuery q(db);
    for (const auto &id : batch.deleteEvents) {
        q.prepare(QStringLiteral("DELETE FROM events WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec())
            return false;
    }
    for (const auto &r : batch.putEvents) {
        q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO events (id, series_id, revision, calendar_id, range_start, range_end, body) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(r.id);
        // Only detached occurrences carry a series id. NULL keeps the other events out of the
        // lookup in detachedOccurrences.
        q.addBindValue(r.isDetached() ? QVariant(r.seriesId) : QVariant());
        q.addBindValue(r.revision);
        q.addBindValue(r.calendarId);
        q.addBindValue(r.rangeStart);
        q.addBindValue(r.rangeEnd);
        q.addBindValue(QString::fromUtf8(codec::encodeRecord(r)));
        if (!q.exec())
            return false;
    }
    for (const auto &c : batch.putCalendars) {
        // An existing calendar gets only its new title and color. Its other columns stay, among
        // them the position that calendars() sorts by.
        q.prepare(
            QStringLiteral("INSERT INTO calendars (id, entity, title, color, type, source_title, immutable, subscribed, "
                           "allows_modifications, availabilities, subscription_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (id) DO UPDATE SET title = excluded.title, color = excluded.color"));
        q.addBindValue(c.calendarIdentifier);
        q.addBindValue(static_cast<int>(c.entityType));
        q.addBindValue(c.title);
        q.addBindValue(c.color ? QVariant(QString::fromUtf8(codec::encodeColor(c.color))) : QVariant());
        q.addBindValue(static_cast<int>(c.type));
        q.addBindValue(c.sourceTitle ? QVariant(*c.sourceTitle) : QVariant());
        q.addBindValue(c.isImmutable);
        q.addBindValue(c.isSubscribed);
        q.addBindValue(c.allowsContentModifications);
        q.addBindValue(c.supportedEventAvailabilities);
        q.addBindValue(c.subscriptionUrl ? QVariant(c.subscriptionUrl->toString(QUrl::FullyEncoded)) : QVariant());
        if (!q.exec())
            return false;
    }
    for (const auto &m : batch.putReminders) {
        // Updating in place keeps the row's rowid, which openDatedReminders sorts by. A replace
        // would delete the row and could move an edited reminder to the end.
        q.prepare(QStringLiteral("INSERT INTO reminders (id, calendar_id, completed, has_due, body) VALUES (?, ?, ?, ?, ?) "
                                 "ON CONFLICT (id) DO UPDATE SET calendar_id = excluded.calendar_id, "
                                 "completed = excluded.completed, has_due = excluded.has_due, body = excluded.body"));
        q.addBindValue(m.calendarItemIdentifier);
        q.addBindValue(m.calendarIdentifier);
        q.addBindValue(m.isCompleted);
        q.addBindValue(m.dueDateComponents.has_value());
        q.addBindValue(QString::fromUtf8(codec::encodeReminder(m)));
        if (!q.exec())
            return false;
    }
    for (const auto &[key, value] : batch.putSettings) {
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
        q.addBindValue(key);
        q.addBindValue(value);
        if (!q.exec())
            return false;
    }
    return true;
}

// Stores the whole batch or nothing. Any failure is reported as a storage failure.
Result<Done, CalendarStoreError> SqliteBackend::commit(const WriteBatch &batch)
{
    QSqlDatabase db = database();
    QSqlQuery begin(db);
    // Takes the write lock at once, so a competing writer makes this fail before anything has been
    // changed.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Result<Done, CalendarStoreError>::failure({CalendarStoreErrorCode::storageFailure});
    QSqlQuery end(db);
    // Puts the store's name into this commit's journal pages.
    QSqlQuery stamp(db);
    // Each step runs only if the one before it succeeded, so COMMIT is not reached after a failed
    // write.
    if (!write(batch) || !stamp.exec(QStringLiteral("UPDATE store_identity SET commits = commits + 1")) ||
        !end.exec(QStringLiteral("COMMIT"))) {
        // A COMMIT that fails can leave the transaction open, which would block the next BEGIN on
        // this connection.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return Result<Done, CalendarStoreError>::failure({CalendarStoreErrorCode::storageFailure});
    }
    // Memory changes only now, so a rollback leaves it as it was. Deletes go first here too,
    // matching the order in write.
    for (const auto &id : batch.deleteEvents) {
        m_records.remove(id);
        // A deleted or rewritten row no longer counts as one that cannot be read.
        if (m_unreadable)
            m_unreadable->noteReadable(id);
    }
    for (const auto &r : batch.putEvents) {
        // The next read finds this revision in memory and skips decoding. This relies on changed
        // records getting a new revision, as other connections notice a change by it.
        m_records.insert(r.id, records::seal(r));
        if (m_unreadable)
            m_unreadable->noteReadable(r.id);
    }
    return Done{};
}

} // namespace brisvane
