#pragma once

#include "platform/keychain/SecretStore.h"

#include <QHash>
#include <QPair>

namespace brisvane {

// Secrets held in this object, for tests of the layers above. A refusing store answers every
// call with a failure and changes nothing, as a locked keychain would.
class InMemorySecretStore final : public SecretStore
{
public:
    QCoro::Task<Result<QByteArray, SecretError>> read(SecretAddress address) override;
    QCoro::Task<std::optional<SecretError>> write(SecretAddress address, QByteArray secret) override;
    QCoro::Task<std::optional<SecretError>> remove(SecretAddress address) override;

    void setRefusing(bool refusing) { m_refusing = refusing; }
    qsizetype size() const { return m_secrets.size(); }
    // Reads without a task, for test checks.
    std::optional<QByteArray> peek(const SecretAddress &address) const;
    // Stores without a task, for test set-up.
    void put(const SecretAddress &address, QByteArray secret);

private:
    using Key = QPair<QString, QString>;
    static Key key(const SecretAddress &address) { return {address.service, address.account}; }

    QHash<Key, QByteArray> m_secrets;
    bool m_refusing = false;
};

} // namespace brisvane
