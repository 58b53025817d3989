// Speed goal: with a session in the keychain, the account store adds under 5 ms before a
// window's first frame and no network wait. Measured: what runs before the first frame on
// the main thread: building the store (client, keychain access, defaults) and starting the
// session read, which answers on a later turn of the event loop; then the window's link.
// The in-memory keychain stands in for the Secret Service, whose answer arrives after the
// frame in any case.

#include "account/CalendarIdentityAccess.h"
#include "account/CalendarIdentityLink.h"
#include "account/CalendarIdentityStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/keychain/InMemorySecretStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

const CalendarAccountService &service()
{
    static const CalendarAccountService local = CalendarAccountService::local(QUrl(QStringLiteral("http://127.0.0.1:9")));
    return local;
}

void BM_StoreBeforeFirstFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("standard.json")));
    auto keychain = std::make_shared<InMemorySecretStore>();
    const CalendarOIDC::Session session{
        .accessToken = QStringLiteral("access"),
        .refreshToken = QStringLiteral("refresh"),
        .expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600),
        .user = CalendarOIDC::User{.sub = QStringLiteral("account-1"), .email = std::nullopt, .name = std::nullopt},
    };
    keychain->put(CalendarIdentityAccess::address(service()), session.encoded());

    for (auto _ : state) {
        auto access = std::make_shared<CalendarIdentityAccess>(*keychain, service());
        CalendarIdentityStore::Parts parts;
        parts.client = std::make_unique<CalendarIdentityClient>(service());
        parts.defaults = &defaults;
        parts.storeSession = [access](CalendarOIDC::Session s) { return access->save(std::move(s)); };
        parts.removeSession = [access] { return access->remove(); };
        parts.loadSession = [access] { return access->load(); };
        CalendarIdentityStore store(std::move(parts));
        auto restoring = store.restoreSession();
        CalendarIdentityLink link(store);
        benchmark::DoNotOptimize(store.signedIn());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreBeforeFirstFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
