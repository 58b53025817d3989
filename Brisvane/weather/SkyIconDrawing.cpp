/*
 * Paints the hourly sky icon in layers from back to front. `paint` asks `frame` for the poses at
 * time `t`, maps icon units onto the target size, and then calls one helper per layer. Fixed
 * outlines are flattened and stroked once into Shapes, and the lit part of the moon is kept per
 * thread, so a frame mostly fills ready paths. The helpers rely on the transform, antialiasing and
 * empty pen that `paint` sets up, and leave the painter's state as they found it for the next
 * layer.
 */
#include "weather/SkyIconDrawing.h"

#include "weather/SkyIconFrame.h"
#include "weather/SkyIconOutlines.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <array>
#include <initializer_list>

namespace brisvane::skyIcon {

namespace {

constexpr quint32 moonColour = 0xB8C5D6;
const QColor clear(0, 0, 0, 0);

// The path as straight edges, flattened finely enough for four pixels a unit: filling it
// then skips flattening the curves on every frame.
QPainterPath flat(const QPainterPath &path)
{
    constexpr double fine = 4;
    QPainterPath polygons;
    // A new path starts with the odd-even rule, under which overlapping parts of an outline would
    // become holes, so the source's rule is carried over.
    polygons.setFillRule(path.fillRule());
    // Flattened at four times the size and scaled back, so the curve tolerance applies to the
    // enlarged shape while the result stays in icon units.
    for (const QPolygonF &polygon : path.toFillPolygons(QTransform::fromScale(fine, fine)))
        polygons.addPolygon(QTransform::fromScale(1 / fine, 1 / fine).map(polygon));
    return polygons;
}

// The outline of a stroke with the platform's default style (butt caps, miter joins with
// limit 10, no dash) unless told otherwise. Strokes of fixed outlines are made once: a frame
// only fills them.
QPainterPath stroked(const QPainterPath &path, double width, Qt::PenCapStyle cap = Qt::FlatCap,
                     Qt::PenJoinStyle join = Qt::MiterJoin, const QList<qreal> &dashes = {})
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    stroker.setMiterLimit(10);
    // Dash lengths are multiples of the stroke width, not icon units.
    if (!dashes.isEmpty())
        stroker.setDashPattern(dashes);
    return flat(stroker.createStroke(path));
}

// Evenly spaced colours from radius r0 to r1 about `centre`; inside r0 the first colour.
QRadialGradient radial(QPointF centre, double r0, double r1, std::initializer_list<QColor> colours)
{
    QRadialGradient g(centre, r1);
    // Needs at least two colours, as n is a divisor. It is a double so that the steps between the
    // stops are not cut to whole numbers.
    const double n = static_cast<double>(colours.size()) - 1;
    int i = 0;
    for (const QColor &c : colours)
        g.setColorAt((r0 + (r1 - r0) * (i++ / n)) / r1, c);
    return g;
}

QPainterPath ellipseIn(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return p;
}

QPainterPath circle(QPointF centre, double r) { return ellipseIn(centre.x() - r, centre.y() - r, 2 * r, 2 * r); }

// Members are initialised in the order of declaration, and some are built from earlier ones:
// sunRing from sunDisc, eventRing from eventDisc, milestoneRings from milestones. Keep each source
// above what is stroked from it.
struct Shapes
{
    QPainterPath cloud = flat(skyOutlines::cloud());
    QPainterPath stars = flat(skyOutlines::stars());
    QPainterPath eventRay = flat(skyOutlines::eventRay());
    QPainterPath cloudStroke = stroked(skyOutlines::cloud(), 1.5);
    QPainterPath sunRays = stroked(skyOutlines::sunRays(), 1.5);
    QPainterPath sunDisc = circle(QPointF(12, 10), 4);
    QPainterPath sunRing = stroked(sunDisc, 1.5);
    QPainterPath starsStroke = stroked(skyOutlines::stars(), 0.5);
    QPainterPath fog = stroked(skyOutlines::fog(), 3, Qt::RoundCap);
    QPainterPath horizon = stroked(skyOutlines::horizon(), 2);
    QPainterPath up = stroked(skyOutlines::up(), 2);
    QPainterPath down = stroked(skyOutlines::down(), 2);
    QPainterPath eventDisc = circle(QPointF(16, 34), 9);
    QPainterPath eventRing = stroked(eventDisc, 2);
    QPainterPath eventGlow = circle(QPointF(16, 34), 8);
    QPainterPath eventHighlight = stroked(skyOutlines::eventHighlight(), 0.8, Qt::RoundCap);
    QPainterPath moonDisc = circle(QPointF(16, 16), 14);
    QPainterPath moonCraters = [] {
        QPainterPath p = ellipseIn(7, 7.5, 8, 7);
        p.addPath(ellipseIn(15.5, 16.5, 7, 7));
        p.addPath(ellipseIn(21, 8, 4, 4));
        p.addPath(ellipseIn(8.3, 21.3, 3.4, 3.4));
        p.setFillRule(Qt::WindingFill);
        return flat(p);
    }();
    QPainterPath moonHighlights = stroked(skyOutlines::moonHighlights(), 1, Qt::RoundCap);
    // Index 0 is the small disc and index 1 the large one; drawMilestone picks one index for both
    // disc and ring.
    std::array<QPainterPath, 2> milestones{circle(QPointF(29, 8), 7), circle(QPointF(29, 8), 8)};
    std::array<QPainterPath, 2> milestoneRings{stroked(milestones[0], 1, Qt::FlatCap, Qt::MiterJoin, {2, 1.6}),
                                               stroked(milestones[1], 1, Qt::FlatCap, Qt::MiterJoin, {2, 1.6})};
    QPainterPath milestoneCraters = [] {
        QPainterPath p = ellipseIn(25, 4, 4, 4);
        p.addPath(ellipseIn(30.5, 8.5, 3, 3));
        return flat(p);
    }();
    // Each flake is stroked twice along the same line. The 1.8 stroke lies under the 0.8 one and
    // leaves a darker rim of 0.5 on either side.
    std::array<QPainterPath, 6> flakesOuter;
    std::array<QPainterPath, 6> flakesInner;
    std::array<QPainterPath, 3> bolts;

    Shapes()
    {
        for (int i = 0; i < 6; ++i) {
            flakesOuter[i] = stroked(skyOutlines::flakes()[i], 1.8, Qt::RoundCap);
            flakesInner[i] = stroked(skyOutlines::flakes()[i], 0.8, Qt::RoundCap);
        }
        for (int i = 0; i < 3; ++i)
            bolts[i] = stroked(skyOutlines::bolts()[i], 2.2, Qt::RoundCap, Qt::RoundJoin);
    }
};

const Shapes &shapes()
{
    // Built on the first call, once even if two threads arrive together, and only read after that.
    static const Shapes built;
    return built;
}

// The lit part of the moon and what shows within it; the same for a whole day, so kept
// per illumination (per painting thread: icons of two windows may paint at once).
struct MoonShapes
{
    QPainterPath lit;
    QPainterPath craters;
    QPainterPath highlights;
};

// Runs from the top of the disc down its right edge, then back up along half an ellipse whose
// horizontal radius is `m`. With m = 0 the return is straight and the right half is lit; a
// positive m leaves a crescent, a negative one bulges left past the centre. The lit side is always
// the right one here, and drawMoon mirrors it when needed.
QPainterPath moonLit(double illumination)
{
    // The usual control point distance for a quarter circle as a Bézier curve: 16 + 14k = 23.732,
    // the number in the right edge below.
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

// The reference points into this thread's hash, which the next call may clear or rearrange, so use
// it before calling again.
const MoonShapes &moonShapes(double illumination)
{
    thread_local QHash<double, MoonShapes> kept;
    if (const auto found = kept.constFind(illumination); found != kept.cend())
        return *found;
    // Emptied before the insert, so that a thread holds at most 64 entries.
    if (kept.size() >= 64)
        kept.clear();
    const Shapes &s = shapes();
    MoonShapes made;
    if (moonLight(illumination) == MoonLight::full) {
        made = MoonShapes{s.moonDisc, s.moonCraters, s.moonHighlights};
    } else if (moonLight(illumination) == MoonLight::partial) {
        // Intersected rather than clipped to, which keeps the lit edge smooth.
        made.lit = flat(moonLit(illumination)).intersected(s.moonDisc);
        // Cut to the lit part, so that no crater or highlight shows on the dark side. With no
        // light at all, the three paths stay empty.
        made.craters = s.moonCraters.intersected(made.lit);
        made.highlights = s.moonHighlights.intersected(made.lit);
    }
    return *kept.insert(illumination, made);
}

// The moon disc at (12.8, 9.8), radius 7.7.
void drawMoon(QPainter &painter, const BrisvaneMoonDay &moon)
{
    const Shapes &s = shapes();
    painter.save();
    painter.translate(12.8, 9.8);
    painter.scale(0.55, 0.55);
    painter.translate(-16, -16);
    // Maps x to 32 − x about the disc's centre, so the lit edge at 30 lands at 2. Craters and
    // highlights flip along with it.
    if (moonMirrored(moon.phaseFraction)) {
        painter.translate(32, 0);
        painter.scale(-1, 1);
    }
    // The whole disc is drawn faintly first, so that the unlit part stays visible.
    painter.fillPath(s.moonDisc, colour(moonColour, 0.18));
    if (moonLight(moon.illumination) != MoonLight::none) {
        const MoonShapes &m = moonShapes(moon.illumination);
        painter.fillPath(m.lit, colour(moonColour));
        painter.fillPath(m.craters, colour(0x29384A, 0.16));
        painter.fillPath(m.highlights, colour(0xFFFFFF, 0.16));
        // Shading goes on last, over the craters too, from a light spot at the upper left to a
        // darker rim.
        painter.fillPath(m.lit, radial(QPointF(10.24, 8), 0, 25.6, {colour(0xFFFFFF, 0.2), clear, colour(0x172337, 0.35)}));
    }
    painter.restore();
}

void drawSunEvent(QPainter &painter, const SunEventPose &pose)
{
    const Shapes &s = shapes();
    painter.save();
    // Set before the pose is applied, so the cut stays at y = 34 of the icon while the sun moves:
    // whatever sinks below it disappears. Intersecting keeps a clip the caller may have set.
    painter.setClipRect(QRectF(0, 0, 40, 34), Qt::IntersectClip);
    painter.translate(pose.centre);
    painter.scale(pose.scale, pose.scale);
    painter.translate(-16, -34);
    // Centred on the point the rays turn about, so this one gradient suits all eight of them.
    const QRadialGradient rayFill = radial(QPointF(16, 34), 6.65, 19, {colour(0xFFC760, 0.95), colour(0xEE9B35, 0.65), clear});
    for (int i = 0; i < 8; ++i) {
        painter.save();
        painter.translate(16, 34);
        // The rays stand 45° apart, and `rayTurn` turns them together.
        painter.rotate(45 * i + pose.rayTurn);
        painter.translate(-16, -34);
        painter.fillPath(s.eventRay, rayFill);
        painter.restore();
    }
    painter.fillPath(s.eventDisc, colour(0xFFAD50));
    painter.fillPath(s.eventRing, colour(0xE89228));
    painter.fillPath(s.eventGlow, radial(QPointF(12, 30), 0, 10, {colour(0xFFF3B7, 0.7), clear}));
    painter.fillPath(s.eventHighlight, colour(0xFFF3B7, 0.55));
    painter.restore();
}

void drawMilestone(QPainter &painter, const Frame &f)
{
    const Shapes &s = shapes();
    // A radius of 7 or less takes the small disc.
    const int large = f.milestoneRadius > 7 ? 1 : 0;
    // A new moon is a nearly opaque dark disc, the other milestone a translucent pale one.
    painter.fillPath(s.milestones[large], f.newMoonMilestone ? colour(0x30343B, 0.95) : colour(moonColour, 0.3));
    painter.fillPath(s.milestoneRings[large], colour(0x9AA9BA));
    painter.fillPath(s.milestoneCraters, colour(0x111923, 0.2));
}

void drawSun(QPainter &painter, const SunPose &pose)
{
    const Shapes &s = shapes();
    painter.save();
    painter.translate(12, 10);
    painter.scale(pose.scale, pose.scale);
    painter.translate(-12, -10);
    // Multiplied into the opacity already set, so that a fade applied by the caller still holds.
    painter.setOpacity(painter.opacity() * pose.opacity);
    painter.fillPath(s.sunDisc, colour(0xFFCD5D));
    painter.fillPath(s.sunRing, colour(0xD99B26));
    painter.fillPath(s.sunRays, colour(0xD99B26));
    painter.restore();
}

void drawPrecipitation(QPainter &painter, const Frame &f)
{
    const Shapes &s = shapes();
    QPen dropPen(colour(0x3B9FD2), 2, Qt::SolidLine, Qt::RoundCap);
    const double base = painter.opacity();
    // Drops and flakes are drawn in turn by index, so where both exist, flake i lies over drop i
    // and under drop i + 1. The lists may differ in length.
    const qsizetype count = std::max(f.drops.size(), f.flakes.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i < f.drops.size() && f.drops[i].opacity > 0) {
            const Drop &d = f.drops[i];
            painter.setOpacity(base * d.opacity);
            painter.setPen(dropPen);
            // A line with a pen rather than a kept outline, since the ends come from the frame.
            // The offset shifts both ends, so the drop moves without changing length.
            painter.drawLine(d.from + d.offset, d.to + d.offset);
        }
        if (i < f.flakes.size()) {
            const Flake &flake = f.flakes[i];
            painter.save();
            painter.translate(flake.offset);
            painter.setOpacity(base * flake.opacity);
            painter.fillPath(s.flakesOuter[flake.index], colour(0x809AAA));
            painter.fillPath(s.flakesInner[flake.index], colour(0xE1E8ED));
            painter.restore();
        }
    }
    // The drops change opacity and pen outside any save and restore, so both are put back by hand
    // for the layers that follow.
    painter.setOpacity(base);
    painter.setPen(Qt::NoPen);
}

void drawCloud(QPainter &painter, const Frame &f)
{
    painter.save();
    // Moves the fill and its outline together.
    painter.translate(f.cloudDrift, 0);
    painter.fillPath(shapes().cloud, f.cloudLevel == 3 ? colour(0x8BA0B6) : colour(0xFFFFFF));
    painter.fillPath(shapes().cloudStroke, colour(0x67849C));
    painter.restore();
}

void drawWind(QPainter &painter, const Wind &w)
{
    painter.save();
    painter.translate(w.offset, 0);
    painter.setOpacity(painter.opacity() * w.opacity);
    // Stroked anew in each frame because the line width comes from the pose; a kept outline would
    // fix it.
    QPen gustPen(colour(0x8DB7C9), w.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    gustPen.setMiterLimit(10);
    // `gusts` must not exceed the number of wind outlines, as it bounds the index.
    for (int j = 0; j < w.gusts; ++j)
        painter.strokePath(skyOutlines::wind()[j], gustPen);
    painter.restore();
}

void drawBolts(QPainter &painter, const QList<Bolt> &bolts)
{
    const double base = painter.opacity();
    for (const Bolt &b : bolts) {
        painter.save();
        painter.setOpacity(base * b.opacity);
        // Move first, then scale, so `at` is in icon units and only the bolt's outline shrinks.
        painter.translate(b.at);
        painter.scale(0.6, 0.6);
        painter.fillPath(shapes().bolts[b.index], colour(0xFFD24B));
        painter.restore();
    }
}

} // namespace

// Takes 0xRRGGBB: 0xFFCD5D gives 255, 205, 93. The opacity is expected from 0 to 1.
QColor colour(quint32 rgb, double opacity)
{
    QColor c(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The order of the layers is what makes the picture: precipitation comes before the cloud and so
// falls from behind it, while wind, bolts and fog lie over the cloud.
void paint(QPainter &painter, QSizeF size, const BrisvaneWeatherForecastPoint &hour, const HourlyWeatherArt::SkyState &sky,
           double t)
{
    const Frame f = frame(hour, sky, t);
    const Fit box = fit(size);
    const Shapes &s = shapes();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(box.origin);
    painter.scale(box.scale, box.scale);

    if (f.milestone)
        drawMilestone(painter, f);
    // Relies on `frame` setting `moon` only when the sky has a moon appearance, which is
    // dereferenced here.
    if (f.moon)
        drawMoon(painter, *sky.moonAppearance);
    if (f.stars) {
        painter.fillPath(s.stars, colour(0xB7C7D8));
        painter.fillPath(s.starsStroke, colour(0x8194AA));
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
        painter.fillPath(s.fog, colour(0xA7BCC6, 0.8));
    // The horizon goes on top, and its arrow points down for a setting sun and up otherwise.
    if (f.horizon) {
        painter.fillPath(s.horizon, colour(0xE89228));
        painter.fillPath(f.setting ? s.down : s.up, colour(0xE89228));
    }
    painter.restore();
}

} // namespace brisvane::skyIcon
