#pragma once

// Builds the baseline projection for a span of UTC days: lunations, moon days,
// seasons, feasts and sky events, with the document's fixed header.

#include "ProjectionDocument.h"

#include "astro/JulianDay.h"

#include <optional>

namespace projection {

// A strict "YYYY-MM-DD" day key naming a real date.
std::optional<astro::CalendarDate> parseDayKey(const QString &text);

// 1 January of the year holding the middle day of the span, kept inside it.
astro::CalendarDate centerDate(const astro::CalendarDate &from, const astro::CalendarDate &to);

// Events ordered by start, then id.
Document buildProjection(const astro::CalendarDate &from, const astro::CalendarDate &to);

QByteArray generateProjection(const astro::CalendarDate &from, const astro::CalendarDate &to);

} // namespace projection
