#pragma once

#include "core/Instant.h"

namespace brisvane {

// From start to end; end is not before start.
struct DateInterval
{
    Instant start;
    Instant end;

    bool operator==(const DateInterval &) const = default;
};

} // namespace brisvane
