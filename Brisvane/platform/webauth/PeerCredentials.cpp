/*
 * Asks the kernel which user is at the other end of a local socket and compares that with an
 * expected user; when the kernel gives no answer, nobody matches.
 */
#include "platform/webauth/PeerCredentials.h"

#include <sys/socket.h>

namespace brisvane {

std::optional<uid_t> socketPeerUid(qintptr descriptor)
{
    if (descriptor < 0)
        return std::nullopt;
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    // A size other than the whole struct would mean that uid may not have been filled in.
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool peerIsUser(qintptr descriptor, uid_t uid)
{
    const std::optional<uid_t> peer = socketPeerUid(descriptor);
    return peer && *peer == uid;
}

} // namespace brisvane
