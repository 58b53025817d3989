#pragma once

#include "PortableValues.h"
#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityStore.h"
#include "account/CalendarSettingsJournal.h"
#include "account/CalendarSyncTimer.h"
#include "core/Instant.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/InMemorySecretStore.h"
#include "support/FakeAccountService.h"
#include "support/ManualTimerOver.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// An account store over the fake account service on 127.0.0.1, a keychain in memory, user
// defaults in a folder of its own, a main window's settings and a wait the test fires.
namespace syncfixture {

using brisvane::CalendarIdentityStore;
using brisvane::CalendarPortablePreferences;
using brisvane::CalendarPreferencesError;
using Session = brisvane::CalendarOIDC::Session;

// The wait before a scheduled synchronisation, fired by the test and never by time.
using ManualSyncTimer = brisvane::testing::ManualTimerOver<brisvane::CalendarSyncTimer>;

// A main window's portable settings, read and applied the way the root view does: the
// settings are checked first, an absent year or sky leaves the window's own, and runic titles
// are never taken.
struct FakeWindow
{
    CalendarPortablePreferences device = portable::preferences();
    int applied = 0;
    // The user changing something again right after each apply.
    std::function<void(CalendarPortablePreferences &)> afterApply;

    brisvane::CalendarIdentityService::Read read()
    {
        return [this] { return device; };
    }
    brisvane::CalendarIdentityService::Apply apply()
    {
        return [this](const CalendarPortablePreferences &incoming) -> std::optional<CalendarPreferencesError> {
            if (auto refused = incoming.validate())
                return refused;
            ++applied;
            CalendarPortablePreferences next = incoming;
            next.showRunes = device.showRunes;
            if (!next.year)
                next.year = device.year;
            if (!next.sky)
                next.sky = device.sky;
            device = std::move(next);
            if (afterApply)
                afterApply(device);
            return std::nullopt;
        };
    }
};

struct SyncFixture
{
    brisvane::testing::FakeAccountService service;
    QTemporaryDir folder;
    std::unique_ptr<brisvane::UserDefaults> defaults;
    brisvane::InMemorySecretStore secrets;
    FakeWindow window;
    std::shared_ptr<ManualSyncTimer::Shared> timer = std::make_shared<ManualSyncTimer::Shared>();
    brisvane::Instant clock = brisvane::instantFromReferenceSeconds(820'000'000.5);

    bool start()
    {
        if (!folder.isValid() || !service.listen())
            return false;
        defaults = std::make_unique<brisvane::UserDefaults>(folder.filePath(QStringLiteral("standard.json")));
        return true;
    }

    QString subject() const { return service.account().sub; }

    // A live session of the service's account, as after a sign-in.
    Session signedIn()
    {
        const auto tokens = service.issueTokens();
        const auto &account = service.account();
        return Session{.accessToken = tokens.accessToken,
                       .refreshToken = tokens.refreshToken,
                       .expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600),
                       .user = brisvane::CalendarOIDC::User{.sub = account.sub, .email = account.email, .name = account.name}};
    }

    std::unique_ptr<CalendarIdentityStore> makeStore(std::optional<Session> session)
    {
        auto access = std::make_shared<brisvane::CalendarIdentityAccess>(secrets, service.service());
        CalendarIdentityStore::Parts parts{
            .client = std::make_unique<brisvane::CalendarIdentityClient>(service.service()),
            .defaults = defaults.get(),
            .storeSession = [access](Session stored) { return access->save(std::move(stored)); },
            .removeSession = [access] { return access->remove(); },
            .loadSession = {},
            .browser = nullptr,
            .now = [this] { return clock; },
            .tokenClock = {},
            .secrets = nullptr,
        };
        auto store = std::make_unique<CalendarIdentityStore>(std::move(parts), std::move(session));
        store->setSyncTimer(std::make_unique<ManualSyncTimer>(timer));
        return store;
    }

    // A signed-in store with the window's functions installed.
    std::unique_ptr<CalendarIdentityStore> configuredStore()
    {
        auto store = makeStore(signedIn());
        store->configure(window.read(), window.apply());
        return store;
    }

    // Fires the waiting synchronisation and waits for it to end; false when none was waiting.
    bool fire(CalendarIdentityStore &store)
    {
        const auto fired = std::exchange(timer->fired, nullptr);
        if (!fired)
            return false;
        fired();
        return QTest::qWaitFor([&store] { return !store.syncing(); });
    }

    std::optional<brisvane::CalendarSettingsJournal> storedJournal() const
    {
        auto loaded = brisvane::CalendarSettingsJournal::load(subject(), *defaults);
        return loaded ? loaded.value() : std::nullopt;
    }
};

} // namespace syncfixture
