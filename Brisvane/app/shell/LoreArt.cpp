#include "app/shell/LoreArt.h"

#include <QImageReader>
#include <algorithm>

namespace brisvane {

LoreArt::~LoreArt() = default;

std::optional<QImage> CatalogueLoreArt::heroImage(const CalendarLoreTopic &topic) const
{
    const CalendarLoreCatalogue::Story *story = m_catalogue ? topic.record(*m_catalogue) : nullptr;
    if (!story || story->images.isEmpty())
        return std::nullopt;
    const auto url = m_catalogue->resourceURL(story->images.first().path);
    if (!url)
        return std::nullopt;
    QImage image = QImageReader(url->toLocalFile()).read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

QRectF loreHoverPictureRect(QSizeF picture, double side)
{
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
    x = std::max(0.0, std::min(x, area.width() - side));
    y = std::max(0.0, std::min(y, area.height() - side));
    return {x, y, side, side};
}

} // namespace brisvane
