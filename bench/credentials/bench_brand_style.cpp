// Reading a brand style document as the store does: decode it, then validate it.
#include "credentials/QuorlenBrandStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

using brisvane::QuorlenBrandStyle;

static void BM_DecodeAndValidate(benchmark::State &state)
{
    const QByteArray document = QuorlenBrandStyle().encode();
    for (auto _ : state) {
        auto style = QuorlenBrandStyle::decode(document);
        const bool valid = style.ok() && !style->validate();
        benchmark::DoNotOptimize(valid);
        if (!valid)
            state.SkipWithError("the document did not pass");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document.size());
}
BENCHMARK(BM_DecodeAndValidate)->Unit(benchmark::kMicrosecond);

// The largest document the store takes: 16 stops on the rim and the face, and an unknown key
// filling it to 64,000 bytes.
static void BM_DecodeAndValidateLargest(benchmark::State &state)
{
    QuorlenBrandStyle style;
    style.rim.stops.clear();
    for (int i = 0; i < 16; ++i)
        style.rim.stops.append(QuorlenBrandStyle::Stop{.position = i / 15.0, .color = QStringLiteral("#e3dbeb")});
    style.face.stops = style.rim.stops;
    QJsonObject object = style.toJson();
    const qsizetype used = QJsonDocument(object).toJson(QJsonDocument::Compact).size();
    object.insert(QStringLiteral("notes"), QString(64'000 - used - 12, QLatin1Char('x')));
    const QByteArray document = QJsonDocument(object).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        auto decoded = QuorlenBrandStyle::decode(document);
        const bool valid = decoded.ok() && !decoded->validate();
        benchmark::DoNotOptimize(valid);
        if (!valid)
            state.SkipWithError("the document did not pass");
    }
    state.counters["bytes"] = double(document.size());
}
BENCHMARK(BM_DecodeAndValidateLargest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
