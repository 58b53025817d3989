#pragma once

#include "platform/calendarstore/StoreCalendar.h"

#include <QColor>
#include <QImage>

namespace brisvane {

// A calendar's colour as four sRGB numbers, compared exactly, so that a colour changed
// elsewhere while the user edits it is noticed.
struct CalendarDisplayColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // From a display colour converted to sRGB; the system blue when it has no RGB form.
    static CalendarDisplayColor fromColor(const QColor &color);
    // The calendar's stored colour, or the system blue when it has none.
    static CalendarDisplayColor of(const StoreCalendar &calendar);
    static CalendarDisplayColor systemBlue();

    QColor color() const;
    CalendarColor storeColor() const { return {red, green, blue, alpha}; }

    // The 12 × 12 point swatch beside a calendar's name: its colour (system blue when it has
    // none) in a rounded square inset by half a point, corner radius 3.
    static QImage swatch(const StoreCalendar &calendar, qreal devicePixelRatio = 1);

    bool operator==(const CalendarDisplayColor &) const = default;
};

// The display colour of a calendar's events: its colour, or the system blue.
QColor calendarDisplayColor(const StoreCalendar &calendar);

} // namespace brisvane
