#pragma once

#include "core/CivilCalendar.h"

#include <QLocale>
#include <QString>
#include <QTime>
#include <memory>

namespace brisvane {

// A Qt time format with its seconds and fractions taken out, each with the separator that
// joined it ("HH:mm:ss" is "HH:mm", "H時mm分ss秒" is "H時mm分"). The C locale's short format
// has seconds, and so do a few others.
QString timeFormatWithoutSeconds(const QString &format);
// The locale's short time format, hours and minutes in its 12- or 24-hour style.
QString shortTimeFormat(const QLocale &locale = QLocale());

// A time of day as the user reads it: the locale's short time format, never seconds.
// QLocale() is the system locale unless the program sets another.
QString timeOfDayText(QTime time, const QLocale &locale = QLocale());
// The wall-clock time of an instant in the calendar's zone and locale.
QString timeOfDayText(Instant t, const CivilCalendar &calendar);

// Times and dates with times in a calendar's zone and locale, the formats made once so
// that a list of texts does not make them again for every line.
class DateTimeText
{
public:
    explicit DateTimeText(const CivilCalendar &calendar);
    ~DateTimeText();
    DateTimeText(const DateTimeText &) = delete;
    DateTimeText &operator=(const DateTimeText &) = delete;

    // "14:30", "2:30 PM".
    QString time(Instant t) const;
    // The locale's medium date and the time, joined its way ("Mar 5, 2024, 10:00 AM").
    QString mediumDateTime(Instant t) const;

private:
    struct Formats;
    std::unique_ptr<Formats> m_formats;
};

} // namespace brisvane
