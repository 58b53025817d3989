#pragma once

#include <QStringList>
#include <mutex>

typedef struct _ESourceRegistry ESourceRegistry;

// The user's own addresses as the desktop's mail accounts know them: the address and the
// aliases of every enabled mail identity. An invitation to any of them is the user's.
namespace brisvane::edsidentities {

// What the registry last said, shared by the store and its readers' threads.
struct Addresses
{
    mutable std::mutex mutex;
    QStringList list;
};

QStringList read(ESourceRegistry *registry);

// The setting's addresses, then the desktop's that it lacks (letter case aside).
QStringList merged(const QStringList &setting, const QStringList &desktop);

} // namespace brisvane::edsidentities
