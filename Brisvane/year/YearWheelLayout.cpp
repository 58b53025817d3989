/*
 * Turns day offsets into points on a slowly widening spiral and fits unit points to a viewport. A
 * Geometry gathers its anchors once, in its constructor; angle() reads them, unitPoint() adds the
 * radius and orbitPoint() centres the result in a size. The free functions that take a projection
 * build a Geometry for that one call, so a caller with many points does better to keep its own.
 */
#include "year/YearWheelLayout.h"

#include "core/DayKeys.h"
#include "year/YearSeasons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brisvane::YearWheelLayout {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInnerRadius = 0.35;
constexpr double kRadiusGrowth = 0.055;
constexpr double kAnchorlessStart = 2.28;

QPointF onCircle(double radius, double angle) { return {0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle)}; }

} // namespace

std::optional<qint64> dayOffset(const QString &eventDay, const QString &centerDay)
{
    const auto event = parseDayNumber(eventDay);
    if (!event)
        return std::nullopt;
    const auto center = parseDayNumber(centerDay);
    if (!center)
        return std::nullopt;
    return *event - *center;
}

Geometry::Geometry(const std::optional<BrisvaneProjection> &projection)
{
    if (!projection)
        return;
    QList<Anchor> found;
    for (const BrisvaneEvent &event : projection->events()) {
        if (event.type != QLatin1String("solar"))
            continue;
        const auto day = dayOffset(event.start, projection->centerDate());
        if (!day)
            continue;
        const auto season = seasonOf(event);
        if (!season)
            continue;
        found.append({*day, seasonAngle(*season)});
    }
    // A stable sort keeps events of one day in the projection's order, which the loop below relies
    // on when it keeps the first of them.
    std::stable_sort(found.begin(), found.end(), [](const Anchor &a, const Anchor &b) { return a.day < b.day; });
    for (Anchor anchor : found) {
        // Days and angles both grow strictly from anchor to anchor, so the divisor in angle() is
        // never zero. An angle of 1.5 after one of 6.0 becomes about 7.78.
        if (!m_anchors.isEmpty()) {
            const Anchor &last = m_anchors.constLast();
            if (anchor.day == last.day)
                continue; // the first event of a day wins
            // Lift by whole turns so the angle keeps growing with the day.
            while (anchor.angle <= last.angle)
                anchor.angle += 2 * kPi;
        }
        m_anchors.append(anchor);
    }
}

double Geometry::angle(qint64 d) const
{
    // One anchor gives no slope, so it is ignored as if there were none.
    if (m_anchors.size() < 2)
        return ((static_cast<double>(d) / 365.0) * 2) * kPi + kAnchorlessStart;
    const auto upperIt =
        std::upper_bound(m_anchors.cbegin(), m_anchors.cend(), d, [](qint64 day, const Anchor &a) { return day < a.day; });
    // Picks the pair of anchors to draw the line through. With anchors on days 10, 100 and 190,
    // day 5 gives i = 0 and the first pair, while days 100 and 300 both give i = 2 and the last
    // pair.
    const qsizetype i = upperIt == m_anchors.cend() ? m_anchors.size() - 1 : upperIt - m_anchors.cbegin();
    const Anchor &lower = m_anchors.at(std::max<qsizetype>(0, i - 1));
    const Anchor &upper = m_anchors.at(std::max<qsizetype>(1, i));
    return lower.angle +
        (upper.angle - lower.angle) * static_cast<double>(d - lower.day) / static_cast<double>(upper.day - lower.day);
}

QPointF Geometry::unitPoint(qint64 d) const
{
    const qint64 c = std::min(futureDays, std::max<qint64>(0, d));
    const double r = kInnerRadius + (static_cast<double>(c) / static_cast<double>(futureDays)) * kRadiusGrowth;
    return onCircle(r, angle(c));
}

QPointF Geometry::orbitPoint(qint64 d, QSizeF size) const
{
    const QPointF u = unitPoint(d);
    // In a size of 800 × 600 m is 600, so the unit point (0.85, 0.5) lands at (610, 300).
    const double m = std::min(size.width(), size.height());
    return {size.width() / 2 + (u.x() - 0.5) * m, size.height() / 2 + (u.y() - 0.5) * m};
}

QSizeF anchoredOffset(QPointF anchor, QSizeF viewport, double fromScale, double toScale, QSizeF offset)
{
    // Written as a negation so that a NaN scale returns here too, as zero and negative ones do.
    if (!(fromScale > 0))
        return offset;
    // Zooming from 1 to 2 gives k = -1: an anchor 100 right of the centre turns an offset of 0
    // into -100, and the content there, now 200 out, is back at 100.
    const double k = 1 - toScale / fromScale;
    return {offset.width() + (anchor.x() - viewport.width() / 2 - offset.width()) * k,
            offset.height() + (anchor.y() - viewport.height() / 2 - offset.height()) * k};
}

QPointF unitPoint(qint64 d)
{
    const double t = std::clamp(static_cast<double>(d) / 365.0, 0.0, 1.0);
    return onCircle(kInnerRadius + t * kRadiusGrowth, kAnchorlessStart + (t * 2) * kPi);
}

QPointF orbitPoint(qint64 d, QSizeF size, const std::optional<BrisvaneProjection> &projection)
{
    return Geometry(projection).orbitPoint(d, size);
}

QList<YearWheelPoint> eventPoints(const BrisvaneProjection &projection)
{
    const Geometry geometry(projection);
    QList<YearWheelPoint> points;
    for (const BrisvaneEvent &event : projection.events()) {
        const auto d = dayOffset(event.start, projection.centerDate());
        // Days outside the range are dropped here because Geometry::unitPoint() would clamp them
        // and pile them up at the spiral's ends.
        if (!d || *d < 0 || *d > futureDays)
            continue;
        points.append({event, *d, geometry.unitPoint(*d)});
    }
    return points;
}

QPointF point(QPointF u, QSizeF size, double scale, QSizeF offset)
{
    const double w = size.width();
    const double h = size.height();
    // The last term of each coordinate holds the centre still: with w = 400 and scale 2, u.x = 0.5
    // gives 400 - 200 = 200 before the offset.
    return {u.x() * w * scale + offset.width() + w * (1 - scale) / 2, u.y() * h * scale + offset.height() + h * (1 - scale) / 2};
}

} // namespace brisvane::YearWheelLayout
