#pragma once
// Moved to core; kept until every include names core/DateInterval.h.
#include "core/DateInterval.h"
