/*
 * Turns requests to open a link or another application into calls on the running desktop, with a
 * recording version that gives preset answers instead. A bundle identifier is mapped to a MIME
 * type, and that type's default application supplies both the name shown and the entry launched,
 * so the two agree as long as the desktop's defaults stay the same. The lookup runs afresh on each
 * call and nothing is cached.
 */
#include "platform/workspace/Workspace.h"

#include "platform/workspace/DefaultApplications.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace brisvane {

Workspace &Workspace::shared()
{
    static DesktopWorkspace workspace;
    return workspace;
}

bool DesktopWorkspace::openUrl(const QUrl &url)
{
    // A link without a scheme, such as "example/page", can be valid as a relative URL but names no
    // handler, so it is refused here.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

namespace {

// The MIME type whose default application stands in for an application of the original
// platform.
QString mimeTypeFor(const QString &bundleIdentifier)
{
    if (bundleIdentifier == QLatin1String("com.apple.iCal") || bundleIdentifier == QLatin1String("com.apple.reminders"))
        return QStringLiteral("text/calendar");
    // An identifier with no counterpart gives a null string, which goes on to the lookup as it is.
    return QString();
}

std::optional<DesktopApplication> standIn(const QString &bundleIdentifier)
{
    return defaultApplication(mimeTypeFor(bundleIdentifier), ApplicationFolders::fromEnvironment());
}

} // namespace

QString DesktopWorkspace::applicationName(const QString &bundleIdentifier)
{
    const std::optional<DesktopApplication> application = standIn(bundleIdentifier);
    return application ? application->name : QString();
}

bool DesktopWorkspace::openApplication(const QString &bundleIdentifier)
{
    const std::optional<DesktopApplication> application = standIn(bundleIdentifier);
    if (!application)
        return false;
    // The desktop's own launchers read the entry; an argument list, never a shell line.
    const QString gtkLaunch = QStandardPaths::findExecutable(QStringLiteral("gtk-launch"));
    // gtk-launch takes the entry's id, while gio launch below takes the path of the entry file, so
    // the arguments can't be swapped. True means the launcher process started, not that the
    // application opened.
    if (!gtkLaunch.isEmpty())
        return QProcess::startDetached(gtkLaunch, {application->id});
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty())
        return QProcess::startDetached(gio, {QStringLiteral("launch"), application->path});
    return false;
}

bool RecordingWorkspace::openUrl(const QUrl &url)
{
    // Recorded before it is judged, so refused links are listed too.
    openedUrls.append(url);
    return url.isValid() && !failingSchemes.contains(url.scheme());
}

QString RecordingWorkspace::applicationName(const QString &) { return applicationsName; }

bool RecordingWorkspace::openApplication(const QString &bundleIdentifier)
{
    openedApplications.append(bundleIdentifier);
    return applicationsOpen;
}

} // namespace brisvane
