/*
 * Judges whether a folder is private enough for the hand-off socket, and words the refusal when it
 * is not. The checks go from the path's text to the folder on disk and stop at the first fault; a
 * socket path is judged through its parent folder. Nothing is created or mended here. The only
 * state kept is the last message logged, shared by all callers under a lock.
 */
#include "platform/webauth/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <sys/stat.h>

namespace brisvane {

RuntimeFolderFault runtimeFolderFault(const QString &folder, uid_t uid)
{
    if (folder.isEmpty())
        return RuntimeFolderFault::unset;
    if (!folder.startsWith(QLatin1Char('/')))
        return RuntimeFolderFault::relative;
    struct stat status = {};
    // stat() follows links, so a link is judged by the folder it leads to. A failure for another
    // reason, such as a parent that may not be searched, also counts as missing.
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return RuntimeFolderFault::missing;
    if (!S_ISDIR(status.st_mode))
        return RuntimeFolderFault::notFolder;
    if (status.st_uid != uid)
        return RuntimeFolderFault::foreignOwner;
    // Mode 0750 leaves 050 here and is refused; 0700 leaves 0 and passes. The owner's own bits are
    // not looked at.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return RuntimeFolderFault::openToOthers;
    return RuntimeFolderFault::none;
}

RuntimeFolderFault socketFolderFault(const QString &socketPath, uid_t uid)
{
    if (socketPath.isEmpty())
        return RuntimeFolderFault::unset;
    if (!socketPath.startsWith(QLatin1Char('/')))
        return RuntimeFolderFault::relative;
    // For "/run/user/1000/a.sock" the folder judged is "/run/user/1000"; the socket itself need
    // not exist yet.
    return runtimeFolderFault(QFileInfo(socketPath).path(), uid);
}

QString runtimeFolder()
{
    // A set XDG_RUNTIME_DIR is judged as it is: Qt would quietly mend its mode or fall back
    // to a folder in the shared temporary folder, where the user is better told.
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString runtimeFolderMessage(RuntimeFolderFault fault, const QString &folder)
{
    const QString named = QStringLiteral("the runtime folder \"%1\"").arg(QDir::toNativeSeparators(folder));
    QString what;
    // There is no default branch: a fault added to the enum without a case here would leave the
    // reason empty.
    switch (fault) {
    case RuntimeFolderFault::none: return {};
    case RuntimeFolderFault::unset: what = QStringLiteral("there is no private runtime folder"); break;
    case RuntimeFolderFault::relative: what = named + QStringLiteral(" is not an absolute path"); break;
    case RuntimeFolderFault::missing: what = named + QStringLiteral(" does not exist"); break;
    case RuntimeFolderFault::notFolder: what = named + QStringLiteral(" is not a folder"); break;
    case RuntimeFolderFault::foreignOwner: what = named + QStringLiteral(" belongs to another user"); break;
    case RuntimeFolderFault::openToOthers: what = named + QStringLiteral(" is open to other users"); break;
    }
    return QStringLiteral("Sign-in cannot return to Brisvane: %1. Signing in needs XDG_RUNTIME_DIR to name a folder of "
                          "this user's alone (mode 0700).")
        .arg(what);
}

void reportSocketFolderFault(RuntimeFolderFault fault, const QString &socketPath)
{
    if (fault == RuntimeFolderFault::none)
        return;
    // For a path without a slash QFileInfo would give ".", so the message names the path itself.
    const QString folder = socketPath.contains(QLatin1Char('/')) ? QFileInfo(socketPath).path() : socketPath;
    const QString message = runtimeFolderMessage(fault, folder);
    // The app asks at start-up and again at each sign-in: the same fault is told once.
    static QMutex lock;
    static QString reported;
    {
        // Held only to compare and store: logging happens after the release, so a message handler
        // that ends up here again does not deadlock.
        const QMutexLocker locked(&lock);
        if (reported == message)
            return;
        reported = message;
    }
    qWarning("%s", qUtf8Printable(message));
}

} // namespace brisvane
