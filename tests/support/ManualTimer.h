#pragma once

#include "editor/DebounceTimer.h"
#include "support/ManualTimerOver.h"

namespace brisvane::testing {

using ManualTimer = ManualTimerOver<DebounceTimer>;

} // namespace brisvane::testing
