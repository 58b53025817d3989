#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <optional>
#include <unistd.h>

namespace brisvane {

// The second process's end of the hand-off (CallbackHandoff is the running app's).

// The callback URL when the arguments (program name first) are exactly one URL of this scheme.
std::optional<QUrl> callbackArgument(const QStringList &arguments, const QString &scheme);

// unsafeFolder: the name does not lie in a runtime folder private to this user (logged), so
// nothing was sent; failed also covers a server run by another user, which is sent nothing.
enum class CallbackDelivery { delivered, noInstance, failed, unsafeFolder };

// Sends the URL to the app serving the name and waits for it to be taken. Blocks for at most
// about the timeout; meant for a short-lived process with no event loop running. The server
// must run as serverUid, this process's user unless a test says otherwise.
CallbackDelivery deliverCallback(const QUrl &callback, const QString &serverName,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(3000),
                                 uid_t serverUid = ::geteuid());

} // namespace brisvane
