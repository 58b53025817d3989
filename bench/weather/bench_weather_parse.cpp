// Speed goal: one forecast answer (the compact fixture, 90 entries as MET sends them) turns
// into the current snapshot and the forecast hours in under 2 ms. Measured from the bytes of
// the shared cache's envelope, as the fetch receives them, through strict decoding and
// parsing; and the parsing alone, from a decoded document.

#include "core/DayKeys.h"
#include "weather/MetDocuments.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

QByteArray forecastAnswer()
{
    QFile file(QStringLiteral(BRISVANE_WEATHER_FIXTURES "/forecast-compact.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing forecast fixture");
    return R"({"met":{"fetchedAt":"2026-06-01T10:05:00Z","expiresAt":"2026-06-01T10:35:00Z",)"
           R"("revalidateAfter":"2026-06-01T10:35:00Z","stale":false,"raw":)" +
        file.readAll() + "}}";
}

const Instant kNow = utc::instant(2026, 6, 1, 10, 20);
const BrisvaneDayCelestialContext kToday{
    "2026-06-01", utc::instant(2026, 6, 1, 1, 57), utc::instant(2026, 6, 1, 20, 33), {}, {}, true, false, {}, {}};

void BM_DecodeAndParseForecast(benchmark::State &state)
{
    const QByteArray body = forecastAnswer();
    const CivilCalendar calendar(QTimeZone("Europe/Oslo"));
    qsizetype hours = 0;
    for (auto _ : state) {
        const auto answer = decodeMetForecastAnswer(body);
        if (!answer.ok())
            qFatal("%s", qPrintable(answer.error().message));
        const auto parsed = answer->met.raw.parsed(kToday, kNow, calendar);
        hours = parsed->forecast.size();
        benchmark::DoNotOptimize(parsed->snapshot);
    }
    state.counters["bytes"] = static_cast<double>(body.size());
    state.counters["hours"] = static_cast<double>(hours);
}
BENCHMARK(BM_DecodeAndParseForecast)->Unit(benchmark::kMicrosecond);

void BM_ParseDecodedForecast(benchmark::State &state)
{
    const auto answer = decodeMetForecastAnswer(forecastAnswer());
    const CivilCalendar calendar(QTimeZone("Europe/Oslo"));
    for (auto _ : state) {
        const auto parsed = answer->met.raw.parsed(kToday, kNow, calendar);
        benchmark::DoNotOptimize(parsed->forecast);
    }
}
BENCHMARK(BM_ParseDecodedForecast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
