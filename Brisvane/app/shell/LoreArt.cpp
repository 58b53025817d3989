/*
 * Supplies story pictures out of an optional copy of the catalogue and works out where a hovered
 * story's preview sits. The artwork numbers handed out by the window's own rotation are the
 * indexes that the image lookup later accepts.
 */
#include "app/shell/LoreArt.h"

#include "stories/CalendarLoreArtwork.h"

#include <algorithm>

namespace brisvane {

LoreArt::~LoreArt() = default;

CatalogueLoreArt::CatalogueLoreArt(const CalendarLoreCatalogue *catalogue)
    : m_catalogue(catalogue ? std::optional(*catalogue) : std::nullopt)
{
}

bool CatalogueLoreArt::usesFreyjaArtwork(const CalendarLoreTopic &topic) const
{
    return calendarLoreUsesFreyjaArtwork(m_catalogue, topic);
}

std::optional<QImage> CatalogueLoreArt::heroImage(const CalendarLoreTopic &topic) const
{
    return calendarLoreHeroImage(m_catalogue, topic);
}

int CatalogueLoreArt::nextFreyjaArtwork() { return static_cast<int>(m_fridays.next()); }

std::optional<QImage> CatalogueLoreArt::freyjaImage(int artwork) const
{
    // The number comes from callers as a plain int, so it is range-checked before it indexes the
    // array.
    if (artwork < 0 || artwork >= int(allFreyjaArtworks.size()))
        return std::nullopt;
    return calendarLoreFreyjaImage(m_catalogue, allFreyjaArtworks[std::size_t(artwork)]);
}

QRectF loreHoverPictureRect(QSizeF picture, double side)
{
    // A 400 by 200 picture in a side of 120 gives aspect 2, height 120, width 240 and dx -31.68.
    const double aspect = picture.width() / std::max(1.0, picture.height());
    const double height = std::max(side, side / std::max(0.01, aspect));
    const double width = height * aspect;
    const double dx = std::min(0.0, std::max(side - width, side / 2 - 0.382 * width));
    return {dx, (side - height) / 2, width, height};
}

QRectF loreHoverPreviewFrame(QPointF pointer, QSizeF area)
{
    const double side = std::max(120.0, area.width() / 7.0);
    double x = pointer.x() + 16;
    double y = pointer.y() + 8 - 0.15 * side;
    // The lower bound is applied last, so an area narrower than the square pins it to 0.
    x = std::max(0.0, std::min(x, area.width() - side));
    y = std::max(0.0, std::min(y, area.height() - side));
    return {x, y, side, side};
}

} // namespace brisvane
