#pragma once

#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "account/PortableValues.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "platform/webauth/FakeWebAuthSession.h"
#include "support/FakeAccountService.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace brisvane::testing {

// An account store on the fake account service at 127.0.0.1, with an in-memory keychain,
// its own defaults file and a browser the test plays.
struct IdentityFixture
{
    // The order of these members matters, as they are destroyed in reverse: store goes before
    // defaults, to which it was given a plain pointer, and access goes before the keychain and the
    // service it was built from.
    FakeAccountService fake;
    InMemorySecretStore keychain;
    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults;
    // Shared with the store, so the test can see which pages it opened and answer them.
    std::shared_ptr<FakeWebAuthSession> browser = std::make_shared<FakeWebAuthSession>();
    std::shared_ptr<CalendarIdentityAccess> access;
    // Null until make() is called.
    std::unique_ptr<CalendarIdentityStore> store;
    // The one window's settings, which synchronisation reads and writes.
    CalendarPortablePreferences device = portable::preferences();

    IdentityFixture()
    {
        // A failed QVERIFY would only return from this constructor and let the test run on without
        // a service, so the process stops instead.
        if (!fake.listen())
            qFatal("the fake account service could not listen");
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("standard.json")));
        access = std::make_shared<CalendarIdentityAccess>(keychain, fake.service());
    }

    // The store, signed in as the fake's account when asked.
    CalendarIdentityStore &make(bool signedIn)
    {
        CalendarIdentityStore::Parts parts;
        parts.client = std::make_unique<CalendarIdentityClient>(fake.service());
        parts.defaults = defaults.get();
        // Each callback holds its own copy of the shared pointer, so access lives as long as the
        // store can call it.
        parts.storeSession = [access = access](CalendarOIDC::Session s) { return access->save(std::move(s)); };
        parts.removeSession = [access = access] { return access->remove(); };
        parts.loadSession = [access = access] { return access->load(); };
        parts.browser = browser;
        std::optional<CalendarOIDC::Session> session;
        if (signedIn) {
            const FakeAccountService::Tokens tokens = fake.issueTokens();
            // Handed straight to the store; make() itself does not write it to the keychain. The
            // expiry lies an hour ahead, so the access token does not start out expired.
            session = CalendarOIDC::Session{
                .accessToken = tokens.accessToken,
                .refreshToken = tokens.refreshToken,
                .expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600),
                .user = CalendarOIDC::User{.sub = fake.account().sub, .email = fake.account().email, .name = fake.account().name},
            };
        }
        // A second call replaces the store, after which references returned earlier are no longer
        // valid.
        store = std::make_unique<CalendarIdentityStore>(std::move(parts), std::move(session));
        // Both callbacks capture this, so the fixture must stay in place while the store is in
        // use. Incoming settings are validated before they are assigned: a refusal returns its
        // error and leaves device as it was, while nullopt means accepted.
        store->configure([this] { return device; },
                         [this](const CalendarPortablePreferences &incoming) -> std::optional<CalendarPreferencesError> {
                             if (auto refused = incoming.validate())
                                 return refused;
                             device = incoming;
                             return std::nullopt;
                         });
        return *store;
    }

    // Plays the browser: once the store opened the authorisation page, answers as the service would.
    bool answerBrowser()
    {
        // Runs the event loop while waiting, which lets the store get as far as opening the page.
        // On a timeout the result is false, so callers should wrap the call in QVERIFY.
        if (!QTest::qWaitFor([this] { return browser->pending(); }))
            return false;
        return browser->deliverCallback(fake.authorize(browser->openedPages().last()));
    }
};

} // namespace brisvane::testing
