#pragma once

#include "platform/keychain/SecretStore.h"

namespace brisvane {

// The user's Secret Service (GNOME Keyring, KWallet) through qtkeychain. Secrets are never
// written to a plain file: qtkeychain's insecure fallback stays off, so a desktop without a
// Secret Service fails instead.
class QtKeychainSecretStore final : public SecretStore
{
public:
    QCoro::Task<Result<QByteArray, SecretError>> read(SecretAddress address) override;
    QCoro::Task<std::optional<SecretError>> write(SecretAddress address, QByteArray secret) override;
    QCoro::Task<std::optional<SecretError>> remove(SecretAddress address) override;
};

} // namespace brisvane
