/*
 * Decides what a point in the year scene hits. Static builders fill in the fields that each kind
 * of YearHitTarget needs, and hitTest walks the list once per rule, returning at the first rule
 * that finds something. Targets carry only an event ID, which is looked up in the current
 * projection at the moment of the test. Tolerances given in screen points are divided by the
 * camera scale, so they feel equally large at any zoom above the scale floor.
 */
#include "year/YearHitTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisvane {

namespace {

constexpr double kFeastMargin = 4;
constexpr double kBeamMinWidth = 12;
constexpr double kNearestMark = 30;
constexpr double kLabelLineHeight = 1.2;

using Kind = YearHitTarget::Kind;

const BrisvaneEvent *eventWithID(const BrisvaneProjection &projection, const QString &id)
{
    // The Sun's target has an empty ID, and an empty ID must not match an event whose own ID is
    // empty.
    if (id.isEmpty())
        return nullptr;
    for (const BrisvaneEvent &event : projection.events()) {
        if (event.id == id)
            return &event;
    }
    return nullptr;
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    // Both ends coincide, so the division below would be by zero; the segment is treated as a
    // point.
    if (lengthSquared <= 0)
        return distance(p, a);
    // Clamping keeps the foot of the perpendicular on the segment. For p = (13, 4) and a segment
    // from (0, 0) to (10, 0), t is 1.3 and becomes 1, so the distance is taken to the end point
    // and is 5.
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0);
    return distance(p, a + ab * t);
}

// A stroke with round caps and joins covers exactly the points within half its width of the line.
bool onStroke(QPointF p, const QList<QPointF> &path, double width)
{
    if (path.isEmpty())
        return false;
    const double reach = width / 2;
    // A single point has no segment for the loop below, so it counts as a round dot of the
    // stroke's width.
    if (path.size() == 1)
        return distance(p, path.first()) <= reach;
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (distanceToSegment(p, path.at(i - 1), path.at(i)) <= reach)
            return true;
    }
    return false;
}

YearHit eventHit(const BrisvaneEvent &event) { return {.kind = YearHit::Kind::event, .event = event}; }

} // namespace

YearHitTarget YearHitTarget::feastHint(const QString &eventID, QPointF centre, const QString &text, double fontSize)
{
    YearHitTarget t;
    t.kind = Kind::feastHint;
    t.eventID = eventID;
    t.position = centre;
    t.text = text;
    t.fontSize = fontSize;
    return t;
}

YearHitTarget YearHitTarget::eventMark(const QString &eventID, QPointF origin, QRectF frame)
{
    YearHitTarget t;
    t.kind = Kind::eventMark;
    t.eventID = eventID;
    t.position = origin;
    t.frame = frame;
    return t;
}

YearHitTarget YearHitTarget::sun(QPointF centre, double radius)
{
    YearHitTarget t;
    t.kind = Kind::sun;
    t.position = centre;
    t.radius = radius;
    return t;
}

YearHitTarget YearHitTarget::seasonBeam(const QString &eventID, const QList<QPointF> &path, double lineWidth)
{
    YearHitTarget t;
    t.kind = Kind::seasonBeam;
    t.eventID = eventID;
    t.path = path;
    t.lineWidth = lineWidth;
    return t;
}

QRectF labelFrame(QPointF centre, const QString &text, double fontSize, const YearTextMeasurer &measure)
{
    // Without a measurer, or with a negative measurement, the width is 0. The frame keeps its
    // centre and height, so a feast hint can still be hit through its margin.
    const double width = std::max(0.0, measure ? measure(text, fontSize) : 0.0);
    const double height = fontSize * kLabelLineHeight;
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

std::optional<YearHit> hitTest(QPointF p, const QList<YearHitTarget> &targets,
                               const std::optional<BrisvaneProjection> &projection, double cameraScale,
                               const YearTextMeasurer &measure)
{
    if (!projection)
        return std::nullopt;
    // The floor keeps the divisions below finite when the scale is zero or negative. At scale 0.5
    // the 4-point margin becomes 8 scene units, at scale 2 it becomes 2.
    const double s = std::max(0.01, cameraScale);

    // Feast hints: the nearest grown frame's centre.
    const BrisvaneEvent *best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    const double margin = kFeastMargin / s;
    for (const YearHitTarget &t : targets) {
        if (t.kind != Kind::feastHint)
            continue;
        const QRectF frame = labelFrame(t.position, t.text, t.fontSize, measure);
        // Closed bounds: a point on the grown edge still counts.
        const QRectF grown = frame.adjusted(-margin, -margin, margin, margin);
        if (p.x() < grown.left() || p.x() > grown.right() || p.y() < grown.top() || p.y() > grown.bottom())
            continue;
        const BrisvaneEvent *event = eventWithID(*projection, t.eventID);
        if (!event)
            continue;
        const double d = distance(frame.center(), p);
        // The strict comparison keeps the earlier target when two centres are equally near.
        if (d < bestDistance) {
            best = event;
            bestDistance = d;
        }
    }
    if (best)
        return eventHit(*best);

    for (const YearHitTarget &t : targets) {
        // Marks with an empty frame are left to the last rule, which needs only their position.
        // Where frames overlap, the first in list order whose event still exists wins.
        if (t.kind != Kind::eventMark || t.frame.isEmpty() || !t.frame.contains(p))
            continue;
        if (const BrisvaneEvent *event = eventWithID(*projection, t.eventID))
            return eventHit(*event);
    }

    for (const YearHitTarget &t : targets) {
        // The radius is already in scene units, so unlike the other tolerances it isn't divided by
        // the camera scale.
        if (t.kind == Kind::sun && distance(p, t.position) <= t.radius)
            return YearHit{.kind = YearHit::Kind::sun, .event = {}};
    }

    // A thin beam is widened for the test only. At scale 0.5 the floor is 24 scene units, so a
    // beam 10 wide is hit up to 12 units from its centre line.
    const double beamWidthFloor = kBeamMinWidth / s;
    for (const YearHitTarget &t : targets) {
        if (t.kind != Kind::seasonBeam || !onStroke(p, t.path, std::max(t.lineWidth, beamWidthFloor)))
            continue;
        if (const BrisvaneEvent *event = eventWithID(*projection, t.eventID))
            return eventHit(*event);
    }

    // A found feast hint has already returned, so `best` is still null and `bestDistance` still
    // infinite here, and both can be used again.
    const double reach = kNearestMark / s;
    for (const YearHitTarget &t : targets) {
        if (t.kind != Kind::eventMark)
            continue;
        const double d = distance(t.position, p);
        if (d > reach || d >= bestDistance)
            continue;
        // The distance is recorded only once the event is found; otherwise a mark with no event
        // could hide a slightly farther one that has one.
        if (const BrisvaneEvent *event = eventWithID(*projection, t.eventID)) {
            best = event;
            bestDistance = d;
        }
    }
    if (best)
        return eventHit(*best);
    return std::nullopt;
}

} // namespace brisvane
