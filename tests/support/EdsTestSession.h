#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

typedef struct _ESourceRegistry ESourceRegistry;
typedef struct _ECalClient ECalClient;
typedef struct _ESource ESource;

namespace brisvane::test {

// Evolution Data Server for one test program: a session bus of its own, on which the source
// registry and the calendar factory start with the test's HOME and XDG folders (TestHome.cpp),
// so they never see the developer's calendars and one test's calendars never reach another's.
// Make it before anything touches the session bus through GLib: GLib keeps its first bus.
class EdsTestSession
{
public:
    EdsTestSession();
    ~EdsTestSession();
    EdsTestSession(const EdsTestSession &) = delete;
    EdsTestSession &operator=(const EdsTestSession &) = delete;

    // Empty when the bus and the registry are up; else what failed.
    const QString &error() const { return m_error; }
    ESourceRegistry *registry() const { return m_registry; }

    // A new, empty calendar on this computer; its source uid, or empty with error() set.
    QString addLocalCalendar(const QString &title);
    // The same for a task list.
    QString addLocalTaskList(const QString &title);
    // A mail account's identity with its address and aliases (as a mail header lists them);
    // its source uid, or empty with error() set.
    QString addMailIdentity(const QString &address, const QString &aliases = {}, bool enabled = true);
    // A client of the calendar (or, with the tasks source type, task list) `uid`; one made a
    // moment ago is asked for again until the calendar factory knows it. Null after 10 s.
    ECalClient *connect(const QString &uid, int sourceType = 0);
    bool removeSource(const QString &uid);
    // Back to a new desktop's calendars: every calendar and task list made since goes, the
    // system calendar and task list are emptied.
    bool reset();

private:
    QString addLocal(const QString &title, const char *extension);
    // Makes a source that `describe` fills in, and waits until the registry knows it.
    QString addSource(const QString &what, const std::function<void(ESource *)> &describe);
    // Whether the registry knows the source before the wait runs out.
    bool waitUntilKnown(const QString &uid);
    bool empty(const char *uid, int sourceType);

    QProcess m_bus;
    QString m_error;
    ESourceRegistry *m_registry = nullptr;
    QStringList m_added;
};

} // namespace brisvane::test
