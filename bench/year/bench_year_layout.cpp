// Speed goal: the whole year scene rebuilds in under 5 ms. This measures its layout part: the
// wheel geometry, every event's orbit point, the 366 points of the spiral and the season
// events, for the shipped baseline (fifty years of events) and for a synthetic year of about
// 25 lunations with feasts, meteor showers and a comet. Hit testing runs on every pointer move.

#include "BaselineYear.h"
#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"
#include "support/ProjectionFixtures.h"
#include "year/YearHitTest.h"
#include "year/YearSeasons.h"
#include "year/YearWheelLayout.h"

#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

const QSizeF kScene(900, 700);

const BrisvaneProjection &baseline() { return testing::baselineYear(); }

const BrisvaneProjection &syntheticYear()
{
    static const BrisvaneProjection projection = [] {
        const QString first = QStringLiteral("2025-06-01");
        testing::ProjectionBuilder builder;
        const BrisvaneProjection sky = testing::syntheticSky(first, 25, QStringLiteral("2026-03-01"));
        // Only the events are taken over from the sky, so the centre date has to be set again on
        // this builder.
        for (const auto &e : sky.events())
            builder.event(e);
        const QList<std::pair<const char *, const char *>> seasons{
            {"2025-12-21", "Winter Solstice"}, {"2026-03-20", "Spring Equinox"},  {"2026-06-21", "Summer Solstice"},
            {"2026-09-23", "Autumn Equinox"},  {"2026-12-21", "Winter Solstice"}, {"2027-03-20", "Spring Equinox"}};
        // The date in the id keeps the two winter solstices and the two spring equinoxes apart,
        // since their titles and tags repeat. Counted from 1 March 2026, four of the six dates lie
        // within the following 365 days: 20 March 2026 is day 19, while 20 March 2027 is day 384.
        for (const auto &[day, tag] : seasons)
            builder.event(testing::makeEvent(QStringLiteral("season-") + day, "solar", day, QString::fromUtf8(tag), {tag}));
        const QStringList showers{"2026-01-03", "2026-04-22", "2026-05-06", "2026-08-12", "2026-10-21", "2026-12-14"};
        for (const QString &day : showers)
            builder.event(testing::makeEvent("shower-" + day, "celestial", day, "🌠 Meteor shower", {"meteor_shower"}));
        builder.event(testing::makeEvent("comet", "celestial", "2026-07-10", "☄️ Comet", {"comet"}));
        builder.centerDate(QStringLiteral("2026-03-01"));
        return builder.build();
    }();
    return projection;
}

struct YearLayout
{
    QList<QPointF> spiral;
    // The index is a position in the events of the projection that was laid out, so it must not be
    // used with another projection.
    QList<std::pair<qsizetype, QPointF>> events;
    YearSeasonEvents seasons;
};

YearLayout layOut(const BrisvaneProjection &projection)
{
    const YearWheelLayout::Geometry geometry(projection);
    YearLayout layout;
    layout.spiral.reserve(YearWheelLayout::futureDays + 1);
    // Both ends count: day 0 and day futureDays each get a point, hence the reserve of one more.
    for (qint64 d = 0; d <= YearWheelLayout::futureDays; ++d)
        layout.spiral.append(geometry.orbitPoint(d, kScene));
    const auto &events = projection.events();
    for (qsizetype i = 0; i < events.size(); ++i) {
        // An event without a day offset is skipped, as is one before the centre date or beyond the
        // last day. The offset is still worked out for every event, so a long projection costs
        // time even where few events are placed.
        const auto d = YearWheelLayout::dayOffset(events.at(i).start, projection.centerDate());
        if (d && *d >= 0 && *d <= YearWheelLayout::futureDays)
            layout.events.append({i, geometry.orbitPoint(*d, kScene)});
    }
    layout.seasons = seasonEvents(projection);
    return layout;
}

void BM_LayOutBaselineYear(benchmark::State &state)
{
    // Fetched before the loop, so that reading and decoding the baseline on first use isn't timed.
    const BrisvaneProjection &projection = baseline();
    qsizetype placed = 0;
    for (auto _ : state) {
        auto layout = layOut(projection);
        placed = layout.events.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["events"] = static_cast<double>(projection.events().size());
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_LayOutBaselineYear)->Unit(benchmark::kMicrosecond);

void BM_LayOutSyntheticYear(benchmark::State &state)
{
    const BrisvaneProjection &projection = syntheticYear();
    qsizetype placed = 0;
    for (auto _ : state) {
        auto layout = layOut(projection);
        placed = layout.events.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_LayOutSyntheticYear)->Unit(benchmark::kMicrosecond);

void BM_HitTestOnPointerMove(benchmark::State &state)
{
    const BrisvaneProjection &projection = baseline();
    const YearLayout layout = layOut(projection);
    QList<YearHitTarget> targets;
    for (const auto &[index, point] : layout.events) {
        const BrisvaneEvent &event = projection.events().at(index);
        // The box is 12 by 12 and centred on the mark: for a mark at (100, 100) it spans 94 to 106
        // each way.
        targets.append(YearHitTarget::eventMark(event.id, point, QRectF(point - QPointF(6, 6), QSizeF(12, 12))));
        // A holy day adds a second target under the same event id, so one placed event can give
        // two targets.
        if (event.type == QLatin1String("holy_day"))
            targets.append(YearHitTarget::feastHint(event.id, point + QPointF(0, 14), event.title, 6.5));
    }
    // (450, 350) is the middle of kScene written out, here and in the beams below, so these
    // numbers must change along with that size.
    targets.append(YearHitTarget::sun(QPointF(450, 350), 22));
    for (const auto &event : layout.seasons.equinoxes + layout.seasons.solstices)
        targets.append(YearHitTarget::seasonBeam(event.id, {QPointF(450, 350), QPointF(900, 350)}, 0.7));
    // Estimates 0.55 of the size per UTF-16 unit, so ten plain letters at 6.5 measure 35.75, and
    // no font is needed.
    const YearTextMeasurer measure = [](const QString &text, double size) { return text.size() * size * 0.55; };
    const std::optional<BrisvaneProjection> shown = projection;
    // An empty spot, so every step runs to its end.
    for (auto _ : state) {
        auto hit = hitTest(QPointF(5, 5), targets, shown, 1.7, measure);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["targets"] = static_cast<double>(targets.size());
}
BENCHMARK(BM_HitTestOnPointerMove)->Unit(benchmark::kMicrosecond);

} // namespace

// The stock main() creates no Qt application object, so nothing measured in this program may
// depend on font metrics.
BENCHMARK_MAIN();
