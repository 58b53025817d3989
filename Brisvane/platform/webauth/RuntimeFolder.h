#pragma once

#include <QString>
#include <sys/types.h>

namespace brisvane {

// Why a folder may not hold the sign-in hand-off socket: in a folder another user can write
// to or list, that user could serve the socket's name first and receive the callback.
enum class RuntimeFolderFault { none, unset, relative, missing, notFolder, foreignOwner, openToOthers };

// A folder may hold the socket when it is an absolute path to a folder owned by uid that
// neither its group nor others may use (mode 0700).
RuntimeFolderFault runtimeFolderFault(const QString &folder, uid_t uid);
// The same judgement for the folder a socket path lies in; a relative path is refused, since
// Qt would put it in the shared temporary folder.
RuntimeFolderFault socketFolderFault(const QString &socketPath, uid_t uid);

// XDG_RUNTIME_DIR when set, else Qt's runtime location (empty when Qt found none of ours).
QString runtimeFolder();

// The one message for a refused hand-off: what is wrong with which folder, and the mend.
QString runtimeFolderMessage(RuntimeFolderFault fault, const QString &folder);
// Logs the message for a socket path's folder, once for as long as the fault stays the same.
void reportSocketFolderFault(RuntimeFolderFault fault, const QString &socketPath);

} // namespace brisvane
