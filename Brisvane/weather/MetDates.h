#pragma once

#include "core/Instant.h"

#include <QStringView>
#include <optional>

namespace brisvane {

// A MET Norway timestamp in one of exactly three forms, each with a zone that fixes the
// instant ("Z" or "+hh:mm" / "-hh:mm"):
//   2026-06-01T12:00:00.250Z   seconds with a fraction
//   2026-06-01T12:00:00Z       whole seconds
//   2026-06-01T12:00+02:00     minutes only
// Anything else, a time without a zone above all, is none: a local reading would move it.
std::optional<Instant> parseMetDate(QStringView text);

} // namespace brisvane
