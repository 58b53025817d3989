#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace brisvane {

// Opens links and other applications. Links go to the desktop's handler for their scheme;
// applications are started by their desktop entry with an argument list, never a shell line.
class Workspace : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The process-wide workspace of the running desktop.
    static Workspace &shared();

    // True when a handler accepted the link.
    virtual bool openUrl(const QUrl &url) = 0;
    // Opens the application known on the Mac by `bundleIdentifier`: here the desktop's
    // default application for what that application handles (the calendar application
    // for "com.apple.iCal"). False when there is none.
    virtual bool openApplication(const QString &bundleIdentifier) = 0;
};

// The workspace of the running desktop.
class DesktopWorkspace : public Workspace
{
    Q_OBJECT

public:
    using Workspace::Workspace;
    bool openUrl(const QUrl &url) override;
    bool openApplication(const QString &bundleIdentifier) override;
};

// Records what it was asked to open, for tests; answers as told.
class RecordingWorkspace : public Workspace
{
    Q_OBJECT

public:
    using Workspace::Workspace;
    bool openUrl(const QUrl &url) override;
    bool openApplication(const QString &bundleIdentifier) override;

    QList<QUrl> openedUrls;
    QStringList openedApplications;
    // Links whose scheme is in this list fail to open.
    QStringList failingSchemes;
    bool applicationsOpen = true;
};

} // namespace brisvane
