#include "app/shell/LoreArt.h"

#include "stories/CalendarLoreArtwork.h"

#include <algorithm>

namespace brisvane {

LoreArt::~LoreArt() = default;

bool CatalogueLoreArt::usesFreyjaArtwork(const CalendarLoreTopic &topic) const { return calendarLoreUsesFreyjaArtwork(topic); }

std::optional<QImage> CatalogueLoreArt::heroImage(const CalendarLoreTopic &topic) const
{
    return calendarLoreHeroImage(CalendarLoreCatalogue::shared(), topic);
}

int CatalogueLoreArt::nextFreyjaArtwork() { return static_cast<int>(m_fridays.next()); }

std::optional<QImage> CatalogueLoreArt::freyjaImage(int artwork) const
{
    if (artwork < 0 || artwork >= int(allFreyjaArtworks.size()))
        return std::nullopt;
    return calendarLoreFreyjaImage(CalendarLoreCatalogue::shared(), allFreyjaArtworks[std::size_t(artwork)]);
}

QRectF loreHoverPreviewFrame(QPointF pointer, QSizeF area)
{
    const double side = std::max(120.0, area.width() / 7.0);
    double x = pointer.x() + 16;
    double y = pointer.y() + 8 - 0.15 * side;
    x = std::max(0.0, std::min(x, area.width() - side));
    y = std::max(0.0, std::min(y, area.height() - side));
    return {x, y, side, side};
}

} // namespace brisvane
