#pragma once

#include "core/BrisvaneProjection.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace brisvane {

// A projection event placed on the wheel.
struct YearWheelPoint
{
    BrisvaneEvent event;
    qint64 dayOffset = 0; // 0 to futureDays
    QPointF unitPoint;
    bool operator==(const YearWheelPoint &) const = default;
};

// The wheel's pure geometry. Unit space has the centre at (0.5, 0.5) and y downward; angle 0
// points along +x and grows toward +y, so the year runs clockwise on screen.
namespace YearWheelLayout {

// The wheel shows day offsets 0 to 365 after the centre day.
inline constexpr qint64 futureDays = 365;

// Whole UTC days from the centre day to the event day; none when either key is malformed.
std::optional<qint64> dayOffset(const QString &eventDay, const QString &centerDay);

// The spiral tied to the projection's equinoxes and solstices.
class Geometry
{
public:
    struct Anchor
    {
        qint64 day = 0;
        double angle = 0;
        bool operator==(const Anchor &) const = default;
    };

    Geometry() = default;
    explicit Geometry(const std::optional<BrisvaneProjection> &projection);

    const QList<Anchor> &anchors() const { return m_anchors; }
    // Radians; interpolated between anchors, extrapolated beyond the first and last pair.
    double angle(qint64 dayOffset) const;
    // The offset is clamped to 0..futureDays.
    QPointF unitPoint(qint64 dayOffset) const;
    // The unit point centred in `size` and scaled by its shorter side; y downward.
    QPointF orbitPoint(qint64 dayOffset, QSizeF size) const;

    bool operator==(const Geometry &) const = default;

private:
    QList<Anchor> m_anchors;
};

// The offset after a zoom from `fromScale` to `toScale` that keeps the content under `anchor`
// (screen points, y downward) still.
QSizeF anchoredOffset(QPointF anchor, QSizeF viewport, double fromScale, double toScale, QSizeF offset);

// The spiral without anchors: day 0 at 2.28 radians, one turn per 365 days.
QPointF unitPoint(qint64 dayOffset);
QPointF orbitPoint(qint64 dayOffset, QSizeF size, const std::optional<BrisvaneProjection> &projection);
// The events of days 0 to 365, in the document's order.
QList<YearWheelPoint> eventPoints(const BrisvaneProjection &projection);
// A unit point spread over `size`, scaled by `scale` about the centre, then shifted.
QPointF point(QPointF unitPoint, QSizeF size, double scale, QSizeF offset);

} // namespace YearWheelLayout
} // namespace brisvane
