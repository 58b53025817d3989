#pragma once

#include <QImage>

namespace brisvane {

// Small textures painted once per process, on first use from any thread, and shared by every
// scene: each call returns the same image.

// 8 × 8 points: a white disc 4 points across in the middle.
const QImage &sparkTexture();
// 24 × 6 points: a rounded bar fading from clear at the left to white at the right (its head).
const QImage &meteorStreakTexture();
// 128 × 128 points: a white glow of alpha 0.9 at the centre, 0.24 at 24 % of its radius of
// 64 points, and clear from the rim outward.
const QImage &softFlareTexture();

} // namespace brisvane
