/*
 * Keeps secrets in a hash keyed by service and account. The coroutine methods look at the refusing
 * flag before they touch the hash, while peek and put reach it whatever the flag says. No
 * coroutine here awaits anything, so its answer is ready without an event loop turning.
 */
#include "platform/keychain/InMemorySecretStore.h"

namespace brisvane {

QCoro::Task<Result<QByteArray, SecretError>> InMemorySecretStore::read(SecretAddress address)
{
    if (m_refusing)
        co_return Result<QByteArray, SecretError>::failure(SecretError::failure);
    const auto found = m_secrets.constFind(key(address));
    if (found == m_secrets.constEnd())
        co_return Result<QByteArray, SecretError>::failure(SecretError::notFound);
    co_return *found;
}

QCoro::Task<std::optional<SecretError>> InMemorySecretStore::write(SecretAddress address, QByteArray secret)
{
    if (m_refusing)
        co_return SecretError::failure;
    m_secrets.insert(key(address), std::move(secret));
    co_return std::nullopt;
}

QCoro::Task<std::optional<SecretError>> InMemorySecretStore::remove(SecretAddress address)
{
    if (m_refusing)
        co_return SecretError::failure;
    // Removing an absent address changes nothing and still reports no error, so only the refusing
    // flag can make this fail.
    m_secrets.remove(key(address));
    co_return std::nullopt;
}

std::optional<QByteArray> InMemorySecretStore::peek(const SecretAddress &address) const
{
    const auto found = m_secrets.constFind(key(address));
    if (found == m_secrets.constEnd())
        return std::nullopt;
    return *found;
}

void InMemorySecretStore::put(const SecretAddress &address, QByteArray secret)
{
    m_secrets.insert(key(address), std::move(secret));
}

} // namespace brisvane
