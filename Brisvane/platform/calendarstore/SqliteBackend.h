#pragma once

#include "platform/calendarstore/StoreBackend.h"
#include "platform/calendarstore/UnreadableRecords.h"

#include <QHash>
#include <QSqlDatabase>
#include <memory>

class QSqlQuery;

namespace brisvane {

// Records in the SQLite file through one connection, used on one thread. Decoded records
// are kept by revision, so a repeated query decodes nothing.
class SqliteBackend : public StoreBackend
{
public:
    // Takes over the named connection and closes it when destroyed; events whose body can't be
    // read are left out and noted in `unreadable` when given.
    explicit SqliteBackend(QString connectionName, std::shared_ptr<UnreadableRecords> unreadable = nullptr);
    ~SqliteBackend() override;

    std::optional<QString> setting(const QString &key) const override;
    std::vector<StoreCalendar> calendars() const override;
    RecordPtr eventRecord(const QString &id) const override;
    std::vector<RecordPtr> detachedOccurrences(const QString &seriesId) const override;
    std::vector<RecordPtr> recordsInRange(double rangeStart, double rangeEnd,
                                          const std::optional<QSet<QString>> &calendarIds) const override;
    std::vector<StoreReminder> openDatedReminders(const std::optional<QSet<QString>> &calendarIds) const override;
    std::optional<StoreReminder> reminder(const QString &id) const override;
    Result<Done, CalendarStoreError> commit(const WriteBatch &batch) override;

    // PRAGMA data_version: changes when another connection commits.
    qint64 dataVersion() const;
    QSqlDatabase database() const;

private:
    // The records of (id, revision) rows, decoding those not kept yet.
    std::vector<RecordPtr> cached(const std::vector<std::pair<QString, qint64>> &rows) const;
    RecordPtr decoded(QSqlQuery &body, const QString &id, qint64 revision) const;
    // Decodes a stored body and keeps the record.
    RecordPtr keep(const QString &id, qint64 revision, const QByteArray &body) const;
    bool write(const WriteBatch &batch);

    QString m_connectionName;
    mutable QHash<QString, RecordPtr> m_records;
    std::shared_ptr<UnreadableRecords> m_unreadable;
};

} // namespace brisvane
