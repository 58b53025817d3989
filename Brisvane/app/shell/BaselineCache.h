#pragma once

#include "core/BrisvaneProjection.h"

#include <future>
#include <optional>

namespace brisvane {

// The baseline projection among the application's resources, read once per process. Reading
// starts on a worker thread as soon as the application asks for it, so the first window does
// not wait for the whole file to parse; every window then takes a copy centred on its day.
class BaselineCache
{
public:
    // Starts reading (once); later calls do nothing.
    static void prefetch();
    // The baseline centred on a day, as the calendar model would read it itself; waits for
    // the reading when it is still under way.
    static std::optional<BrisvaneProjection> centeredOn(Instant day);

private:
    static std::shared_future<std::optional<BrisvaneProjection>> &reading();
};

} // namespace brisvane
