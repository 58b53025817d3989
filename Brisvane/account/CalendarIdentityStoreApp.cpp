#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "core/BrisvaneServiceSettings.h"
#include "platform/keychain/QtKeychainSecretStore.h"
#include "platform/webauth/BrowserWebAuthSession.h"
#include "platform/webauth/CallbackHandoff.h"

namespace brisvane {

namespace {

// The built-in account service, or the one BRISVANE_ACCOUNT_SERVICE_URL names (https, or
// http on 127.0.0.1 for a local test service).
CalendarAccountService accountService()
{
    const QUrl named(qEnvironmentVariable("BRISVANE_ACCOUNT_SERVICE_URL"));
    if (named.isEmpty() || !serviceSettings::isAllowedServiceUrl(named))
        return CalendarAccountService::builtIn();
    QUrl origin;
    origin.setScheme(named.scheme());
    origin.setHost(named.host());
    origin.setPort(named.port());
    return CalendarAccountService::local(origin);
}

} // namespace

std::unique_ptr<CalendarIdentityStore> CalendarIdentityStore::makeForApp(QObject *parent)
{
    const CalendarAccountService service = accountService();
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
