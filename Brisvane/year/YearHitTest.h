#pragma once

#include "core/BrisvaneProjection.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace brisvane {

// Something in the year scene that the pointer can hit, in scene coordinates. The scene lists
// its targets in the order its world holds the nodes; that order breaks ties.
struct YearHitTarget
{
    enum class Kind { feastHint, eventMark, sun, seasonBeam };

    Kind kind = Kind::eventMark;
    QString eventID; // empty for the Sun
    QPointF position; // label centre, mark origin, or Sun centre (parallax included)
    QRectF frame; // an event mark's drawn frame; empty for containers
    QString text; // a feast hint's label
    double fontSize = 0; // a feast hint's font size
    double radius = 0; // the Sun's hit radius, in scene units
    QList<QPointF> path; // a season beam's centre line
    double lineWidth = 0;

    static YearHitTarget feastHint(const QString &eventID, QPointF centre, const QString &text, double fontSize);
    static YearHitTarget eventMark(const QString &eventID, QPointF origin, QRectF frame);
    static YearHitTarget sun(QPointF centre, double radius);
    static YearHitTarget seasonBeam(const QString &eventID, const QList<QPointF> &path, double lineWidth);
};

// What lies under the pointer.
struct YearHit
{
    enum class Kind { event, sun };
    Kind kind = Kind::sun;
    BrisvaneEvent event; // the projection's event, for Kind::event
    bool operator==(const YearHit &) const = default;
};

// The width of a text at a font size, in scene points.
using YearTextMeasurer = std::function<double(const QString &text, double fontSize)>;

// A centred label's frame: measured width, a line of 1.2 × the font size high.
QRectF labelFrame(QPointF centre, const QString &text, double fontSize, const YearTextMeasurer &measure);

// The first rule that finds something wins: feast hints (nearest centre, 4 screen points of
// margin), event marks by frame, the Sun, season beams (at least 12 screen points wide), then
// the nearest event mark within 30 screen points. Targets whose event is not in the projection
// are skipped.
std::optional<YearHit> hitTest(QPointF scenePoint, const QList<YearHitTarget> &targets,
                               const std::optional<BrisvaneProjection> &projection, double cameraScale,
                               const YearTextMeasurer &measure);

} // namespace brisvane
