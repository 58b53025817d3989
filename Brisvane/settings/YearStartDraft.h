#pragma once

#include "preferences/YearCountEra.h"

#include <QString>

namespace brisvane {

// What the add-start-point sheet holds before "Add": the texts as typed.
struct YearStartDraft
{
    QString label;
    qint64 year = 2000;
    qint64 month = 1;
    qint64 day = 1;
    QString explanation;
    YearCountRollover rollover = YearCountRollover::anniversary;
    bool startsAtOne = true;
};

inline constexpr qsizetype kYearStartNameLimit = 100;
inline constexpr qsizetype kYearStartExplanationLimit = 2000;
inline constexpr qint64 kYearStartEarliestYear = -5000;
inline constexpr qint64 kYearStartLatestYear = 5000;

// The first rule of the account's year settings that the draft breaks, in the sheet's
// order. The year-count model refuses such an era, so the sheet holds "Add" back instead of
// closing on nothing.
enum class YearStartProblem { none, blankName, nameTooLong, noSuchDay, yearOutOfRange, explanationTooLong };

YearStartProblem yearStartProblem(const YearStartDraft &draft);
// One short line under the form; empty for none.
QString yearStartHint(YearStartProblem problem);

} // namespace brisvane
