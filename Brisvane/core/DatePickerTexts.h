#pragma once

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace brisvane {

// The texts a date picker shows, in a locale: its field (ICU's medium date style, "Jun 12,
// 2025"), the month over its grid ("June 2025") and the weekday initials from the week start.
QString datePickerFieldText(QDate day, const QLocale &locale);
QString datePickerMonthTitle(QDate month, const QLocale &locale);
QStringList datePickerWeekdayInitials(Qt::DayOfWeek weekStart, const QLocale &locale);

} // namespace brisvane
