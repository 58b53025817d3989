// Speed goal: reading the shipped story catalogue and resolving the topic of every story
// takes under 10 ms, once per process. Each iteration reads and decodes catalog.json and then
// resolves a topic for every story: the months by number and by a lunar event (the scanning
// rules), the weekdays, and every key as a story topic.

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreTopic.h"

#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

QList<CalendarLoreTopic> topics(const CalendarLoreCatalogue &catalogue)
{
    QList<CalendarLoreTopic> out;
    for (int n = 1; n <= 13; ++n) {
        out << CalendarLoreTopic::month(n);
        BrisvaneEvent moon;
        moon.id = QStringLiteral("lunar-new-%1").arg(n);
        moon.type = QStringLiteral("lunar");
        moon.title = QStringLiteral("🌑 New");
        moon.tags = {QStringLiteral("lunar"), QString::number(n), QStringLiteral("exact_time:12:00")};
        out << CalendarLoreTopic::event(moon);
    }
    for (const LunarWeekday day : lunarWeekday::allValues())
        out << CalendarLoreTopic::weekday(day);
    for (const QString &key : catalogue.stories().keys())
        out << CalendarLoreTopic::story(key);
    return out;
}

void BM_ReadCatalogueAndResolveTopics(benchmark::State &state)
{
    const auto probe = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
    if (!probe) {
        state.SkipWithError("the built catalogue does not load");
        return;
    }
    const QList<CalendarLoreTopic> all = topics(*probe);
    for (auto _ : state) {
        const auto catalogue = CalendarLoreCatalogue::load(QStringLiteral(BRISVANE_LORE_DIR));
        int found = 0;
        for (const CalendarLoreTopic &topic : all)
            found += topic.record(*catalogue) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["topics"] = double(all.size());
}
BENCHMARK(BM_ReadCatalogueAndResolveTopics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
