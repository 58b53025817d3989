/*
 * Works out an era's year number at an instant, holds the built-in eras and converts eras to and
 * from JSON. The number is the calendar year minus the start year, plus one when the era counts
 * from one, minus one while that calendar year's rollover day is still ahead. Reading and writing
 * share the rollover names, and the arithmetic saturates because an era that was read can carry
 * extreme numbers.
 */
#include "preferences/YearCountEra.h"

#include <limits>

namespace brisvane {

// These names are the stored form: after a change here, eras saved under the old name can no
// longer be read.
QString yearCountRollover::toString(YearCountRollover rollover)
{
    switch (rollover) {
    case YearCountRollover::januaryFirst: return QStringLiteral("januaryFirst");
    case YearCountRollover::anniversary: return QStringLiteral("anniversary");
    case YearCountRollover::firstSummerDay: return QStringLiteral("firstSummerDay");
    }
    return QString();
}

// Separate from the stored names, so rewording a title leaves the JSON form alone.
QString title(YearCountRollover rollover)
{
    switch (rollover) {
    case YearCountRollover::januaryFirst: return QStringLiteral("Jan 1");
    case YearCountRollover::anniversary: return QStringLiteral("Anniversary");
    case YearCountRollover::firstSummerDay: return QStringLiteral("First Summer Day");
    }
    return QString();
}

std::optional<YearCountRollover> yearCountRollover::fromString(QStringView text)
{
    // Searching through toString keeps both directions in step. The match is exact, and a rollover
    // left out of the array could be written but not read back.
    for (YearCountRollover rollover : allYearCountRollovers)
        if (text == toString(rollover))
            return rollover;
    return std::nullopt;
}

namespace {

// Eras read from storage may hold any numbers; saturate rather than overflow.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 out;
    if (!__builtin_add_overflow(a, b, &out))
        return out;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 saturatingSubtract(qint64 a, qint64 b)
{
    qint64 out;
    if (!__builtin_sub_overflow(a, b, &out))
        return out;
    // Taking away a negative number can only overflow upwards: 2026 minus the smallest qint64
    // gives the largest.
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// The start of year/month/day with months and days past their ends carried over, as a
// lenient calendar resolves them; none for components no calendar would form.
std::optional<Instant> lenientStartOfDay(qint64 year, qint64 month, qint64 day, const CivilCalendar &calendar)
{
    // The bound keeps the casts to int below exact; the year is passed on without a cast.
    constexpr qint64 limit = 1'000'000;
    if (month < -limit || month > limit || day < -limit || day > limit)
        return std::nullopt;
    return calendar.startOfDay(CivilDate{year, static_cast<int>(month), static_cast<int>(day)});
}

// Tells whether the rollover day of the given calendar year is still ahead. If that day cannot be
// formed the answer is false, and the number then simply follows the calendar year.
bool isBeforeRollover(const YearCountEra &era, Instant on, qint64 year, const CivilCalendar &calendar)
{
    switch (era.rollover) {
    case YearCountRollover::januaryFirst: return false;
    case YearCountRollover::anniversary: {
        // The start month and day are placed in the current year, not the start year: for an 11
        // March era seen in 2026 this is 2026-03-11. The strict comparison makes the rollover day
        // count as reached from its first instant.
        const auto anniversary = lenientStartOfDay(year, era.startMonth, era.startDay, calendar);
        return anniversary && on < *anniversary;
    }
    case YearCountRollover::firstSummerDay: {
        const auto summer = firstSummerDay(year, calendar);
        return summer && on < *summer;
    }
    }
    return false;
}

} // namespace

std::optional<Instant> firstSummerDay(qint64 year, const CivilCalendar &calendar)
{
    // Seven days in a row hold each weekday once, so at most one can match. In 2026, 19 April is a
    // Sunday and the loop stops at the 23rd. Weekday 5 is Thursday, with Sunday as 1.
    for (int day = 19; day <= 25; ++day) {
        const auto start = calendar.startOfDay(CivilDate{year, 4, day});
        if (start && calendar.weekday(*start) == 5)
            return start;
    }
    return std::nullopt;
}

qint64 YearCountEra::yearNumber(Instant on, const CivilCalendar &calendar) const
{
    // For a start of 2020-03-11 counted from one, 2026-02-01 gives 2026 - 2020 = 6, then 7, then 6
    // again because 11 March is ahead; from that day on it is 7. Zero is not skipped: December
    // 2019 gives -1 + 1 = 0.
    const qint64 year = calendar.date(on).year;
    qint64 number = saturatingSubtract(year, startYear);
    if (startsAtOne)
        number = saturatingAdd(number, 1);
    if (isBeforeRollover(*this, on, year, calendar))
        number = saturatingSubtract(number, 1);
    return number;
}

QString YearCountEra::displayLabel(Instant on, const CivilCalendar &calendar) const
{
    return QStringLiteral("Year ") + QString::number(yearNumber(on, calendar));
}

const QList<YearCountEra> &yearCountPresets()
{
    using R = YearCountRollover;
    // Built once, on the first call, and then shared by reference. Values follow the field order
    // of YearCountEra, so a field inserted there shifts every row. The first entry also matters to
    // YearCountModel, which shows it when the selection names no era, and the ids end up in stored
    // selections.
    static const QList<YearCountEra> presets{
        {QStringLiteral("althing"), QStringLiteral("Althing"), 930, 4, 19, R::firstSummerDay, true,
         QStringLiteral("Summer/Althing reckoning. Best old-calendar fit: Icelandic misseri calendar anchored to the 930 Althing "
                        "agreement, rolling at First Summer Day."),
         true},
        {QStringLiteral("viking"), QStringLiteral("Viking"), 793, 6, 8, R::anniversary, true,
         QStringLiteral("Viking Age reckoning from the Lindisfarne raid in 793. Recognizable, but this is modern historian "
                        "framing rather than a native year count."),
         true},
        {QStringLiteral("rune"), QStringLiteral("Rune"), 160, 1, 1, R::januaryFirst, true,
         QStringLiteral("Rune Era from early Elder Futhark evidence around 160 CE. Symbolic deep Germanic/Norse cultural anchor, "
                        "not a documented calendar era."),
         true},
        {QStringLiteral("jesus"), QStringLiteral("Jesus"), 1, 1, 1, R::januaryFirst, true,
         QStringLiteral("Common Era baseline: the familiar Jesus-birth year count used by the Gregorian calendar."), true},
        {QStringLiteral("covid"), QStringLiteral("Covid"), 2020, 3, 11, R::anniversary, true,
         QStringLiteral("COVID Era from 2020-03-11, when WHO characterized COVID-19 as a pandemic."), true},
        {QStringLiteral("ai"), QStringLiteral("AI"), 2017, 6, 12, R::anniversary, true,
         QString::fromUtf8(
             "AI / Transformer era from the first arXiv submission of \u2018Attention Is All You Need\u2019 on 2017-06-12."),
         true},
        {QStringLiteral("norway"), QStringLiteral("Norway"), 872, 1, 1, R::januaryFirst, true,
         QStringLiteral("Norway-unification reckoning from the traditional 872 date for Hafrsfjord. Historically powerful, but "
                        "the exact date is uncertain and may be later."),
         true},
        {QStringLiteral("sweden"), QStringLiteral("Sweden"), 995, 1, 1, R::januaryFirst, true,
         QString::fromUtf8("Swedish-state reckoning from Olof Sk\u00f6tkonung's early Swedish coinage around 995\u20131000. "
                           "Alternative Viking-battle anchor: F\u00fdrisvellir around 985\u2013986."),
         true},
        {QStringLiteral("us"), QStringLiteral("US"), 1776, 7, 4, R::anniversary, true,
         QStringLiteral("United States reckoning from the Declaration of Independence on 1776-07-04."), true},
    };
    return presets;
}

bool isPresetEraID(const QString &id)
{
    // The comparison is case-sensitive, like the lookup in YearCountModel::era.
    for (const YearCountEra &preset : yearCountPresets())
        if (preset.id == id)
            return true;
    return false;
}

Result<YearCountEra, json::JsonError> readYearCountEra(const QJsonValue &value, const QString &path)
{
    using Out = Result<YearCountEra, json::JsonError>;
    json::ObjectReader reader(value, path);
    YearCountEra era;
    era.id = reader.string(QLatin1StringView("id"));
    era.label = reader.string(QLatin1StringView("label"));
    era.startYear = reader.integer(QLatin1StringView("startYear"));
    era.startMonth = reader.integer(QLatin1StringView("startMonth"));
    era.startDay = reader.integer(QLatin1StringView("startDay"));
    const QString rollover = reader.string(QLatin1StringView("rollover"));
    era.startsAtOne = reader.boolean(QLatin1StringView("startsAtOne"));
    era.explanation = reader.string(QLatin1StringView("explanation"));
    era.isPreset = reader.boolean(QLatin1StringView("isPreset"));
    // One check covers all the reads above, so none of the values may be relied on before it.
    if (!reader.ok())
        return Out::failure(reader.error());
    // Apart from what the reader itself checks, the rollover name is the one rule applied here.
    // Code that needs an acceptable user era must call isValidCustomEra as well, as loadCustomEras
    // does.
    const auto rule = yearCountRollover::fromString(rollover);
    if (!rule) {
        reader.fail(QStringLiteral("rollover names no rule"));
        return Out::failure(reader.error());
    }
    era.rollover = *rule;
    return era;
}

QJsonObject writeYearCountEra(const YearCountEra &era)
{
    // The keys must stay the same as those readYearCountEra asks for, since saved eras come back
    // through it.
    return QJsonObject{
        {QStringLiteral("id"), era.id},
        {QStringLiteral("label"), era.label},
        {QStringLiteral("startYear"), era.startYear},
        {QStringLiteral("startMonth"), era.startMonth},
        {QStringLiteral("startDay"), era.startDay},
        {QStringLiteral("rollover"), yearCountRollover::toString(era.rollover)},
        {QStringLiteral("startsAtOne"), era.startsAtOne},
        {QStringLiteral("explanation"), era.explanation},
        {QStringLiteral("isPreset"), era.isPreset},
    };
}

} // namespace brisvane
