#include "platform/workspace/Workspace.h"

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
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

namespace {

// The MIME type whose default application stands in for a Mac application.
QString mimeTypeFor(const QString &bundleIdentifier)
{
    if (bundleIdentifier == QLatin1String("com.apple.iCal"))
        return QStringLiteral("text/calendar");
    return QString();
}

} // namespace

bool DesktopWorkspace::openApplication(const QString &bundleIdentifier)
{
    const QString mimeType = mimeTypeFor(bundleIdentifier);
    if (mimeType.isEmpty())
        return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString gtkLaunch = QStandardPaths::findExecutable(QStringLiteral("gtk-launch"));
    if (xdgMime.isEmpty() || gtkLaunch.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(3000) || query.exitCode() != 0)
        return false;
    const QString desktopEntry = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (desktopEntry.isEmpty() || !desktopEntry.endsWith(QLatin1String(".desktop")) || desktopEntry.contains(QLatin1Char('/')))
        return false;
    return QProcess::startDetached(gtkLaunch, {desktopEntry});
}

bool RecordingWorkspace::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return url.isValid() && !failingSchemes.contains(url.scheme());
}

bool RecordingWorkspace::openApplication(const QString &bundleIdentifier)
{
    openedApplications.append(bundleIdentifier);
    return applicationsOpen;
}

} // namespace brisvane
