#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace brisvane {

// The year scene's pan and zoom. The offset is in screen points (x right, y down) and has no
// bound; the scale always lies within minScale..maxScale.
class YearCamera
{
public:
    static constexpr double minScale = 0.85;
    static constexpr double maxScale = 4.5;

    YearCamera() = default;
    YearCamera(double scale, QSizeF offset);

    double scale() const { return m_scale; }
    QSizeF offset() const { return m_offset; }
    // Guards divisions only; the stored scale never falls below minScale.
    double divisor() const;

    void set(double scale, QSizeF offset);
    void pan(QSizeF delta);
    // `anchor` is in screen points of a view of size `viewport`; the content under it stays put.
    void zoom(double factor, QPointF anchor, QSizeF viewport);

    // The camera node: its scale and its position in scene coordinates.
    double nodeScale() const { return 1 / divisor(); }
    QPointF nodePosition(QSizeF sceneSize) const;
    // Where the "sun-parallax" node sits, so the Sun moves 92 % as far as the rest when panned.
    QPointF sunParallaxPosition() const;
    // Screen points to world units at the current zoom.
    double worldDistance(double screenPoints) const { return screenPoints / divisor(); }

    bool operator==(const YearCamera &) const = default;

private:
    double m_scale = 1;
    QSizeF m_offset{0, 0};
};

// Line families drawn at a constant width on screen whatever the zoom.
enum class YearStroke { orbitLine, orbitTickDay, orbitTickWeek, seasonBeam };

QString nodeName(YearStroke stroke);
std::optional<YearStroke> strokeFromNodeName(const QString &name);
double baseWidth(YearStroke stroke);
// The width to give the node in world units so it shows baseWidth on screen.
double worldWidth(YearStroke stroke, const YearCamera &camera);

} // namespace brisvane
