// Speed goal: reconciling the account's settings document with the device's journal takes
// under 1 ms when both sides hold the full 100 custom eras and 100 sky presets. Each side
// has edited, added and deleted some of them, so every list rule runs. Measured: the whole
// reconcile (reading the document's settings, the three-way merge, decoding and validating
// the result), and the merge of the JSON values on its own.

#include "account/CalendarSettingsJournal.h"
#include "account/CalendarSettingsMerge.h"
#include "preferences/YearCountEra.h"

#include <benchmark/benchmark.h>

using namespace brisvane;

namespace {

// Builds the same era for the same number each time, so two sides differ only where startYear
// does. The remainders keep dates valid: months run 1 to 12 and days 1 to 28, which every month
// has. Number 30 gives 3 July, with startsAtOne true because it is even.
YearCountEra era(int n, qint64 startYear)
{
    return YearCountEra{.id = QStringLiteral("era-%1").arg(n),
                        .label = QStringLiteral("Era %1").arg(n),
                        .startYear = startYear,
                        .startMonth = 1 + n % 12,
                        .startDay = 1 + n % 28,
                        .rollover = YearCountRollover::anniversary,
                        .startsAtOne = n % 2 == 0,
                        .explanation = QStringLiteral("Counted from a day the user chose."),
                        .isPreset = false};
}

// As with eras, one field carries the edit, here the contrast. The four points lie at x 0, 0.25,
// 0.5 and 0.75; dividing by 4.0 rather than 4 keeps the fractions.
BrisvaneBackgroundPreset preset(int n, double contrast)
{
    QList<BrisvaneBackgroundColorPoint> points;
    for (int p = 0; p < 4; ++p)
        points.append({.id = QStringLiteral("p%1").arg(p), .hexRGBA = QStringLiteral("2040A0FF"), .x = p / 4.0, .y = 0.5});
    return BrisvaneBackgroundPreset{.id = QStringLiteral("preset-%1").arg(n),
                                    .name = QStringLiteral("Sky %1").arg(n),
                                    .points = points,
                                    .contrast = contrast,
                                    .texture = 0.3,
                                    .isBuiltIn = false};
}

// Joins two half-open ranges; the second is empty by default. numbers(5, 95, 200, 205) gives 5 to
// 94 and then 200 to 204, 95 numbers in all.
QList<int> numbers(int from, int to, int addedFrom = 0, int addedTo = 0)
{
    QList<int> out;
    for (int n = from; n < to; ++n)
        out.append(n);
    for (int n = addedFrom; n < addedTo; ++n)
        out.append(n);
    return out;
}

// An era and a preset for each number; `edit` changes every tenth.
CalendarPortablePreferences settings(const QList<int> &numbers, double edit)
{
    QList<YearCountEra> eras;
    QList<BrisvaneBackgroundPreset> presets;
    for (const int n : numbers) {
        // An edit of 0.7 puts every tenth era at 1070 and the others at 1000. For presets the
        // value is the contrast itself, so an edit of 0.5 leaves them all alike.
        eras.append(era(n, n % 10 == 0 ? 1000 + qint64(edit * 100) : 1000));
        presets.append(preset(n, n % 10 == 0 ? edit : 0.5));
    }
    QList<BrisvaneBackgroundColorPoint> skyPoints{
        {.id = QStringLiteral("a"), .hexRGBA = QStringLiteral("000000FF"), .x = 0, .y = 0}};
    return CalendarPortablePreferences{
        .weekStart = QStringLiteral("monday"),
        .showGregorianDates = true,
        .showRunes = false,
        .showWeatherInCalendar = true,
        .appIconAppearance = QStringLiteral("plain"),
        .fullMoonHue = QStringLiteral("golden"),
        .year = CalendarYearPreferences{.selectedID = QStringLiteral("era-30"), .customEras = eras},
        .sky = BrisvaneSkyPreferences{{.source = BrisvaneBackgroundSource::custom,
                                       .starfieldMode = BrisvaneStarfieldMode::always,
                                       .showsShootingStars = true,
                                       .showsRavens = false,
                                       .showsWeatherEffects = true,
                                       .points = skyPoints,
                                       .contrast = 0.4,
                                       .texture = 0.6,
                                       .sumarAccentHexRGBA = QStringLiteral("FFCC00FF"),
                                       .winterAccentHexRGBA = QStringLiteral("3366FFFF")},
                                      presets},
    };
}

struct Scenario
{
    CalendarSettingsJournal journal;
    CalendarAccountSettings document;
};

Scenario scenario()
{
    // 100 agreed eras and presets; each side deletes some the other keeps, adds five of its
    // own and edits every tenth.
    const auto agreed = settings(numbers(0, 100), 0.5);
    // Numbers 95 to 99 are gone on both sides, 0 to 4 only here and 90 to 94 only in the account.
    // Two deletions meet an edit: the account changed 0, the device changed 90. The tens from 10
    // to 80 are changed on both sides, with start years 1050 agreed, 1070 here and 1020 there.
    auto device = settings(numbers(5, 95, 200, 205), 0.7);
    auto account = settings(numbers(0, 90, 300, 305), 0.2);
    // The device keeps the agreed era-30, so the selection changes on one side only; both eras
    // exist on both sides.
    account.year->selectedID = QStringLiteral("era-20");
    // The document also carries an entry outside the key that holds these preferences.
    CalendarAccountJSON::Object values{{QStringLiteral("other.client"), CalendarAccountJSON(true)}};
    values.insert(CalendarPortablePreferences::kValuesKey, *account.toAccountJson());
    // The accepted and remote settings start out equal, so the differences to merge come from
    // pending or from the document.
    return Scenario{.journal = CalendarSettingsJournal{.accepted = agreed,
                                                       .pending = device,
                                                       .remote = agreed,
                                                       .lastSuccessfulSync = std::nullopt,
                                                       .mayUpload = true,
                                                       .adoptAccount = std::nullopt},
                    .document = CalendarAccountSettings{.schema = QString::fromLatin1(CalendarAccountSettings::kSchema),
                                                        .product = QString::fromLatin1(CalendarAccountSettings::kProduct),
                                                        .revision = 12,
                                                        .values = values}};
}

void BM_Reconcile(benchmark::State &state)
{
    const Scenario s = scenario();
    // One untimed trial first: a reconcile that fails could return early and give a time that
    // means nothing.
    if (!s.journal.reconcile(s.document).ok()) {
        state.SkipWithError("the scenario does not reconcile");
        return;
    }
    for (auto _ : state) {
        auto merged = s.journal.reconcile(s.document);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_Reconcile)->Unit(benchmark::kMicrosecond);

void BM_ThreeWayMergeOnly(benchmark::State &state)
{
    const Scenario s = scenario();
    // Encoding happens once, outside the timed loop, and the dereferences rely on scenario()
    // giving settings that encode and a remote that is set.
    const auto local = *s.journal.pending.toAccountJson();
    const auto base = *s.journal.accepted.toAccountJson();
    const auto previous = *s.journal.remote->toAccountJson();
    const auto remote = s.document.values.value(CalendarPortablePreferences::kValuesKey);
    for (auto _ : state) {
        // The merge gets pointers to the values above, which outlive the loop.
        auto merged = threeWayMerge(local, &base, &remote, &previous);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_ThreeWayMergeOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
