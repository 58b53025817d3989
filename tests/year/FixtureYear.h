#pragma once

#include "support/ProjectionFixtures.h"

namespace brisvane::testing {

// Thirteen lunations of a synthetic sky from 2025-01-01 with the spring equinox, the summer
// solstice and the Perseids.
inline BrisvaneProjection fixtureYear()
{
    const QString first = QStringLiteral("2025-01-01");
    ProjectionBuilder builder;
    builder.centerDate(first);
    const BrisvaneProjection sky = syntheticSky(first, 13, first);
    for (const BrisvaneEvent &event : sky.events())
        builder.event(event);
    return builder.event(makeEvent("spring", "solar", "2025-03-20", "☀️ Spring Equinox", {"Spring Equinox"}))
        .event(makeEvent("summer", "solar", "2025-06-21", "☀️ Summer", {"Summer Solstice"}))
        .event(makeEvent("perseids", "celestial", "2025-08-12", "🌠 Perseids", {"meteor_shower"}))
        .build();
}

} // namespace brisvane::testing
