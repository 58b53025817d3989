#pragma once

#include "core/BrisvaneCycle.h"
#include "core/BrisvaneProjection.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace brisvane {

// The moon a band belongs to, and where a day stands to the moon's own day.
enum class MoonBandKind { fullMoon, newMoon };
enum class MoonBandPosition { before, exact, after };

struct MoonBand
{
    MoonBandKind kind = MoonBandKind::fullMoon;
    MoonBandPosition position = MoonBandPosition::exact;
    bool operator==(const MoonBand &) const = default;
};

// The projection's own events of a day key (the calendar model's per-day read).
using CanonicalEventsOf = std::function<QList<BrisvaneEvent>(const QString &dayKey)>;

// The projection's first moon-day record for the key; none without a projection or record.
std::optional<BrisvaneMoonDay> moonSample(const std::optional<BrisvaneProjection> &projection, const QString &dayKey);

// The band of a day: the moon's own day, the day before it or the day after it, the full
// moon winning over a new moon on the same day. With a lunation, only the days from its
// opening new moon through the next new moon can carry a moon.
std::optional<MoonBand> moonBand(const QString &dayKey, const BrisvaneCycle *within, const CanonicalEventsOf &canonicalEvents);

} // namespace brisvane
