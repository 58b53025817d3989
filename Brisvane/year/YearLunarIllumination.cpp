/*
 * Turns the projection's lunar events into closed outlines that swell toward each full moon along
 * the orbit. The events become sorted day offsets, neighbouring new moons with a full moon between
 * them become lunations, and each lunation is traced day by day on both sides of the orbit.
 * Offsets may lie outside the wheel until lunarBandOutline clips them, because the width at the
 * wheel's edge depends on the true start and end.
 */
#include "year/YearLunarIllumination.h"

#include "year/YearScenePlacement.h"
#include "year/YearWheelLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisvane {

namespace {

struct LunarDay
{
    qint64 offset = 0;
    bool newMoon = false;
    bool fullMoon = false;
};

QList<LunarDay> sortedLunarDays(const BrisvaneProjection &projection)
{
    QList<LunarDay> days;
    for (const BrisvaneEvent &event : projection.events()) {
        if (event.type != QLatin1String("lunar"))
            continue;
        const auto offset = YearWheelLayout::dayOffset(event.start, projection.centerDate());
        if (!offset)
            continue;
        days.append({.offset = *offset, .newMoon = event.isNewMoon(), .fullMoon = event.isFullMoon()});
    }
    // The pairing in lunations relies on ascending offsets. Events on the same day keep the
    // projection's order.
    std::stable_sort(days.begin(), days.end(), [](const LunarDay &a, const LunarDay &b) { return a.offset < b.offset; });
    return days;
}

// The first full moon in order whose offset lies strictly between the bounds.
std::optional<qint64> fullMoonBetween(const QList<LunarDay> &days, qint64 after, std::optional<qint64> before)
{
    for (const LunarDay &day : days) {
        // With both bounds strict, a full moon on the same day as a new moon doesn't count, so
        // `full` is later than `start` in every lunation. Without `before` the search is
        // open-ended.
        if (day.fullMoon && day.offset > after && (!before || day.offset < *before))
            return day.offset;
    }
    return std::nullopt;
}

double eased(double from, double to, double fromWidth, double toWidth, double day)
{
    // An empty span would divide by zero below, so it gives the final width at once.
    if (from == to)
        return toWidth;
    const double u = std::clamp((day - from) / (to - from), 0.0, 1.0);
    // The cosine makes the width change slowly at both ends and fastest in the middle. From 2 to
    // 22 over days 0 to 14, day 7 gives u = 0.5 and a width of 12.
    return fromWidth + (toWidth - fromWidth) * (1 - std::cos(u * std::numbers::pi)) / 2;
}

} // namespace

QList<YearLunation> lunations(const BrisvaneProjection &projection)
{
    const QList<LunarDay> days = sortedLunarDays(projection);
    QList<qint64> newMoons;
    for (const LunarDay &day : days) {
        if (day.newMoon)
            newMoons.append(day.offset);
    }
    QList<YearLunation> out;
    // Each new moon is paired with the next one. Two new moons on the same day leave no room for a
    // full moon and give nothing.
    for (qsizetype i = 0; i + 1 < newMoons.size(); ++i) {
        const qint64 a = newMoons.at(i);
        const qint64 b = newMoons.at(i + 1);
        if (const auto full = fullMoonBetween(days, a, b))
            out.append({.start = a, .full = *full, .end = b});
    }
    if (!newMoons.isEmpty()) {
        const qint64 a = newMoons.constLast();
        if (a < YearWheelLayout::futureDays) {
            // With no later new moon to close it, the lunation ends at its full moon, so its band
            // stops at full width instead of thinning again.
            if (const auto full = fullMoonBetween(days, a, std::nullopt))
                out.append({.start = a, .full = *full, .end = *full});
        }
    }
    return out;
}

double lunarBandWidth(const YearLunation &l, qint64 day)
{
    const auto d = static_cast<double>(day);
    const auto s = static_cast<double>(l.start);
    const auto f = static_cast<double>(l.full);
    const auto e = static_cast<double>(l.end);
    // The full moon's own day belongs to the growing half, so an unfinished lunation, whose end is
    // its full moon, doesn't reach the second half within its span.
    if (day <= l.full)
        return eased(s, f, lunarBandNewMoonWidth, lunarBandFullMoonWidth, d);
    return eased(f, e, lunarBandFullMoonWidth, lunarBandNewMoonWidth, d);
}

std::optional<ScenePath> lunarBandOutline(const YearLunation &lunation, const YearScenePlacement &placement)
{
    // Only the days are clipped; the width still follows the whole lunation. With a start at -10
    // and a full moon at 5, the band enters the wheel at day 0 already 17 wide.
    const qint64 lo = std::max<qint64>(0, lunation.start);
    const qint64 hi = std::min(YearWheelLayout::futureDays, lunation.end);
    // An outline needs at least two days. This also means that the last day of the wheel has a
    // previous day to take its tangent from.
    if (lo >= hi)
        return std::nullopt;
    std::vector<ScenePoint> left;
    std::vector<ScenePoint> right;
    for (qint64 d = lo; d <= hi; ++d) {
        const ScenePoint p = placement.scenePoint(d);
        const qint64 next = std::min(YearWheelLayout::futureDays, d + 1);
        // At the last day the previous one gives the tangent, still pointing toward later days.
        const bool forward = next != d;
        const ScenePoint q = placement.scenePoint(forward ? next : d - 1);
        const double tx = forward ? q.x - p.x : p.x - q.x;
        const double ty = forward ? q.y - p.y : p.y - q.y;
        // The lower limit avoids a division by zero when two neighbouring days fall on the same
        // point.
        const double k = std::max(0.001, std::hypot(tx, ty));
        // The tangent turned by a quarter gives the normal; half the width is laid off along it to
        // either side of the orbit.
        const double nx = -ty / k;
        const double ny = tx / k;
        const double h = lunarBandWidth(lunation, d) / 2;
        left.push_back({p.x + nx * h, p.y + ny * h});
        right.push_back({p.x - nx * h, p.y - ny * h});
    }
    // The right side is appended backwards, so the outline runs out along one side and returns
    // along the other. In forward order it would cross itself.
    left.insert(left.end(), right.rbegin(), right.rend());
    return ScenePath::polygon(left);
}

std::vector<ScenePath> lunarIlluminationPaths(const std::optional<BrisvaneProjection> &projection,
                                              const YearScenePlacement &placement)
{
    std::vector<ScenePath> paths;
    if (!projection)
        return paths;
    for (const YearLunation &lunation : lunations(*projection)) {
        if (auto outline = lunarBandOutline(lunation, placement))
            paths.push_back(std::move(*outline));
    }
    return paths;
}

} // namespace brisvane
