#pragma once

#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "core/LunarWeek.h"

#include <QHash>
#include <optional>

namespace brisvane {

enum class BrisvaneMoonMilestone { fullMoon, newMoon };
QString milestoneToString(BrisvaneMoonMilestone m); // "Full Moon", "New Moon"
std::optional<BrisvaneMoonMilestone> milestoneFromString(const QString &raw);

enum class BrisvaneMoonMilestonePosition { exact, sameWeek, weekBefore, weekAfter };

// How a day relates to the nearest full or new moon of the projection.
struct BrisvaneMoonMilestoneRelationship
{
    BrisvaneMoonMilestone milestone;
    BrisvaneMoonMilestonePosition position;
    QString title() const;
    bool operator==(const BrisvaneMoonMilestoneRelationship &) const = default;
};

// A day's Norse weekday, milestone title and optional Gregorian date.
struct BrisvaneDayIdentity
{
    LunarWeekday weekday;
    std::optional<QString> relationshipTitle;
    std::optional<QString> gregorianDateText;
    QString accessibilityTitle() const;
    bool operator==(const BrisvaneDayIdentity &) const = default;
};

std::optional<BrisvaneMoonMilestoneRelationship> moonMilestoneRelationship(const BrisvaneProjection &projection, Instant on,
                                                                           LunarWeekStart weekStart = LunarWeekStart::monday);
// The caption of a week row, given its first day.
std::optional<QString> moonWeekTitle(const BrisvaneProjection &projection, Instant on,
                                     LunarWeekStart weekStart = LunarWeekStart::monday);
BrisvaneDayIdentity dayIdentity(const BrisvaneProjection &projection, Instant on,
                                LunarWeekStart weekStart = LunarWeekStart::monday,
                                const CivilCalendar &calendar = CivilCalendar::utc(), bool showGregorianDates = false);
// 1 on a full-moon day, 0.5 the day before or after, else 0.
double fullMoonGlowStrength(const BrisvaneProjection &projection, Instant on);

namespace oldNorseNumber {
const QHash<int, QString> &basicWords();
QString word(int number, bool capitalized = false);
} // namespace oldNorseNumber

} // namespace brisvane
