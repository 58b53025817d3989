/*
 * Paints a small 12 by 12 colour swatch at the window's pixel density and repaints it when its
 * colour changes.
 */
#include "calendars/views/MacCalendarSwatch.h"

#include "calendars/MacCalendarColor.h"

#include <QPainter>
#include <QQuickWindow>

using namespace brisvane;

MacCalendarSwatch::MacCalendarSwatch(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(12, 12);
}

void MacCalendarSwatch::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void MacCalendarSwatch::paint(QPainter *painter)
{
    StoreCalendar calendar;
    // An invalid colour leaves the calendar with its default colour.
    if (m_color.isValid())
        calendar.color = MacCalendarColor::fromColor(m_color).storeColor();
    // An item outside a window has no ratio to ask for, so 1.0 is used.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, 12, 12), MacCalendarColor::swatch(calendar, ratio));
}
