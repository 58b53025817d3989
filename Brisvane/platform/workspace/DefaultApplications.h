#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace brisvane {

// Where the desktop keeps its applications and its choices of default application, as the
// XDG Base Directory rules name the folders. The desktop's own names (from
// XDG_CURRENT_DESKTOP, lower case) pick its own "<desktop>-mimeapps.list" files first.
struct ApplicationFolders
{
    QString configHome;
    QStringList configDirs;
    QString dataHome;
    QStringList dataDirs;
    QStringList desktops;

    // The running session's folders, with the XDG defaults for unset variables.
    static ApplicationFolders fromEnvironment();
};

// An installed application, from its desktop entry.
struct DesktopApplication
{
    QString id; // the desktop file id, "org.example.Planner.desktop"
    QString path; // the desktop file itself
    QString name; // what the desktop calls it

    bool operator==(const DesktopApplication &) const = default;
};

// The desktop's default application for a MIME type, found by the XDG MIME Applications
// rules: the first installed entry of "Default Applications" in the mimeapps.list
// files, most particular first; failing that the first installed application associated with
// the type ("Added Associations", then the desktop's mimeinfo.cache files), unless a
// mimeapps.list removed that association. Only a plain desktop file id is taken: a name with
// a slash, or an entry that is hidden or no application, is passed over. None when nothing
// fits.
std::optional<DesktopApplication> defaultApplication(const QString &mimeType, const ApplicationFolders &folders);

// The name a desktop entry gives its application in its "Desktop Entry" group, when the
// entry is an application that is not hidden; none otherwise.
std::optional<QString> desktopEntryApplicationName(const QByteArray &entry);

} // namespace brisvane
