#pragma once

#include <QtGlobal>
#include <optional>
#include <sys/types.h>

namespace brisvane {

// The user id of the process at the other end of a connected local socket, as the kernel
// recorded it when the connection was made (SO_PEERCRED); none for anything else.
std::optional<uid_t> socketPeerUid(qintptr descriptor);

// Whether the other end of the socket runs as this user.
bool peerIsUser(qintptr descriptor, uid_t uid);

} // namespace brisvane
