#pragma once

#include "app/shell/DesktopSurface.h"
#include "core/BrisvaneCycle.h"

#include <QString>
#include <optional>

namespace brisvane {

// The English abbreviated month of the lunation's first day, or "first to last" when its last
// day falls in another month; empty when a day key cannot be read. Days are UTC dates, so the
// result does not depend on the user's zone.
QString gregorianMonthRange(const BrisvaneCycle &cycle);

// The toolbar title: "Year" on the year surface; the lunation's Gregorian months while the
// preview is held ("Calendar" without a lunation); otherwise the moon title.
QString headerTitle(DesktopSurface surface, bool isGregorianPressed, const std::optional<BrisvaneCycle> &cycle,
                    const QString &moonTitle);

// The title opens and previews the month's story everywhere but on the year surface.
inline bool headerOpensStory(DesktopSurface surface) { return surface != DesktopSurface::year; }

} // namespace brisvane
