// Reading the embedded baseline and finding the lunation around a day.
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

// Times how long it takes to decode the baseline and to find the lunation around a day in three
// ways: on a document just decoded, on one already used, and by walking. File reading stays
// outside the timed loops, and the last two benchmarks share one decoded projection. A baseline
// that cannot be opened ends the run through qFatal.
QByteArray baselineBytes()
{
    QFile file(QStringLiteral(BRISVANE_BASELINE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("build the baseline projection first: %s", BRISVANE_BASELINE);
    return file.readAll();
}

const BrisvaneProjection &baseline()
{
    // Decoded on the first call and kept for the process, so what one benchmark's lookups build is
    // there for the next.
    static const BrisvaneProjection projection = *decodeProjection(baselineBytes());
    return projection;
}

void BM_ParseBaseline(benchmark::State &state)
{
    const QByteArray bytes = baselineBytes();
    for (auto _ : state) {
        auto projection = decodeProjection(bytes);
        benchmark::DoNotOptimize(projection);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseBaseline)->Unit(benchmark::kMillisecond);

// The first lookup on a freshly read document also builds its lookup tables.
void BM_FirstCycleOnAFreshDocument(benchmark::State &state)
{
    const QByteArray bytes = baselineBytes();
    for (auto _ : state) {
        state.PauseTiming();
        const BrisvaneProjection fresh = *decodeProjection(bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(BrisvaneCycle::make(fresh, utc::instant(2026, 12, 16)));
    }
}
BENCHMARK(BM_FirstCycleOnAFreshDocument)->Unit(benchmark::kMillisecond);

void BM_CycleMake(benchmark::State &state)
{
    const BrisvaneProjection &projection = baseline();
    // An untimed lookup, so that the tables are built before the loop starts.
    BrisvaneCycle::make(projection, utc::instant(2026, 12, 16));
    qint64 day = utc::daysFromCivil(2000, 3, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BrisvaneCycle::make(projection, utc::startOfDay(day)));
        // 37 days is longer than a lunation, so consecutive calls land in different ones. The
        // 500th step reaches 25 October 2050, which is still looked up before the day wraps.
        day = day >= utc::daysFromCivil(2050, 10, 1) ? utc::daysFromCivil(2000, 3, 1) : day + 37;
    }
}
BENCHMARK(BM_CycleMake)->Unit(benchmark::kMicrosecond);

void BM_CycleMakeByWalking(benchmark::State &state)
{
    const BrisvaneProjection &projection = baseline();
    for (auto _ : state)
        benchmark::DoNotOptimize(BrisvaneCycle::makeByWalking(projection, utc::instant(2026, 12, 16)));
}
BENCHMARK(BM_CycleMakeByWalking)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
