#pragma once

#include "platform/calendarstore/BackendCalendarStore.h"
#include "platform/calendarstore/SqliteBackend.h"
#include "platform/calendarstore/UnreadableRecords.h"

#include <QTimer>

namespace brisvane {

// The calendar store in a SQLite file. While someone listens to `changed`, commits made by
// other connections (another window's store, another program) are noticed by polling.
class SqliteCalendarStore : public BackendCalendarStore
{
    Q_OBJECT

public:
    // ".../Brisvane/calendar.sqlite" in the user's data folder.
    static QString defaultPath();
    // Opens (or makes) the store; a newer or damaged file is refused and left as it is. A
    // read-only file is opened for reading, and says so in errorText.
    static Result<std::unique_ptr<SqliteCalendarStore>, CalendarStoreError> open(const QString &path = defaultPath());

    ~SqliteCalendarStore() override;

    std::unique_ptr<CalendarStoreReader> openReader() override;
    const QString &path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    // That the file is read-only, and how many events could not be read so far, by this
    // store or its readers.
    QString errorText() const override;

    static constexpr int kPollIntervalMs = 500;

protected:
    StoreBackend &backend() const override { return *m_backend; }
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    SqliteCalendarStore(QString path, bool readOnly, std::shared_ptr<UnreadableRecords> unreadable,
                        std::unique_ptr<SqliteBackend> backend);
    void updatePolling();
    void poll();

    QString m_path;
    bool m_readOnly = false;
    std::shared_ptr<UnreadableRecords> m_unreadable;
    std::unique_ptr<SqliteBackend> m_backend;
    QTimer m_pollTimer;
    qint64 m_dataVersion = -1;
};

} // namespace brisvane
