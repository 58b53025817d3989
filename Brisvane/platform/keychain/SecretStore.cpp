/*
 * Gives the secret store interface its one out-of-line destructor definition.
 */
#include "platform/keychain/SecretStore.h"

namespace brisvane {

SecretStore::~SecretStore() = default;

} // namespace brisvane
