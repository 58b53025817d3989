/*
 * Paints a calendar's colour as a small image and repaints when the colour changes.
 */
#include "calendars/views/CalendarSwatch.h"

#include "calendars/CalendarDisplayColor.h"

#include <QPainter>
#include <QQuickWindow>

using namespace brisvane;

CalendarSwatch::CalendarSwatch(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(12, 12);
}

void CalendarSwatch::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void CalendarSwatch::paint(QPainter *painter)
{
    StoreCalendar calendar;
    if (m_color.isValid())
        calendar.color = CalendarDisplayColor::fromColor(m_color).storeColor();
    // Outside a window the ratio is 1.0. The ratio goes to the swatch image only; the target
    // rectangle stays 12 × 12 in item coordinates.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, 12, 12), CalendarDisplayColor::swatch(calendar, ratio));
}
