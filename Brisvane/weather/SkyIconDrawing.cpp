#include "weather/SkyIconDrawing.h"

#include "weather/SkyIconFrame.h"
#include "weather/SkyIconOutlines.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <initializer_list>

namespace brisvane::skyIcon {

namespace {

constexpr quint32 moonColour = 0xB8C5D6;
const QColor clear(0, 0, 0, 0);

// The platform's default stroke: butt caps, miter joins with limit 10, no dash.
QPen pen(const QColor &c, double width, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen p(c, width, Qt::SolidLine, cap, join);
    p.setMiterLimit(10);
    return p;
}

void stroke(QPainter &painter, const QPainterPath &path, const QPen &p) { painter.strokePath(path, p); }

// Evenly spaced colours from radius r0 to r1 about `centre`; inside r0 the first colour.
QRadialGradient radial(QPointF centre, double r0, double r1, std::initializer_list<QColor> colours)
{
    QRadialGradient g(centre, r1);
    const double n = static_cast<double>(colours.size()) - 1;
    int i = 0;
    for (const QColor &c : colours)
        g.setColorAt((r0 + (r1 - r0) * (i++ / n)) / r1, c);
    return g;
}

QPainterPath circle(QPointF centre, double r)
{
    QPainterPath p;
    p.addEllipse(centre, r, r);
    return p;
}

QPainterPath ellipseIn(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return p;
}

QPainterPath moonLit(double illumination)
{
    constexpr double k = 0.5522847498307936;
    const double m = moonTerminator(illumination);
    QPainterPath p;
    p.moveTo(16, 2);
    p.cubicTo(23.73198649763111, 2, 30, 8.268013502368891, 30, 16);
    p.cubicTo(30, 23.73198649763111, 23.73198649763111, 30, 16, 30);
    p.cubicTo(16 + m * k, 30, 16 + m, 23.73198649763111, 16 + m, 16);
    p.cubicTo(16 + m, 8.268013502368891, 16 + m * k, 2, 16, 2);
    p.closeSubpath();
    return p;
}

// The moon disc at (12.8, 9.8), radius 7.7. The lit region is intersected with each later
// shape rather than clipped to, which keeps its edge smooth.
void drawMoon(QPainter &painter, const BrisvaneMoonDay &moon)
{
    painter.save();
    painter.translate(12.8, 9.8);
    painter.scale(0.55, 0.55);
    painter.translate(-16, -16);
    if (moonMirrored(moon.phaseFraction)) {
        painter.translate(32, 0);
        painter.scale(-1, 1);
    }
    const QPainterPath disc = circle(QPointF(16, 16), 14);
    painter.fillPath(disc, colour(moonColour, 0.18));
    const MoonLight light = moonLight(moon.illumination);
    if (light != MoonLight::none) {
        const bool whole = light == MoonLight::full;
        const QPainterPath lit = whole ? disc : moonLit(moon.illumination).intersected(disc);
        const auto within = [&](const QPainterPath &shape) { return whole ? shape : shape.intersected(lit); };
        painter.fillPath(lit, colour(moonColour));
        QPainterPath craters = ellipseIn(7, 7.5, 8, 7);
        craters.addPath(ellipseIn(15.5, 16.5, 7, 7));
        craters.addPath(ellipseIn(21, 8, 4, 4));
        craters.addPath(ellipseIn(8.3, 21.3, 3.4, 3.4));
        craters.setFillRule(Qt::WindingFill);
        painter.fillPath(within(craters), colour(0x29384A, 0.16));
        QPainterPathStroker stroker;
        stroker.setWidth(1);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setMiterLimit(10);
        painter.fillPath(within(stroker.createStroke(skyOutlines::moonHighlights())), colour(0xFFFFFF, 0.16));
        painter.fillPath(lit, radial(QPointF(10.24, 8), 0, 25.6, {colour(0xFFFFFF, 0.2), clear, colour(0x172337, 0.35)}));
    }
    painter.restore();
}

void drawSunEvent(QPainter &painter, const SunEventPose &pose)
{
    painter.save();
    painter.setClipRect(QRectF(0, 0, 40, 34), Qt::IntersectClip);
    painter.translate(pose.centre);
    painter.scale(pose.scale, pose.scale);
    painter.translate(-16, -34);
    const QRadialGradient rayFill = radial(QPointF(16, 34), 6.65, 19, {colour(0xFFC760, 0.95), colour(0xEE9B35, 0.65), clear});
    for (int i = 0; i < 8; ++i) {
        painter.save();
        painter.translate(16, 34);
        painter.rotate(45 * i + pose.rayTurn);
        painter.translate(-16, -34);
        painter.fillPath(skyOutlines::eventRay(), rayFill);
        painter.restore();
    }
    const QPainterPath disc = circle(QPointF(16, 34), 9);
    painter.fillPath(disc, colour(0xFFAD50));
    stroke(painter, disc, pen(colour(0xE89228), 2));
    painter.fillPath(circle(QPointF(16, 34), 8), radial(QPointF(12, 30), 0, 10, {colour(0xFFF3B7, 0.7), clear}));
    stroke(painter, skyOutlines::eventHighlight(), pen(colour(0xFFF3B7, 0.55), 0.8, Qt::RoundCap));
    painter.restore();
}

void drawMilestone(QPainter &painter, const Frame &f)
{
    const QPainterPath mark = circle(QPointF(29, 8), f.milestoneRadius);
    painter.fillPath(mark, f.newMoonMilestone ? colour(0x30343B, 0.95) : colour(moonColour, 0.3));
    QPen dashed = pen(colour(0x9AA9BA), 1);
    dashed.setDashPattern({2, 1.6});
    stroke(painter, mark, dashed);
    QPainterPath craters = ellipseIn(25, 4, 4, 4);
    craters.addPath(ellipseIn(30.5, 8.5, 3, 3));
    painter.fillPath(craters, colour(0x111923, 0.2));
}

void drawSun(QPainter &painter, const SunPose &pose)
{
    painter.save();
    painter.translate(12, 10);
    painter.scale(pose.scale, pose.scale);
    painter.translate(-12, -10);
    painter.setOpacity(painter.opacity() * pose.opacity);
    const QPainterPath disc = circle(QPointF(12, 10), 4);
    painter.fillPath(disc, colour(0xFFCD5D));
    stroke(painter, disc, pen(colour(0xD99B26), 1.5));
    stroke(painter, skyOutlines::sunRays(), pen(colour(0xD99B26), 1.5));
    painter.restore();
}

void drawPrecipitation(QPainter &painter, const Frame &f)
{
    const QPen dropPen = pen(colour(0x3B9FD2), 2, Qt::RoundCap);
    const QPen flakeOuter = pen(colour(0x809AAA), 1.8, Qt::RoundCap);
    const QPen flakeInner = pen(colour(0xE1E8ED), 0.8, Qt::RoundCap);
    const double base = painter.opacity();
    const qsizetype count = std::max(f.drops.size(), f.flakes.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i < f.drops.size() && f.drops[i].opacity > 0) {
            const Drop &d = f.drops[i];
            painter.save();
            painter.translate(d.offset);
            painter.setOpacity(base * d.opacity);
            painter.setPen(dropPen);
            painter.drawLine(d.from, d.to);
            painter.restore();
        }
        if (i < f.flakes.size()) {
            const Flake &flake = f.flakes[i];
            painter.save();
            painter.translate(flake.offset);
            painter.setOpacity(base * flake.opacity);
            const QPainterPath &outline = skyOutlines::flakes()[flake.index];
            stroke(painter, outline, flakeOuter);
            stroke(painter, outline, flakeInner);
            painter.restore();
        }
    }
}

void drawCloud(QPainter &painter, const Frame &f)
{
    painter.save();
    painter.translate(f.cloudDrift, 0);
    painter.fillPath(skyOutlines::cloud(), f.cloudLevel == 3 ? colour(0x8BA0B6) : colour(0xFFFFFF));
    stroke(painter, skyOutlines::cloud(), pen(colour(0x67849C), 1.5));
    painter.restore();
}

void drawWind(QPainter &painter, const Wind &w)
{
    painter.save();
    painter.translate(w.offset, 0);
    painter.setOpacity(painter.opacity() * w.opacity);
    const QPen gustPen = pen(colour(0x8DB7C9), w.lineWidth, Qt::RoundCap);
    for (int j = 0; j < w.gusts; ++j)
        stroke(painter, skyOutlines::wind()[j], gustPen);
    painter.restore();
}

void drawBolts(QPainter &painter, const QList<Bolt> &bolts)
{
    const QPen boltPen = pen(colour(0xFFD24B), 2.2, Qt::RoundCap, Qt::RoundJoin);
    const double base = painter.opacity();
    for (const Bolt &b : bolts) {
        painter.save();
        painter.setOpacity(base * b.opacity);
        painter.translate(b.at);
        painter.scale(0.6, 0.6);
        stroke(painter, skyOutlines::bolts()[b.index], boltPen);
        painter.restore();
    }
}

} // namespace

QColor colour(quint32 rgb, double opacity)
{
    QColor c(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

void paint(QPainter &painter, QSizeF size, const BrisvaneWeatherForecastPoint &hour, const HourlyWeatherArt::SkyState &sky,
           double t)
{
    const Frame f = frame(hour, sky, t);
    const Fit box = fit(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.origin);
    painter.scale(box.scale, box.scale);

    if (f.milestone)
        drawMilestone(painter, f);
    if (f.moon)
        drawMoon(painter, *sky.moonAppearance);
    if (f.stars) {
        painter.fillPath(skyOutlines::stars(), colour(0xB7C7D8));
        stroke(painter, skyOutlines::stars(), pen(colour(0x8194AA), 0.5));
    }
    if (f.sun)
        drawSun(painter, *f.sun);
    if (f.sunEvent)
        drawSunEvent(painter, *f.sunEvent);
    drawPrecipitation(painter, f);
    if (f.cloudLevel >= 1)
        drawCloud(painter, f);
    if (f.wind.gusts > 0)
        drawWind(painter, f.wind);
    drawBolts(painter, f.bolts);
    if (f.fog)
        stroke(painter, skyOutlines::fog(), pen(colour(0xA7BCC6, 0.8), 3, Qt::RoundCap));
    if (f.horizon) {
        const QPen line = pen(colour(0xE89228), 2);
        stroke(painter, skyOutlines::horizon(), line);
        stroke(painter, f.setting ? skyOutlines::down() : skyOutlines::up(), line);
    }
    painter.restore();
}

} // namespace brisvane::skyIcon
