#pragma once

#include <QImage>

namespace brisvane::tools {

// A square pennant on a staff, with a crescent, `side` pixels wide and high.
QImage drawBrandFlag(int side);

// The name in drawn capitals, no font needed, on a transparent picture of the given size.
QImage drawBrandWordmark(int width, int height);

} // namespace brisvane::tools
