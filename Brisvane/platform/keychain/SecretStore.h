#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brisvane {

// Where one secret lives: the service it belongs to and the account within that service.
struct SecretAddress
{
    QString service;
    QString account;
    bool operator==(const SecretAddress &) const = default;
};

// A missing entry is its own answer, so callers can treat it as "nothing stored" while any
// other refusal (locked collection, no Secret Service, denied) stays a failure.
enum class SecretError { notFound, failure };

// The secrets of this user: read, write (replacing what is there) and remove by address. The
// tasks resume on the thread that started them. Implementations never log what they carry.
class SecretStore
{
public:
    virtual ~SecretStore();

    virtual QCoro::Task<Result<QByteArray, SecretError>> read(SecretAddress address) = 0;
    // Gives no error when the secret is stored.
    virtual QCoro::Task<std::optional<SecretError>> write(SecretAddress address, QByteArray secret) = 0;
    // Gives no error when the secret was removed or was not there (Secret Service backends
    // cannot tell the two apart), so removing is repeatable.
    virtual QCoro::Task<std::optional<SecretError>> remove(SecretAddress address) = 0;
};

} // namespace brisvane
