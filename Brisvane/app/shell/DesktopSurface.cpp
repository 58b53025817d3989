/*
 * Converts surfaces to their label text and back; fromString searches allValues through toString,
 * so the texts are spelled in one place.
 */
#include "app/shell/DesktopSurface.h"

namespace brisvane::desktopSurface {

QString toString(DesktopSurface surface)
{
    switch (surface) {
    case DesktopSurface::day: return QStringLiteral("Day");
    case DesktopSurface::moon: return QStringLiteral("Month");
    case DesktopSurface::year: return QStringLiteral("Year");
    }
    // Reached only by a value outside the enum, which gets an empty text.
    return {};
}

std::optional<DesktopSurface> fromString(const QString &raw)
{
    for (DesktopSurface surface : allValues())
        if (toString(surface) == raw)
            return surface;
    return std::nullopt;
}

const QList<DesktopSurface> &allValues()
{
    static const QList<DesktopSurface> cases{DesktopSurface::day, DesktopSurface::moon, DesktopSurface::year};
    return cases;
}

} // namespace brisvane::desktopSurface
