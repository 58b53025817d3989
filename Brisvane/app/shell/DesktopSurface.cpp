#include "app/shell/DesktopSurface.h"

namespace brisvane::desktopSurface {

QString rawValue(DesktopSurface surface)
{
    switch (surface) {
    case DesktopSurface::day:
        return QStringLiteral("Day");
    case DesktopSurface::moon:
        return QStringLiteral("Month");
    case DesktopSurface::year:
        return QStringLiteral("Year");
    }
    return {};
}

std::optional<DesktopSurface> fromRawValue(const QString &raw)
{
    for (DesktopSurface surface : allCases())
        if (rawValue(surface) == raw)
            return surface;
    return std::nullopt;
}

const QList<DesktopSurface> &allCases()
{
    static const QList<DesktopSurface> cases{DesktopSurface::day, DesktopSurface::moon, DesktopSurface::year};
    return cases;
}

} // namespace brisvane::desktopSurface
