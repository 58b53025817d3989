// Speed goal: finding the links of an event's text costs time in step with its length, also
// for a link followed by a long run of closing brackets (notes come from any inviter), and the
// card's link model finds them once per text it is given.

#include "editor/EventLinks.h"
#include "editor/views/EventLinksModel.h"

#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

QString linkThenBrackets(qsizetype closing) { return QStringLiteral("https://x.example/") + QString(closing, u')'); }

// Notes as an invitation carries them: a few paragraphs with a handful of links.
QString typicalNotes()
{
    QString notes;
    for (int i = 0; i < 8; ++i)
        notes += QStringLiteral("Agenda for the review (see https://docs.example/review/%1). Dial in with "
                                "zoommtg://zoom.us/join?confno=12345%1 or write to ana.berg@example.no.\n")
                     .arg(i);
    return notes;
}

void BM_TrailingBrackets(benchmark::State &state)
{
    const QString text = linkThenBrackets(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(eventLinks(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TrailingBrackets)->RangeMultiplier(4)->Range(1'250, 80'000)->Complexity()->Unit(benchmark::kMillisecond);

// The model's text set afresh (two texts in turn, so none is skipped as unchanged), against
// finding the links of the same text once: the two should cost about the same.
void modelSetsText(benchmark::State &state, const QString &text)
{
    EventLinksModel model;
    const QString texts[] = {text, text + u' '};
    int turn = 0;
    for (auto _ : state)
        model.setText(texts[turn++ % 2]);
}

void BM_FindLinksOnce_TypicalNotes(benchmark::State &state)
{
    const QString text = typicalNotes();
    for (auto _ : state)
        benchmark::DoNotOptimize(eventLinks(text));
}
BENCHMARK(BM_FindLinksOnce_TypicalNotes)->Unit(benchmark::kMicrosecond);

void BM_ModelSetText_TypicalNotes(benchmark::State &state) { modelSetsText(state, typicalNotes()); }
BENCHMARK(BM_ModelSetText_TypicalNotes)->Unit(benchmark::kMicrosecond);

void BM_ModelSetText_80000Brackets(benchmark::State &state) { modelSetsText(state, linkThenBrackets(80'000)); }
BENCHMARK(BM_ModelSetText_80000Brackets)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
