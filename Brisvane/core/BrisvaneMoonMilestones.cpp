/*
 * Places a calendar day relative to the full and new moons of a projection and turns that into
 * titles, a day identity and a glow strength. Instants become whole UTC day numbers and are
 * compared with the milestone list of the projection's lazily built index, whose entries point
 * back into events() by position. moonMilestoneRelationship makes the choice, and moonWeekTitle
 * and dayIdentity word it through title(). The glow reads the same list but considers full moons
 * alone.
 */
#include "core/BrisvaneMoonMilestones.h"

#include "core/DayKeys.h"
#include "core/ProjectionIndex.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace brisvane {

QString milestoneToString(BrisvaneMoonMilestone m)
{
    // These two names are also what milestoneFromString accepts, so both functions must change
    // together.
    return m == BrisvaneMoonMilestone::fullMoon ? QStringLiteral("Full Moon") : QStringLiteral("New Moon");
}

std::optional<BrisvaneMoonMilestone> milestoneFromString(const QString &raw)
{
    // The match is exact and case-sensitive: "full moon" gives nullopt.
    if (raw == QLatin1String("Full Moon"))
        return BrisvaneMoonMilestone::fullMoon;
    if (raw == QLatin1String("New Moon"))
        return BrisvaneMoonMilestone::newMoon;
    return std::nullopt;
}

QString BrisvaneMoonMilestoneRelationship::title() const
{
    const QString name = milestoneToString(milestone);
    switch (position) {
    case BrisvaneMoonMilestonePosition::exact: return name;
    case BrisvaneMoonMilestonePosition::sameWeek: return QStringLiteral("Same week as ") + name;
    case BrisvaneMoonMilestonePosition::weekBefore: return QStringLiteral("Week before ") + name;
    case BrisvaneMoonMilestonePosition::weekAfter: return QStringLiteral("Week after ") + name;
    }
    // Reached only by a position value outside the enum.
    return name;
}

QString BrisvaneDayIdentity::accessibilityTitle() const
{
    // Each word gets a capital first letter and a lowercase rest; empty pieces left by double
    // spaces pass through unchanged.
    QStringList words = lunarWeekday::norseName(weekday).split(QLatin1Char(' '));
    for (QString &w : words)
        if (!w.isEmpty())
            w = w.left(1).toUpper() + w.mid(1).toLower();
    QStringList parts{words.join(QLatin1Char(' '))};
    if (relationshipTitle)
        parts.append(*relationshipTitle);
    if (gregorianDateText)
        parts.append(*gregorianDateText);
    return parts.join(QStringLiteral(", "));
}

namespace {

// Day numbers throughout: every caller works in whole UTC days.
qint64 weekStartOf(qint64 day, LunarWeekStart weekStart)
{
    const int w = utc::weekday(day);
    const int first = weekStart == LunarWeekStart::monday ? 2 : 1;
    // Adding 7 keeps the remainder non-negative. With a Monday start, weekday 4 goes back (4 - 2 +
    // 7) % 7 = 2 days, and weekday 1 goes back 6.
    return day - ((w - first + 7) % 7);
}

// Both arguments are week starts, so the division leaves no remainder; a reversed pair gives 0.
qint64 weekDistance(qint64 from, qint64 to) { return std::max<qint64>(0, (to - from) / 7); }

BrisvaneMoonMilestone milestoneOf(const BrisvaneEvent &event)
{
    // Anything that is not a full moon counts as a new moon, so pass only events known to be one
    // or the other.
    return event.isFullMoon() ? BrisvaneMoonMilestone::fullMoon : BrisvaneMoonMilestone::newMoon;
}

} // namespace

std::optional<BrisvaneMoonMilestoneRelationship> moonMilestoneRelationship(const BrisvaneProjection &projection, Instant on,
                                                                           LunarWeekStart weekStart)
{
    if (!isFinite(on))
        return std::nullopt;
    const qint64 day = utc::dayNumber(on);
    const auto &pairs = projection.index().milestones;
    const auto &events = projection.events();
    using Position = BrisvaneMoonMilestonePosition;

    // An exact hit outranks everything below; if two milestones share the day, the first listed
    // wins.
    for (const auto &p : pairs)
        if (p.day == day)
            return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(p.eventIndex)), Position::exact};

    const qint64 week = weekStartOf(day, weekStart);
    const ProjectionIndex::DatedEvent *nearest = nullptr;
    for (const auto &p : pairs) {
        if (weekStartOf(p.day, weekStart) != week)
            continue;
        // The strict comparison keeps the earlier entry when two are equally far away.
        if (!nearest || std::llabs(p.day - day) < std::llabs(nearest->day - day))
            nearest = &p;
    }
    if (nearest)
        return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(nearest->eventIndex)), Position::sameWeek};

    const ProjectionIndex::DatedEvent *next = nullptr;
    const ProjectionIndex::DatedEvent *previous = nullptr;
    // The first later entry and the last earlier one are the nearest neighbours only while the
    // list ascends by day.
    for (const auto &p : pairs) {
        if (p.day > day && !next)
            next = &p;
        if (p.day < day)
            previous = &p;
    }
    // No milestone lies in this week by now, so a distance that exists is at least 1.
    const std::optional<qint64> nd = next ? std::optional(weekDistance(week, weekStartOf(next->day, weekStart))) : std::nullopt;
    const std::optional<qint64> pd =
        previous ? std::optional(weekDistance(weekStartOf(previous->day, weekStart), week)) : std::nullopt;

    // An empty optional never equals 1. A milestone next week is tested first, so it beats one
    // last week.
    if (nd == 1)
        return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(next->eventIndex)), Position::weekBefore};
    if (pd == 1)
        return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(previous->eventIndex)), Position::weekAfter};
    // Further out, the nearer week wins and a tie goes to the coming moon: distances 2 ahead and 3
    // behind give weekBefore, 3 ahead and 2 behind give weekAfter. A missing previous moon counts
    // as infinitely far.
    if (next && pd.value_or(std::numeric_limits<qint64>::max()) >= *nd)
        return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(next->eventIndex)), Position::weekBefore};
    if (previous)
        return BrisvaneMoonMilestoneRelationship{milestoneOf(events.at(previous->eventIndex)), Position::weekAfter};
    return std::nullopt;
}

std::optional<QString> moonWeekTitle(const BrisvaneProjection &projection, Instant on, LunarWeekStart weekStart)
{
    auto relationship = moonMilestoneRelationship(projection, on, weekStart);
    if (!relationship)
        return std::nullopt;
    // The caption speaks for a whole row, so a full moon on its first day reads "Same week as Full
    // Moon", not "Full Moon".
    if (relationship->position == BrisvaneMoonMilestonePosition::exact)
        relationship->position = BrisvaneMoonMilestonePosition::sameWeek;
    return relationship->title();
}

BrisvaneDayIdentity dayIdentity(const BrisvaneProjection &projection, Instant on, LunarWeekStart weekStart,
                                const CivilCalendar &calendar, bool showGregorianDates)
{
    BrisvaneDayIdentity identity{lunarWeekday::forDate(on, calendar), std::nullopt, std::nullopt};
    // Stays empty for a non-finite instant or a projection without milestones.
    if (const auto relationship = moonMilestoneRelationship(projection, on, weekStart))
        identity.relationshipTitle = relationship->title();
    if (showGregorianDates)
        identity.gregorianDateText = gregorianDateText(on, calendar);
    return identity;
}

double fullMoonGlowStrength(const BrisvaneProjection &projection, Instant on)
{
    if (!isFinite(on))
        return 0;
    const qint64 day = utc::dayNumber(on);
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const auto &p : projection.index().milestones) {
        if (!projection.events().at(p.eventIndex).isFullMoon())
            continue;
        nearest = std::min(nearest, std::llabs(p.day - day));
    }
    // With no full moon listed, nearest keeps its maximum start value and the result is 0.
    return nearest == 0 ? 1.0 : nearest == 1 ? 0.5 : 0.0;
}

namespace oldNorseNumber {

const QHash<int, QString> &basicWords()
{
    static const QHash<int, QString> words{
        {1, QStringLiteral("einn")},     {2, QStringLiteral("tveir")},    {3, QStringLiteral("þrír")},
        {4, QStringLiteral("fjórir")},   {5, QStringLiteral("fimm")},     {6, QStringLiteral("sex")},
        {7, QStringLiteral("sjau")},     {8, QStringLiteral("átta")},     {9, QStringLiteral("níu")},
        {10, QStringLiteral("tíu")},     {11, QStringLiteral("ellifu")},  {12, QStringLiteral("tólf")},
        {13, QStringLiteral("þrettán")}, {14, QStringLiteral("fjórtán")}, {15, QStringLiteral("fimmtán")},
        {16, QStringLiteral("sextán")},  {17, QStringLiteral("sjaután")}, {18, QStringLiteral("átján")},
        {19, QStringLiteral("nítján")},  {20, QStringLiteral("tuttugu")},
    };
    return words;
}

QString word(int number, bool capitalized)
{
    // Numbers outside 1 to 20 fall back to digits, so 21 gives "21"; capitalizing leaves digits as
    // they are.
    QString text = basicWords().value(number, QString::number(number));
    if (capitalized && !text.isEmpty())
        text = text.left(1).toUpper() + text.mid(1);
    return text;
}

} // namespace oldNorseNumber

} // namespace brisvane
