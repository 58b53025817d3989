/*
 * Converts weekdays between the enum, its number, the platform's numbering and their names, and
 * lays out a calendar row for either week start. The names come from one table indexed by the
 * enum's value, so table and enum must keep the same order. The week-start functions build on the
 * weekday ones: a row is the Monday-first list, rearranged when the week opens on Sunday.
 */
#include "core/LunarWeek.h"

#include "core/UnicodeText.h"

#include <array>

namespace brisvane {

namespace {

struct WeekdayNames
{
    // UTF-16, since these names hold letters outside ASCII; the other two columns are read as
    // Latin-1 and must stay within it.
    const char16_t *norse;
    const char *script;
    const char *english;
};

// Row n belongs to the enum value n. Reordering rows would compile and silently give days the
// wrong names.
constexpr std::array<WeekdayNames, 7> kWeekdays{{
    {u"mánadagr", "monday", "MON"},
    {u"týsdagr", "tuesday", "TUE"},
    {u"óðinsdagr", "wednesday", "WED"},
    {u"þórsdagr", "thursday", "THU"},
    {u"frjádagr", "friday", "FRI"},
    {u"laugardagr", "saturday", "SAT"},
    {u"sunnudagr", "sunday", "SUN"},
}};

const WeekdayNames &names(LunarWeekday d) { return kWeekdays[static_cast<size_t>(d)]; }

} // namespace

namespace lunarWeekday {

std::optional<LunarWeekday> fromNumber(int raw)
{
    // Keeps the cast within the enum: 7 gives nothing, where a plain cast would later index past
    // the seven names.
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return static_cast<LunarWeekday>(raw);
}

const QList<LunarWeekday> &allValues()
{
    static const QList<LunarWeekday> all{LunarWeekday::monday,   LunarWeekday::tuesday, LunarWeekday::wednesday,
                                         LunarWeekday::thursday, LunarWeekday::friday,  LunarWeekday::saturday,
                                         LunarWeekday::sunday};
    return all;
}

QString norseName(LunarWeekday d) { return QString::fromUtf16(names(d).norse); }
// Shortened before upper-casing, so the count of 3 applies to the name as the table spells it.
QString norseShort(LunarWeekday d) { return upperCased(leadingCharacters(norseName(d), 3)); }
QString scriptKey(LunarWeekday d) { return QString::fromLatin1(names(d).script); }
QString englishShort(LunarWeekday d) { return QString::fromLatin1(names(d).english); }

LunarWeekday fromPlatformWeekday(int weekday)
{
    // Platform numbers start at Sunday and the enum at Monday, so 1 becomes sunday (6) and 2
    // becomes monday (0). The regular 7 reaches the default together with numbers out of range.
    switch (weekday) {
    case 1: return LunarWeekday::sunday;
    case 2: return LunarWeekday::monday;
    case 3: return LunarWeekday::tuesday;
    case 4: return LunarWeekday::wednesday;
    case 5: return LunarWeekday::thursday;
    case 6: return LunarWeekday::friday;
    default: return LunarWeekday::saturday;
    }
}

LunarWeekday forDate(Instant t, const CivilCalendar &calendar) { return fromPlatformWeekday(calendar.weekday(t)); }

} // namespace lunarWeekday

namespace lunarWeekStart {

// Matches exactly, case included: "Monday" gives nothing. The accepted words are those toString()
// writes, so the two must change together.
std::optional<LunarWeekStart> fromString(const QString &raw)
{
    if (raw == QLatin1String("monday"))
        return LunarWeekStart::monday;
    if (raw == QLatin1String("sunday"))
        return LunarWeekStart::sunday;
    return std::nullopt;
}

QString toString(LunarWeekStart s) { return s == LunarWeekStart::monday ? QStringLiteral("monday") : QStringLiteral("sunday"); }

const QList<LunarWeekStart> &allValues()
{
    static const QList<LunarWeekStart> all{LunarWeekStart::monday, LunarWeekStart::sunday};
    return all;
}

QString norseTitle(LunarWeekStart s)
{
    return lunarWeekday::norseName(s == LunarWeekStart::monday ? LunarWeekday::monday : LunarWeekday::sunday);
}

QString englishTitle(LunarWeekStart s)
{
    return s == LunarWeekStart::monday ? QStringLiteral("Monday") : QStringLiteral("Sunday");
}

QList<LunarWeekday> weekdays(LunarWeekStart s)
{
    // A copy of the shared list; changing it leaves the static one as it was.
    QList<LunarWeekday> row = lunarWeekday::allValues();
    if (s == LunarWeekStart::sunday) {
        row.removeLast();
        row.prepend(LunarWeekday::sunday);
    }
    return row;
}

int leadingBlankCount(LunarWeekStart s, int mondayOffset)
{
    // A Sunday start moves each day one column right. A month opening on Monday (0) gets 1 blank,
    // and one opening on Sunday (6) gets (6 + 1) % 7 = 0.
    return s == LunarWeekStart::monday ? mondayOffset : (mondayOffset + 1) % 7;
}

} // namespace lunarWeekStart

} // namespace brisvane
