/*
 * Builds a date picker's texts from ICU patterns and Qt's locale names. The field and the month
 * title share formatDate(), which pins both the instant and the formatter to UTC. Where ICU cannot
 * supply a format, Qt's own names and formats stand in; an invalid date gives an empty text.
 */
#include "core/DatePickerTexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace brisvane {

namespace {

QString fromIcu(const icu::UnicodeString &text)
{
    // The length is passed because ICU's buffer need not end in a null character.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The date's midnight in UTC, formatted in UTC, so no zone can move it to another day.
QString formatDate(icu::DateFormat &format, QDate day)
{
    // The formatter owns the zone from here on. This replaces its default zone, which west of UTC
    // would show the day before.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    icu::UnicodeString out;
    format.format(static_cast<UDate>(day.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

icu::Locale icuLocale(const QLocale &locale) { return icu::Locale(locale.name().toUtf8().constData()); }

} // namespace

QString datePickerFieldText(QDate day, const QLocale &locale)
{
    if (!day.isValid())
        return QString();
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icuLocale(locale)));
    // ICU returns null when it cannot create the format.
    if (!format)
        return locale.toString(day, QLocale::ShortFormat);
    return formatDate(*format, day);
}

QString datePickerMonthTitle(QDate month, const QLocale &locale)
{
    if (!month.isValid())
        return QString();
    const QString fallback = locale.standaloneMonthName(month.month()) + QLatin1Char(' ') + QString::number(month.year());
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icuLocale(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status))
        return fallback;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMM"), status);
    icu::SimpleDateFormat format(pattern, where, status);
    // A failure in getBestPattern() stays in the status, so this one check covers both steps.
    if (U_FAILURE(status))
        return fallback;
    return formatDate(format, month);
}

QStringList datePickerWeekdayInitials(Qt::DayOfWeek weekStart, const QLocale &locale)
{
    QStringList out;
    // Qt numbers Monday 1 to Sunday 7. A Sunday start gives (7 - 1 + 0) % 7 + 1 = 7 first, then 7
    // % 7 + 1 = 1, Monday.
    for (int i = 0; i < 7; ++i)
        out.append(locale.standaloneDayName((weekStart - 1 + i) % 7 + 1, QLocale::NarrowFormat));
    return out;
}

} // namespace brisvane
