/*
 * Words the suggestions drawn from earlier events and decides which title to look them up by. The
 * functions keep no state, so focus, dismissed title and locale come from the caller. detailLine()
 * builds on durationText() and drops empty parts, so a duration that could not be formatted simply
 * disappears from the line.
 */
#include "editor/PreviousEventMenu.h"

#include <QStringList>
#include <cmath>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

namespace brisvane::previousevents {

QString query(const QString &title, bool isNewEvent, bool titleFocused, const std::optional<QString> &dismissedTitle)
{
    // With "Lunch" dismissed, typing a space after it makes the raw title differ, so "Lunch" is
    // looked up again.
    if (!isNewEvent || !titleFocused || (dismissedTitle && title == *dismissedTitle))
        return QString();
    return title.trimmed();
}

QString durationText(Instant start, Instant end, const QLocale &locale)
{
    const double seconds = referenceSeconds(end) - referenceSeconds(start);
    // Part minutes are cut off, so 119 seconds count as 1 minute. A non-finite value must not
    // reach the cast, whose result would be undefined.
    const qint64 minutes = seconds > 0 && std::isfinite(seconds) ? static_cast<qint64>(seconds / 60) : 0;
    const qint64 hours = minutes / 60;

    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureFormat format(icu::Locale(locale.name().toUtf8().constData()), UMEASFMT_WIDTH_SHORT, status);
    icu::Measure measures[2] = {
        icu::Measure(icu::Formattable(static_cast<int64_t>(hours)), icu::MeasureUnit::createHour(status), status),
        icu::Measure(icu::Formattable(static_cast<int64_t>(minutes % 60)), icu::MeasureUnit::createMinute(status), status),
    };
    // Zero units are left out, but a length under a minute still reads "0 mins".
    const int first = hours > 0 ? 0 : 1;
    // 90 minutes format both measures, 120 only the hours, 45 only the minutes.
    const int count = hours > 0 && minutes % 60 == 0 ? 1 : 2 - first;
    icu::UnicodeString out;
    icu::FieldPosition position;
    format.formatMeasures(measures + first, count, out, position, status);
    // ICU calls do nothing once the status holds a failure, so one test at the end covers the
    // steps above.
    if (U_FAILURE(status))
        return QString();
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QString detailLine(Instant start, Instant end, const QString &calendarName, const QString &location, const QLocale &locale)
{
    QStringList parts;
    for (const QString &part : {durationText(start, end, locale), calendarName, location}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" · "));
}

QString lookupFailureText(const QString &description) { return QStringLiteral("Previous events: ") + description; }

QString caption() { return QStringLiteral("Previous events · last 4 years"); }

QString menuAccessibleName() { return QStringLiteral("Previous event suggestions"); }

QString rowAccessibleName(const QString &title) { return QStringLiteral("Use previous event: ") + title; }

} // namespace brisvane::previousevents
