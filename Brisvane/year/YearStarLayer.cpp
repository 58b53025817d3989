/*
 * Lays out the starfield by arithmetic on the star's index and turns each star into a circle node.
 * starAt derives position, layer, colour and twinkle; addStars draws them, with cross arms on near
 * stars and a looping fade on those that twinkle.
 */
#include "year/YearStarLayer.h"

#include "year/YearNodeBuilders.h"
#include "year/YearSystemColours.h"

#include <array>

namespace brisvane {

namespace {

constexpr std::array<SceneColour, 3> kPalette{{{1, 1, 1, 1}, {0.66, 0.78, 1, 1}, {0.82, 0.72, 1, 1}}};
constexpr double kCrossArm = 3.8;

} // namespace

YearStar starAt(int i, QSizeF size)
{
    // Spread by two quadratic residues, so the field looks scattered without a random source.
    const qint64 n = i;
    const double xIndex = double((73 * n + 17 * n * n + 19) % 997);
    const double yIndex = double((151 * n + 31 * n * n + 43) % 991);
    YearStar star;
    // The largest remainders are 996 and 990, so positions reach from 0 to the full side. Index 1
    // has remainders 109 and 225, which puts it at (109, 225) in a 996 × 990 scene.
    star.position = {xIndex / 996 * size.width(), yIndex / 990 * size.height()};
    double alpha = 0.28;
    // The near test comes first, so an index divisible by both 23 and 7, such as 0 or 161, is a
    // near star.
    if (i % 23 == 0) {
        star.layer = "star-near";
        star.radius = 1.35;
        alpha = 0.9;
    } else if (i % 7 == 0) {
        star.layer = "star-mid";
        star.radius = 0.78;
        alpha = 0.58;
    } else {
        star.layer = "star-far";
        star.radius = 0.38;
    }
    star.colour = yearColours::withAlpha(kPalette[std::size_t(i % 3)], alpha);
    star.twinkles = i % 5 == 0;
    star.twinkleLevel = double((37 * i) % 100) / 100;
    star.twinkleSeconds = 1.8 + (i % 11) * 0.21;
    return star;
}

void addStars(SceneNode &world, QSizeF sceneSize, bool reduceMotion)
{
    for (int i = 0; i < kStarCount; ++i) {
        const YearStar star = starAt(i, sceneSize);
        auto node = yearNodes::circleShape(star.radius, star.position);
        node->name = star.layer;
        node->fillColour = star.colour;
        node->strokeColour = SceneColour::clear();
        node->zPosition = -30;
        if (star.layer == "star-near") {
            node->glowWidth = 2.5;
            ScenePath cross = ScenePath::polyline({{-kCrossArm, 0}, {kCrossArm, 0}});
            // Starts a second stroke, so no line joins the two arms.
            cross.moveTo({0, -kCrossArm});
            cross.lineTo({0, kCrossArm});
            auto *arms = node->addChild(std::make_shared<SceneShapeNode>(cross));
            arms->strokeColour = yearColours::withAlpha(kPalette[std::size_t(i % 3)], 0.28);
            arms->lineWidth = 0.45;
        }
        if (star.twinkles && !reduceMotion) {
            const double k = star.twinkleLevel;
            const double t = star.twinkleSeconds;
            // For index 10 the level is 0.7: it starts at about 0.89, then swings between about
            // 0.43 and 0.92.
            node->alpha = 0.62 + 0.38 * k;
            node->run(SceneAction::repeatForever(SceneAction::sequence(
                {SceneAction::fadeAlphaTo(0.28 + 0.22 * k, t), SceneAction::fadeAlphaTo(0.72 + 0.28 * k, t)})));
        }
        world.addChild(std::move(node));
    }
}

} // namespace brisvane
