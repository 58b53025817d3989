/*
 * Holds the model's stores and fakes as public members of one struct, so a test can script them
 * before the model exists and read their counters afterwards. make() hands the model pointers to
 * these members and a clock that reads `now`, so the fixture must outlive the model and stay where
 * it is. The account fake is separate: make() does not pass it on.
 */
#pragma once

// A weather model over defaults files of its own, a fake position, scripted weather
// answers, a counted widget reload and a clock the test moves.

#include "platform/keychain/InMemorySecretStore.h"
#include "support/FakeLocationProvider.h"
#include "weather/FakeAmbientFetches.h"
#include "weather/model/BrisvaneAmbientModel.h"

#include <QTemporaryDir>
#include <memory>

namespace brisvane::testing {

class CountingReloader final : public WidgetReloader
{
public:
    int reloads = 0;
    void reloadTimelines(const QString &kind) override
    {
        // Other widget kinds leave the counter as it is.
        if (kind == QStringLiteral("BrisvaneLiveIconWidget"))
            ++reloads;
    }
};

// An account store whose signed-in subject the test sets.
class SwitchableAccount final : public WeatherAccountAccess
{
public:
    std::optional<QString> subject;
    AccountChanged changed;
    ApplyCredential apply;
    bool refreshSucceeds = true;
    int refreshes = 0;
    std::optional<WeatherAccessFailure> setFailure;
    int sets = 0;

    std::optional<QString> sessionSubject() const override { return subject; }
    // Keeps both callbacks and reports the current subject at once, so one set earlier arrives
    // without a signIn().
    void configureWeatherAccess(ApplyCredential applyCredential, AccountChanged accountChanged) override
    {
        apply = std::move(applyCredential);
        changed = std::move(accountChanged);
        changed(subject);
    }
    // Counts the call, ignores the access passed in and finishes without suspending; an empty
    // setFailure means success.
    QCoro::Task<std::optional<WeatherAccessFailure>> setWeatherAccess(std::optional<CalendarWeatherAccess>) override
    {
        ++sets;
        co_return setFailure;
    }
    QCoro::Task<bool> refreshWeatherAccess() override
    {
        ++refreshes;
        co_return refreshSucceeds;
    }
    void signIn(std::optional<QString> who)
    {
        // Stored before the callback runs, so sessionSubject() called from inside it already gives
        // the new subject.
        subject = std::move(who);
        if (changed)
            changed(subject);
    }
};

struct AmbientModelFixture
{
    // Declared first because the paths of both defaults files lie in it.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("standard.json"))};
    UserDefaults widgetStore{dir.filePath(QStringLiteral("group.json"))};
    FakeLocationProvider location{LocationAuthorization::authorized};
    FakeAmbientFetches fetches;
    CountingReloader widgets;
    InMemorySecretStore secrets;
    // Stands still after construction until advance() moves it.
    Instant now = currentInstant();
    // Declared last, so it is destroyed first, while the members it points to still exist.
    std::unique_ptr<BrisvaneAmbientModel> model;

    static constexpr double kLatitude = 59.91236;
    static constexpr double kLongitude = 10.75234;

    AmbientModelFixture()
    {
        location.setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = kLatitude, .longitude = kLongitude}));
        // Built again from `now`, so the forecast's times and expiry agree with the test's clock.
        fetches.prediction = FakeAmbientFetches::sample(now);
    }

    BrisvaneAmbientModel &make()
    {
        // Assignment alone would build the new model while the old one still used the same files
        // and fakes. Calling make() again thus acts like a restart over kept settings.
        model.reset();
        model = std::make_unique<BrisvaneAmbientModel>(AmbientWeatherServices{
            .defaults = &defaults,
            .widgetStore = &widgetStore,
            .location = &location,
            .fetches = &fetches,
            .widgets = &widgets,
            .secrets = &secrets,
            .clock = [this] { return now; },
            .calendar = {},
        });
        return *model;
    }

    BrisvaneAmbientModel &madeOn()
    {
        // Written before the model is built, so its constructor can already find it.
        defaults.setBool(BrisvaneAmbientModel::enabledKey, true);
        return make();
    }

    // Changes what the clock returns; event loop timers run no sooner.
    void advance(double seconds) { now = now + Seconds(seconds); }
};

} // namespace brisvane::testing
