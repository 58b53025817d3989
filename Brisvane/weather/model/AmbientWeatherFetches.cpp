/*
 * Holds the interface's virtual destructor, defined out of line in one place.
 */
#include "weather/model/AmbientWeatherFetches.h"

namespace brisvane {

AmbientWeatherFetches::~AmbientWeatherFetches() = default;

} // namespace brisvane
