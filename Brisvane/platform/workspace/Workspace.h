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
    // What this desktop calls the application that stands in for the one named by
    // `bundleIdentifier`: its default application for what that one handles (the calendar
    // program, the default for text/calendar, for "com.apple.iCal", and for
    // "com.apple.reminders" too: it shows the desktop's task lists). Empty when there is none.
    virtual QString applicationName(const QString &bundleIdentifier) = 0;
    // Starts that application. False when there is none or it could not be started.
    virtual bool openApplication(const QString &bundleIdentifier) = 0;
};

// The workspace of the running desktop.
class DesktopWorkspace : public Workspace
{
    Q_OBJECT

public:
    using Workspace::Workspace;
    bool openUrl(const QUrl &url) override;
    QString applicationName(const QString &bundleIdentifier) override;
    bool openApplication(const QString &bundleIdentifier) override;
};

// Records what it was asked to open, for tests; answers as told.
class RecordingWorkspace : public Workspace
{
    Q_OBJECT

public:
    using Workspace::Workspace;
    bool openUrl(const QUrl &url) override;
    QString applicationName(const QString &bundleIdentifier) override;
    bool openApplication(const QString &bundleIdentifier) override;

    QList<QUrl> openedUrls;
    QStringList openedApplications;
    // Links whose scheme is in this list fail to open.
    QStringList failingSchemes;
    // The name every application goes by here; empty: the desktop has none.
    QString applicationsName = QStringLiteral("Planner");
    bool applicationsOpen = true;
};

} // namespace brisvane
