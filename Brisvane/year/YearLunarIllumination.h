#pragma once

#include "core/BrisvaneProjection.h"
#include "platform/scene/ScenePath.h"

#include <QList>
#include <optional>
#include <vector>

namespace brisvane {

class YearScenePlacement;

// One lunation as day offsets from the centre day: a new moon, the full moon after it and the
// next new moon (the full moon itself for the last, unfinished one).
struct YearLunation
{
    qint64 start = 0;
    qint64 full = 0;
    qint64 end = 0;
    bool operator==(const YearLunation &) const = default;
};

// Band widths in points: thin at a new moon, widest at the full moon.
inline constexpr double lunarBandNewMoonWidth = 2;
inline constexpr double lunarBandFullMoonWidth = 22;

// The lunations read from the "lunar" events' new and full moons alone, at any offset, in
// order; a pair of new moons without a full moon between them gives none.
QList<YearLunation> lunations(const BrisvaneProjection &projection);

// The band's width at a day: a cosine ease from new moon to full moon and back.
double lunarBandWidth(const YearLunation &lunation, qint64 day);

// The band's outline along the orbit over the part of the lunation within days 0..365;
// none when nothing of it lies there.
std::optional<ScenePath> lunarBandOutline(const YearLunation &lunation, const YearScenePlacement &placement);
std::vector<ScenePath> lunarIlluminationPaths(const std::optional<BrisvaneProjection> &projection,
                                              const YearScenePlacement &placement);

} // namespace brisvane
