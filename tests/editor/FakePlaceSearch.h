#pragma once

#include "support/ManualTimer.h"

// A place search whose answers the test hands over when it likes, and a rest timer the test
// fires by hand, so that the order of answers and keystrokes is the test's own.

#include "editor/DebounceTimer.h"
#include "platform/placesearch/PlaceSearch.h"

#include <QCoro/QCoroTask>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace brisvane::testing {

template <typename Answer>
struct PendingCall
{
    QString argument;
    std::optional<Answer> answer;
    std::coroutine_handle<> waiting;

    bool answered() const { return answer.has_value(); }
    void give(Answer a)
    {
        answer.emplace(std::move(a));
        if (waiting)
            std::exchange(waiting, nullptr).resume();
    }
};

template <typename Answer>
struct PendingAwaiter
{
    std::shared_ptr<PendingCall<Answer>> call;
    bool await_ready() const { return call->answered(); }
    void await_suspend(std::coroutine_handle<> h) { call->waiting = h; }
    Answer await_resume() const { return *call->answer; }
};

// Records every call; cancel() only counts, so the test decides whether a superseded call
// ends in a cancellation or (as a careless search might) in a late answer.
class FakePlaceSearch final : public PlaceSearch
{
public:
    using Completion = Result<Suggestions, PlaceSearchFailure>;
    using Resolution = Result<PlaceLocation, PlaceSearchFailure>;

    std::vector<std::shared_ptr<PendingCall<Completion>>> completions;
    std::vector<std::shared_ptr<PendingCall<Resolution>>> resolutions;
    int cancels = 0;

    // A call never answered would keep its coroutine frame for good.
    ~FakePlaceSearch() override { endAll(); }

    QCoro::Task<Completion> complete(QString fragment) override
    {
        auto call = std::make_shared<PendingCall<Completion>>();
        call->argument = fragment;
        completions.push_back(call);
        // Named: GCC 12 destroys a temporary awaiter twice.
        PendingAwaiter<Completion> awaiter{call};
        co_return co_await awaiter;
    }
    QCoro::Task<Resolution> resolve(QString id) override
    {
        auto call = std::make_shared<PendingCall<Resolution>>();
        call->argument = id;
        resolutions.push_back(call);
        PendingAwaiter<Resolution> awaiter{call};
        co_return co_await awaiter;
    }
    void cancel() override { ++cancels; }

    QStringList fragments() const
    {
        QStringList out;
        for (const auto &c : completions)
            out << c->argument;
        return out;
    }

    void endAll()
    {
        for (const auto &c : completions)
            if (!c->answered())
                c->give(Completion::failure(PlaceSearchFailure::cancellation()));
        for (const auto &r : resolutions)
            if (!r->answered())
                r->give(Resolution::failure(PlaceSearchFailure::cancellation()));
    }

    static Completion found(std::initializer_list<PlaceSuggestion> suggestions) { return Suggestions(suggestions); }
    static Completion completionError(std::optional<PlaceSearchError> error)
    {
        return Completion::failure(PlaceSearchFailure{error});
    }
    static Resolution located(const QString &address, double latitude = 59.9, double longitude = 10.7)
    {
        return PlaceLocation{.title = QString(), .address = address, .latitude = latitude, .longitude = longitude};
    }
    static Resolution resolutionError(std::optional<PlaceSearchError> error)
    {
        return Resolution::failure(PlaceSearchFailure{error});
    }
};

inline PlaceSuggestion suggestion(const QString &title, const QString &subtitle, const QString &id)
{
    return {.title = title, .subtitle = subtitle, .id = id};
}

} // namespace brisvane::testing
