/*
 * Maps Gregorian dates to day numbers and back with integer arithmetic alone, and writes and reads
 * the text keys of days. Both directions count years from March, so the leap day falls at the end
 * of a year, and work in eras of 400 years, or 146097 days. Parsing splits the text at hyphens and
 * hands the three numbers to daysFromCivil(), which does the carrying.
 */
#include "core/DayKeys.h"

#include "core/UnicodeText.h"

#include <QVarLengthArray>

namespace brisvane {

namespace utc {

qint64 daysFromCivil(qint64 year, int month, int day)
{
    // Carry months outside 1...12 into the year first.
    const qint64 m0 = static_cast<qint64>(month) - 1;
    // Rounded down, so month 0 gives a carry of -1 and becomes month 12 of the year before.
    const qint64 carry = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    year += carry;
    const qint64 m = m0 - carry * 12 + 1;
    // January and February belong to the year that began the March before.
    const qint64 y = m <= 2 ? year - 1 : year;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // Days from 1 March to the month's first day; April gives (153 + 2) / 5 = 31.
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 days lie between 1 March of year 0 and 1970-01-01. The day is simply added, so day 0
    // or 32 runs into the neighbouring month.
    return era * 146097 + doe - 719468 + (static_cast<qint64>(day) - 1);
}

CivilDate civilFromDays(qint64 z)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year of the era. For 1970-01-01
    // the day of the era is 135080, and (135080 - 92 + 3 - 0) / 365 = 369; with 1600 for the era
    // and 1 for January that makes 1970.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int weekday(qint64 dayNumber)
{
    // 1970-01-01 was a Thursday (5 in Sunday-first numbering).
    const qint64 r = ((dayNumber % 7) + 7 + 4) % 7; // 0 = Sunday
    return static_cast<int>(r) + 1;
}

} // namespace utc

QString dayKey(const CivilDate &date)
{
    return QString::asprintf("%04lld-%02d-%02d", static_cast<long long>(date.year), date.month, date.day);
}

QString dayKey(qint64 dayNumber) { return dayKey(utc::civilFromDays(dayNumber)); }

QString dayString(Instant t) { return dayKey(utc::dayNumber(t)); }

namespace {

// ASCII digits with an optional leading "+"; nothing else.
std::optional<qint64> readInteger(QStringView piece)
{
    if (piece.startsWith(QLatin1Char('+')))
        piece = piece.mid(1);
    // Eighteen digits fit in a qint64, so the sum below cannot overflow.
    if (piece.isEmpty() || piece.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

std::optional<qint64> parseDayNumber(QStringView text)
{
    const QStringView head = leadingCharacters(text, 10);
    QVarLengthArray<qint64, 4> numbers;
    qsizetype start = 0;
    // Runs one step past the end so that the last piece is closed as well.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head.at(i) != QLatin1Char('-'))
            continue;
        if (i > start) {
            // An unreadable piece is left out: "2025-xx-07" yields two numbers and fails the count
            // below.
            if (const auto n = readInteger(head.mid(start, i - start)))
                numbers.append(*n);
        }
        start = i + 1;
    }
    if (numbers.size() != 3)
        return std::nullopt;
    // Beyond these bounds no calendar forms a date.
    constexpr qint64 limit = 100'000'000;
    // The bound also lets month and day fit an int in the casts below.
    if (numbers[0] > limit || numbers[1] > limit || numbers[2] > limit)
        return std::nullopt;
    return utc::daysFromCivil(numbers[0], static_cast<int>(numbers[1]), static_cast<int>(numbers[2]));
}

std::optional<Instant> parseDay(QStringView text)
{
    const auto day = parseDayNumber(text);
    if (!day)
        return std::nullopt;
    return utc::startOfDay(*day);
}

} // namespace brisvane
