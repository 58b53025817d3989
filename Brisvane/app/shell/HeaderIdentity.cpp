/*
 * Builds the toolbar title, choosing by surface first and held preview second, and derives the
 * Gregorian month text from a lunation's two day keys.
 */
#include "app/shell/HeaderIdentity.h"

#include "core/DayKeys.h"

namespace brisvane {

namespace {

// The fixed English abbreviations, whatever the user's locale.
QString monthAbbreviation(int month)
{
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

} // namespace

QString gregorianMonthRange(const BrisvaneCycle &cycle)
{
    const auto first = parseDay(cycle.startDate);
    const auto next = parseDay(cycle.nextNewMoonDate);
    if (!first || !next)
        return {};
    // The next new moon already belongs to the following lunation. A start on 2 January with the
    // next new moon on 1 February ends on 31 January, giving "Jan" and not "Jan to Feb".
    const Instant last = utc::addDays(*next, -1);
    const QString from = monthAbbreviation(utc::date(*first).month);
    const QString to = monthAbbreviation(utc::date(last).month);
    return from == to ? from : from + QStringLiteral(" to ") + to;
}

QString headerTitle(DesktopSurface surface, bool isGregorianPressed, const std::optional<BrisvaneCycle> &cycle,
                    const QString &moonTitle)
{
    // Tested first, so holding the preview does not alter the year title.
    if (surface == DesktopSurface::year)
        return desktopSurface::toString(surface);
    if (isGregorianPressed)
        return cycle ? gregorianMonthRange(*cycle) : QStringLiteral("Calendar");
    return moonTitle;
}

} // namespace brisvane
