#pragma once

#include "core/BrisvaneProjection.h"

#include <QStringList>
#include <optional>

namespace brisvane {

// Where the baseline projection "BrisvaneProjection.json" may be, in the order tried: the
// application's compiled-in resources (by resource name, then in the resource folder) and
// the install folder beside the program ("../share/brisvane"). Never a path taken from the
// command line.
QStringList baselinePaths();

// The first candidate that reads, decodes and passes the schema test, centred on the day;
// none when every candidate is skipped. Reads the files anew on every call.
std::optional<BrisvaneProjection> firstAcceptedProjection(const QStringList &candidates, Instant centeredOn);

} // namespace brisvane
