/*
 * Turns the projection's events into marks on the year wheel and the targets that make them
 * selectable. addEvents() first groups the feasts by day, then walks the events once: markKind()
 * picks the drawing, the mark goes into the world node, and its hit target is recorded. A moon
 * also brings the hints for feasts on its day, and the selected event gets a ring. Events without
 * a mark or a day on the wheel are skipped.
 */
#include "year/YearEventMarks.h"

#include "year/YearFeastHints.h"
#include "year/YearNodeBuilders.h"
#include "year/YearSkyMarks.h"
#include "year/YearTextureKeys.h"

#include <QHash>

namespace brisvane {

namespace {

constexpr double kFullMoonSide = 25;
constexpr double kNewMoonSide = 23;
// Full moons differ only in size, and a sprite is drawn at its own size: one texture per tint,
// painted for the largest moons, saves painting one per size on the first showing.
constexpr double kFullMoonTextureDiameter = 32;
constexpr double kGlyphFontSize = 12;
constexpr double kSelectionRadius = 18;
// A label standing on its baseline: the line box of a centred label, a quarter of it below.
constexpr double kLineHeight = 1.2;
constexpr double kDescent = 0.25;

// Gives the hit frame of a label placed by its baseline, with y upward. At font size 12 the box is
// 14.4 high and its centre lies 4.2 above the baseline (-3 + 7.2), so it reaches from 3 below to
// 11.4 above. Without a measurer the frame is empty.
QRectF baselineLabelFrame(QPointF baseline, const QString &text, double fontSize, const YearTextMeasurer &measure)
{
    if (!measure)
        return {};
    const double height = fontSize * kLineHeight;
    const QPointF centre(baseline.x(), baseline.y() - kDescent * fontSize + height / 2);
    return labelFrame(centre, text, fontSize, measure);
}

QRectF squareAround(ScenePoint p, double side) { return {p.x - side / 2, p.y - side / 2, side, side}; }

// Groups feasts by their exact start text, each day's list in the order of the events. It is built
// ahead of the main loop so a moon finds its feasts even when they come later in the list.
QHash<QString, QList<BrisvaneEvent>> feastsByDay(const QList<BrisvaneEvent> &events)
{
    QHash<QString, QList<BrisvaneEvent>> days;
    for (const BrisvaneEvent &event : events) {
        if (event.type == QLatin1String("holy_day"))
            days[event.start].append(event);
    }
    return days;
}

} // namespace

// The order of the tests matters: a meteor shower wins over a comet when both tags are present,
// and a celestial event with neither tag falls through to the glyph.
YearMarkKind markKind(const BrisvaneEvent &event)
{
    if (event.type == QLatin1String("lunar"))
        return YearMarkKind::moon;
    if (event.type == QLatin1String("solar") || event.type == QLatin1String("holy_day"))
        return YearMarkKind::none;
    if (event.type == QLatin1String("celestial")) {
        if (event.tags.contains(QLatin1String("meteor_shower")))
            return YearMarkKind::meteorShower;
        if (event.tags.contains(QLatin1String("comet")))
            return YearMarkKind::comet;
    }
    return YearMarkKind::glyph;
}

double moonSpriteSize(const BrisvaneEvent &event)
{
    if (!event.isFullMoon())
        return kNewMoonSide;
    return kFullMoonSide * event.moonSize.value_or(1);
}

std::shared_ptr<SceneSpriteNode> moonNode(const BrisvaneEvent &event, ScenePoint at, const YearLayerContext &context)
{
    const bool full = event.isFullMoon();
    const double side = moonSpriteSize(event);
    auto moon = std::make_shared<SceneSpriteNode>(
        yearTextureKey::celestial(full, full ? kFullMoonTextureDiameter : side, false, context.fullMoonHue),
        SceneSize{side, side});
    moon->position = at;
    moon->name = "event:" + event.id.toStdString();
    moon->zPosition = 8;
    if (full && context.fullMoonHue == BrisvaneFullMoonHue::ethereal && !context.reduceMotion) {
        // The starting tint shows at once; the endless sequence then alternates between the two
        // colours.
        moon->colour = {0.94, 0.82, 1, 1};
        moon->colourBlendFactor = 0.24;
        moon->run(SceneAction::repeatForever(SceneAction::sequence({
            SceneAction::colourise({0.66, 1, 0.86, 1}, 0.38, 4.5),
            SceneAction::colourise({1, 0.78, 0.94, 1}, 0.32, 4.5),
        })));
    }
    return moon;
}

QList<YearHitTarget> addEvents(SceneNode &world, const QList<BrisvaneEvent> &events, const YearLayerContext &context,
                               const YearTextMeasurer &measure)
{
    const QHash<QString, QList<BrisvaneEvent>> feasts = feastsByDay(events);
    const ScenePoint centre = context.centre();
    QList<YearHitTarget> targets;
    for (const BrisvaneEvent &event : events) {
        const YearMarkKind kind = markKind(event);
        const std::optional<qint64> day = context.wheelDay(event.start);
        if (kind == YearMarkKind::none || !day)
            continue;
        const ScenePoint p = context.scenePoint(*day);
        // Stays on the orbit for moons and glyphs; showers and comets move it outward, and the hit
        // target and ring follow it.
        ScenePoint markPoint = p;
        std::shared_ptr<SceneNode> mark;
        // Remains empty for showers and comets, whose targets carry only their point.
        QRectF frame;
        switch (kind) {
        case YearMarkKind::moon:
            mark = moonNode(event, p, context);
            frame = squareAround(p, moonSpriteSize(event));
            break;
        case YearMarkKind::meteorShower:
            markPoint = outsideOrbitPoint(p, centre, 1.22);
            mark = meteorShowerNode(event.id, markPoint, centre, context.reduceMotion, world);
            break;
        case YearMarkKind::comet:
            markPoint = outsideOrbitPoint(p, centre, 1.38);
            mark = cometNode(event.id, markPoint, centre, context.reduceMotion);
            break;
        case YearMarkKind::glyph: {
            const QString glyph = QStringLiteral("✦");
            auto label = std::make_shared<SceneLabelNode>(glyph.toStdString());
            label->fontSize = kGlyphFontSize;
            label->position = p;
            label->name = "event:" + event.id.toStdString();
            label->zPosition = 9;
            frame = baselineLabelFrame(QPointF(p.x, p.y), glyph, kGlyphFontSize, measure);
            mark = std::move(label);
            break;
        }
        case YearMarkKind::none: break;
        }
        world.addChild(std::move(mark));
        targets.append(YearHitTarget::eventMark(event.id, QPointF(markPoint.x, markPoint.y), frame));

        // Feasts are looked up only for moons, so a feast on a day without one adds nothing here.
        // The hints' target follows the moon's own in the list.
        if (kind == YearMarkKind::moon) {
            if (const auto day = feasts.constFind(event.start); day != feasts.constEnd())
                targets.append(addFeastHints(world, *day, p));
        }
        if (context.selectedEventID && *context.selectedEventID == event.id) {
            auto *ring = world.addChild(yearNodes::circleShape(kSelectionRadius, markPoint));
            ring->lineWidth = 1.4;
            ring->glowWidth = 3;
            // Below the moon at 8 and the glyph at 9, so the ring doesn't cover them.
            ring->zPosition = 7;
        }
    }
    return targets;
}

} // namespace brisvane
