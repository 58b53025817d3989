#pragma once

// Instants as the document writes them: rounded to the UTC minute, so an event's
// day key and its "exact_time:HH:MM" tag always agree.

#include "astro/JulianDay.h"

#include <QString>

namespace projection {

QString dayKey(const astro::CalendarDate &date);

struct UtcMinute
{
    astro::CalendarDate date;
    int hour = 0;
    int minute = 0;

    QString dayKey() const { return projection::dayKey(date); }
    QString clock() const; // "HH:MM"
    QString exactTimeTag() const { return QStringLiteral("exact_time:") + clock(); }
};

UtcMinute utcMinute(double jdUt);

} // namespace projection
