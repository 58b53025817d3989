/*
 * Converts calendar colours between the store's four components and QColor, and paints the small
 * swatch that stands for a calendar. A missing or invalid colour becomes the system blue, so
 * callers get a usable colour in any case.
 */
#include "calendars/CalendarDisplayColor.h"

#include <QPainter>
#include <QPainterPath>

namespace brisvane {

CalendarDisplayColor CalendarDisplayColor::systemBlue() { return {0.0, 122.0 / 255.0, 1.0, 1.0}; }

CalendarDisplayColor CalendarDisplayColor::fromColor(const QColor &color)
{
    // Colours given in another model, such as HSV, are converted first, since the components are
    // kept as RGB.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor();
    if (!rgb.isValid())
        return systemBlue();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

CalendarDisplayColor CalendarDisplayColor::of(const StoreCalendar &calendar)
{
    if (!calendar.color)
        return systemBlue();
    const CalendarColor &c = *calendar.color;
    return {c.red, c.green, c.blue, c.alpha};
}

QColor CalendarDisplayColor::color() const
{
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(alpha));
}

QImage CalendarDisplayColor::swatch(const StoreCalendar &calendar, qreal devicePixelRatio)
{
    // The swatch is 12 logical pixels wide: 24 real ones at a ratio of 2, 15 at 1.25.
    const int side = qRound(12 * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so the drawing below can use logical coordinates at any
    // ratio.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 11, 11), 3, 3);
    painter.fillPath(path, of(calendar).color());
    return image;
}

QColor calendarDisplayColor(const StoreCalendar &calendar) { return CalendarDisplayColor::of(calendar).color(); }

} // namespace brisvane
