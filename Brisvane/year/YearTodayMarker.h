#pragma once

#include "year/YearLayerContext.h"

namespace brisvane {

class SceneNode;

// Marks the projection's centre day (offset 0) on the orbit, whatever today's date: an outer
// ring of radius 19 and an inner ring of radius 11, pulsing together, and a dot of radius 3.5,
// each added to the world node unnamed at z 0. Under reduced motion the rings stay still.
void addTodayMarker(SceneNode &world, const YearLayerContext &context);

} // namespace brisvane
