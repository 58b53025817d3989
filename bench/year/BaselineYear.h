#pragma once

#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"

#include <QFile>

namespace brisvane::testing {

// The shipped baseline, centred on 1 March 2026, read once per program.
inline const BrisvaneProjection &baselineYear()
{
    static const BrisvaneProjection projection = [] {
        QFile file(QStringLiteral(BRISVANE_BASELINE));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("build the baseline projection first: %s", BRISVANE_BASELINE);
        return decodeProjection(file.readAll())->recentered(utc::instant(2026, 3, 1));
    }();
    return projection;
}

} // namespace brisvane::testing
