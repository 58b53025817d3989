/*
 * Checks a start point draft against fixed limits and words the first problem found as a hint. The
 * name and explanation are measured without their outer blanks, so blanks alone count as no name.
 */
#include "settings/YearStartDraft.h"

#include "preferences/PreferenceText.h"

#include <QDate>

namespace brisvane {

// The order of the tests decides which problem is reported when several apply. Month and day are
// bounded before they are cast to int, since a very large qint64 could otherwise narrow to a valid
// date.
YearStartProblem yearStartProblem(const YearStartDraft &draft)
{
    const QString name = draft.label.trimmed();
    if (name.isEmpty())
        return YearStartProblem::blankName;
    if (exceedsCharacters(name, kYearStartNameLimit))
        return YearStartProblem::nameTooLong;
    // Checked in year 2000, a leap year, as the account does: 29 February is a start point.
    if (draft.month < 1 || draft.month > 12 || draft.day < 1 || draft.day > 31 ||
        !QDate(2000, static_cast<int>(draft.month), static_cast<int>(draft.day)).isValid())
        return YearStartProblem::noSuchDay;
    if (draft.year < kYearStartEarliestYear || draft.year > kYearStartLatestYear)
        return YearStartProblem::yearOutOfRange;
    if (exceedsCharacters(draft.explanation.trimmed(), kYearStartExplanationLimit))
        return YearStartProblem::explanationTooLong;
    return YearStartProblem::none;
}

QString yearStartHint(YearStartProblem problem)
{
    switch (problem) {
    case YearStartProblem::none: return {};
    case YearStartProblem::blankName: return QStringLiteral("Give the start point a name.");
    case YearStartProblem::nameTooLong: return QStringLiteral("The name can have at most 100 characters.");
    case YearStartProblem::noSuchDay: return QStringLiteral("That month has no such day.");
    case YearStartProblem::yearOutOfRange: return QStringLiteral("The year must be between -5000 and 5000.");
    case YearStartProblem::explanationTooLong: return QStringLiteral("The explanation can have at most 2000 characters.");
    }
    // Reached only by a value outside the enum; leaving out a default label lets the compiler warn
    // about an unhandled problem.
    return {};
}

} // namespace brisvane
