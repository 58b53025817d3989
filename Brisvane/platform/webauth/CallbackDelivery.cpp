/*
 * Checks a callback URL from the command line and passes it over a local socket to the running
 * instance. The exchange is one encoded line out and "ok" with a newline back, and it starts after
 * the folder and the server's user have been checked.
 */
#include "platform/webauth/CallbackDelivery.h"

#include "platform/webauth/PeerCredentials.h"
#include "platform/webauth/RuntimeFolder.h"
#include "platform/webauth/WebAuthAttempt.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

namespace brisvane {

std::optional<QUrl> callbackArgument(const QStringList &arguments, const QString &scheme)
{
    if (arguments.size() != 2)
        return std::nullopt;
    const QUrl url(arguments.at(1), QUrl::StrictMode);
    if (!callbackAcceptable(url, scheme))
        return std::nullopt;
    return url;
}

CallbackDelivery deliverCallback(const QUrl &callback, const QString &serverName, std::chrono::milliseconds timeout,
                                 uid_t serverUid)
{
    const QByteArray encoded = callback.toEncoded();
    // A newline ends the message, so one inside the URL would cut it short.
    if (encoded.isEmpty() || encoded.size() > maxCallbackBytes || encoded.contains('\n'))
        return CallbackDelivery::failed;
    if (const RuntimeFolderFault fault = socketFolderFault(serverName, ::geteuid()); fault != RuntimeFolderFault::none) {
        reportSocketFolderFault(fault, serverName);
        return CallbackDelivery::unsafeFolder;
    }
    // One deadline covers connecting, writing and reading: if connecting takes 1000 of 3000 ms,
    // the other two share 2000.
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return CallbackDelivery::noInstance;
    if (!peerIsUser(socket.socketDescriptor(), serverUid))
        return CallbackDelivery::failed;
    socket.write(encoded + '\n');
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return CallbackDelivery::failed;
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        // Buffered bytes are read without waiting. A timeout or lost connection leaves the answer
        // incomplete, which the comparison below turns into failed.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(8);
    }
    return answer == "ok\n" ? CallbackDelivery::delivered : CallbackDelivery::failed;
}

} // namespace brisvane
