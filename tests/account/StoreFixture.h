/*
 * Runs a CalendarIdentityStore against fakes and lets a test wait for its asynchronous work. The
 * constructor starts the service and opens the defaults, make() then builds the store on them, and
 * answerBrowser() answers a sign-in page the store has opened. Keychain, defaults and clock belong
 * to the fixture, so their state carries over when make() builds another store. Started follows a
 * task that runs on while the test does other things.
 */
#pragma once

#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "platform/webauth/FakeWebAuthSession.h"
#include "support/FakeAccountService.h"
#include "support/TaskRunner.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace brisvane::testing {

// A store on the fake account service at 127.0.0.1, an in-memory keychain, its own defaults
// file and a browser the test drives.
struct StoreFixture
{
    FakeAccountService fake;
    InMemorySecretStore keychain;
    QTemporaryDir folder;
    // The store gets a bare pointer to this object, so it's declared before the store and
    // destroyed after it.
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeWebAuthSession> browser = std::make_shared<FakeWebAuthSession>();
    std::shared_ptr<CalendarIdentityAccess> access;
    std::unique_ptr<CalendarIdentityStore> store;
    QDateTime clock = QDateTime::currentDateTimeUtc();
    bool clockFixed = false;
    int removals = 0;

    StoreFixture()
    {
        if (!fake.listen())
            qFatal("the fake account service could not listen");
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("standard.json")));
        access = std::make_shared<CalendarIdentityAccess>(keychain, fake.service());
    }

    // The store, signed in with `session` when one is given.
    CalendarIdentityStore &make(std::optional<CalendarOIDC::Session> session = std::nullopt)
    {
        CalendarIdentityStore::Parts parts;
        parts.client = std::make_unique<CalendarIdentityClient>(fake.service());
        parts.defaults = defaults.get();
        parts.storeSession = [access = access](CalendarOIDC::Session s) { return access->save(std::move(s)); };
        parts.removeSession = [this] {
            ++removals;
            return access->remove();
        };
        parts.loadSession = [access = access] { return access->load(); };
        parts.browser = browser;
        // Reads both fields at each call, so a test may fix or move the clock after make().
        parts.tokenClock = [this] { return clockFixed ? clock : QDateTime::currentDateTimeUtc(); };
        // A second call replaces the store and leaves earlier references dangling. The given
        // session goes only to the constructor; make() itself doesn't put it in the keychain.
        store = std::make_unique<CalendarIdentityStore>(std::move(parts), std::move(session));
        return *store;
    }

    // A live session at the fake, its access token valid for `seconds` more.
    CalendarOIDC::Session session(qint64 seconds = 3600)
    {
        const FakeAccountService::Tokens tokens = fake.issueTokens();
        // The expiry is counted on the same clock that tokenClock reads, so zero or negative
        // `seconds` give a session that has already run out.
        return CalendarOIDC::Session{
            .accessToken = tokens.accessToken,
            .refreshToken = tokens.refreshToken,
            .expiresAt = (clockFixed ? clock : QDateTime::currentDateTimeUtc()).addSecs(seconds),
            .user = CalendarOIDC::User{.sub = fake.account().sub, .email = fake.account().email, .name = fake.account().name},
        };
    }

    std::optional<CalendarOIDC::Session> stored() { return runTask(access->load()); }

    int requestsTo(const QUrl &url) const { return int(fake.requestsTo(url.path().toUtf8()).size()); }
    int tokenRequests() const { return int(fake.requestsTo(FakeAccountService::kTokenPath).size()); }

    // Plays the browser: once the store opened the authorisation page, answers it as the
    // service would.
    bool answerBrowser()
    {
        if (!QTest::qWaitFor([this] { return browser->pending(); }))
            return false;
        return browser->deliverCallback(fake.authorize(browser->openedPages().last()));
    }
};

// A task started now and kept running; the test waits for `done`.
template <typename T>
struct Started
{
    std::optional<T> out;
    bool done = false;
    QCoro::Task<> keep;

    // The task runs at once, up to its first suspension. `keep` is declared last so that the other
    // members are initialised before run() writes to them; otherwise their initialisers would wipe
    // the result of a task that ends immediately.
    explicit Started(QCoro::Task<T> work)
        : keep(run(std::move(work), this))
    {
    }
    // run() holds this object's address, so the object can't be copied and must live until the
    // task ends.
    Started(const Started &) = delete;

private:
    static QCoro::Task<> run(QCoro::Task<T> work, Started *self)
    {
        T value = co_await work;
        self->out.emplace(std::move(value));
        // Set last, so a test that sees `done` finds `out` filled.
        self->done = true;
    }
};

// An optional can't hold void, so a task without a result gets this form with only the flag.
template <>
struct Started<void>
{
    bool done = false;
    QCoro::Task<> keep;

    explicit Started(QCoro::Task<> work)
        : keep(run(std::move(work), this))
    {
    }
    Started(const Started &) = delete;

private:
    static QCoro::Task<> run(QCoro::Task<> work, Started *self)
    {
        co_await work;
        // Reached only when the work ends without throwing.
        self->done = true;
    }
};

} // namespace brisvane::testing
