// Place search speed goals, on the gazetteer the build wrote from the full city list
// (about 135,000 places): a lookup for a two-letter fragment under 10 ms, and a keystroke
// that holds the main thread under 4 ms (the lookup itself runs on the search's own thread).

#include "platform/placesearch/GazetteerPlaceSearch.h"
#include "platform/placesearch/GazetteerReader.h"
#include "support/TaskRunner.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace brisvane;

namespace {

using Completion = Result<PlaceSearch::Suggestions, PlaceSearchFailure>;
using Clock = std::chrono::steady_clock;

const QString kGazetteer = QStringLiteral(BRISVANE_GAZETTEER);

std::unique_ptr<GazetteerReader> openReader(benchmark::State &state)
{
    auto opened = GazetteerReader::open(kGazetteer);
    if (!opened.ok()) {
        state.SkipWithError("no gazetteer");
        return nullptr;
    }
    return std::move(opened).value();
}

// (a) One lookup on the search's thread, as the reader runs it.
void BM_Lookup(benchmark::State &state, const char *fragment)
{
    auto reader = openReader(state);
    if (!reader)
        return;
    const QString text = QString::fromUtf8(fragment);
    std::size_t found = 0;
    for (auto _ : state) {
        auto answer = reader->suggestions(text);
        if (!answer.ok())
            state.SkipWithError("lookup failed");
        found = answer->size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["suggestions"] = double(found);
}
BENCHMARK_CAPTURE(BM_Lookup, one_letter_s, "s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, two_letters_os, "os")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, two_letters_sa, "sa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, accents_tromso, "tromso")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup, two_words_new_y, "new y")->Unit(benchmark::kMillisecond);

// ... and every two-letter fragment from "aa" to "zz": the mean per lookup, and the slowest.
void BM_LookupEveryTwoLetters(benchmark::State &state)
{
    auto reader = openReader(state);
    if (!reader)
        return;
    std::vector<QString> fragments;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            fragments.push_back(QString(QChar(a)) + QChar(b));
    double slowest = 0;
    double total = 0;
    std::int64_t lookups = 0;
    for (auto _ : state) {
        for (const QString &fragment : fragments) {
            const auto start = Clock::now();
            auto answer = reader->suggestions(fragment);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            benchmark::DoNotOptimize(answer);
            slowest = std::max(slowest, ms);
            total += ms;
            ++lookups;
        }
    }
    state.counters["mean_ms"] = total / double(lookups);
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_LookupEveryTwoLetters)->Unit(benchmark::kMillisecond);

// (b) A keystroke on the main thread: complete() up to its hand-off to the search's thread.
// The answer is awaited outside the measured time.
void BM_KeystrokeOnMainThread(benchmark::State &state)
{
    GazetteerPlaceSearch search(kGazetteer);
    testing::runTask(search.complete(QStringLiteral("o"))); // the file is open
    const QStringList fragments{QStringLiteral("o"), QStringLiteral("os"), QStringLiteral("osl"), QStringLiteral("oslo")};
    double slowest = 0;
    int i = 0;
    for (auto _ : state) {
        const QString &fragment = fragments[i++ % fragments.size()];
        const auto start = Clock::now();
        auto task = search.complete(fragment);
        const auto held = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(held);
        slowest = std::max(slowest, held * 1000);
        if (!testing::runTask(std::move(task)).ok())
            state.SkipWithError("completion failed");
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_KeystrokeOnMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ... and from keystroke to suggestions on the main thread, the wait included (during which
// the main thread is free).
void BM_KeystrokeToSuggestions(benchmark::State &state)
{
    GazetteerPlaceSearch search(kGazetteer);
    testing::runTask(search.complete(QStringLiteral("o")));
    for (auto _ : state) {
        if (!testing::runTask(search.complete(QStringLiteral("sa"))).ok())
            state.SkipWithError("completion failed");
    }
}
BENCHMARK(BM_KeystrokeToSuggestions)->Unit(benchmark::kMillisecond);

// ... and a fast typist: six keystrokes with no wait between them, then the last answer.
void BM_TypingBurst(benchmark::State &state)
{
    GazetteerPlaceSearch search(kGazetteer);
    testing::runTask(search.complete(QStringLiteral("o")));
    const QString word = QStringLiteral("tromsø");
    for (auto _ : state) {
        std::vector<QCoro::Task<Completion>> earlier;
        for (qsizetype n = 1; n < word.size(); ++n)
            earlier.push_back(search.complete(word.left(n)));
        if (!testing::runTask(search.complete(word)).ok())
            state.SkipWithError("completion failed");
        for (auto &task : earlier)
            testing::runTask(std::move(task));
    }
}
BENCHMARK(BM_TypingBurst)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
