#pragma once

#include "platform/calendarstore/OccurrenceQuery.h"

#include <vector>

// The order of a window's occurrences, and the buffers they are collected in.
namespace brisvane::occurrenceorder {

using Items = std::vector<OccurrenceQuery::Item>;

// A year of occurrences fills megabytes, and fresh pages for every query cost more than the
// rest of the walk: each thread keeps the last buffer given back. A nested query takes an
// empty one.
Items takeBuffer();
void keepBuffer(Items &buffer);

// Orders the items of the window [ws, we) by start, identifier rank and occurrence date.
void order(Items &items, double ws, double we);

} // namespace brisvane::occurrenceorder
