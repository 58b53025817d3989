#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "platform/keychain/QtKeychainSecretStore.h"
#include "platform/webauth/BrowserWebAuthSession.h"
#include "platform/webauth/CallbackHandoff.h"

namespace brisvane {

std::unique_ptr<CalendarIdentityStore> CalendarIdentityStore::makeForApp(QObject *parent)
{
    // Always the built-in service: tests reach a local one through the store's own parts.
    const CalendarAccountService &service = CalendarAccountService::builtIn();
    auto secrets = std::make_unique<QtKeychainSecretStore>();
    auto access = std::make_shared<CalendarIdentityAccess>(*secrets, service);
    Parts parts;
    parts.client = std::make_unique<CalendarIdentityClient>(service);
    parts.storeSession = [access](Session session) { return access->save(std::move(session)); };
    parts.removeSession = [access] { return access->remove(); };
    parts.loadSession = [access] { return access->load(); };
    parts.browser = std::make_shared<BrowserWebAuthSession>(CallbackHandoff::forApp());
    parts.secrets = std::move(secrets);
    auto store = std::make_unique<CalendarIdentityStore>(std::move(parts), std::nullopt, parent);
    // The keychain answers while the first window draws; the store signs in when it does.
    store->restoreSession();
    return store;
}

} // namespace brisvane
