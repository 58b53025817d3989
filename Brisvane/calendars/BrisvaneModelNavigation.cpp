/*
 * Moves the model's selected date and derives day keys and titles from it. Steps that may find no
 * target, such as those by cycle, year or day, leave the selection as it was when there is none.
 * Going to today or by years also replaces the projection: the present one is recentred on the new
 * date, or the environment supplies a baseline when there is none yet. The titles prefer runic
 * text when asked for it and fall back to the plain names.
 */
#include "calendars/BrisvaneModel.h"

#include "core/DayKeys.h"
#include "core/UnicodeText.h"

namespace brisvane {

std::optional<BrisvaneCycle> BrisvaneModel::cycle() const
{
    if (!m_projection)
        return std::nullopt;
    return BrisvaneCycle::make(*m_projection, m_selectedDate);
}

QString BrisvaneModel::selectedDayKey() const { return dayString(m_selectedDate); }

QString BrisvaneModel::todayKey() const
{
    // The lunar frame counts in UTC days: today is the UTC date of now, not the local one.
    return dayString(m_environment.now());
}

QString BrisvaneModel::moonTitle(bool showRunes) const
{
    const auto lunation = cycle();
    if (showRunes && lunation && m_projection) {
        for (const BrisvaneEvent &event : m_projection->events()) {
            // Only the first ten characters are compared, so a start that carries a time after its
            // date still matches.
            if (event.type == QLatin1String("lunar") && event.start.left(10) == lunation->startDate) {
                if (event.runicTitle && !event.runicTitle->isEmpty())
                    return *event.runicTitle;
                // The first lunar event on that date decides: without a runic title the moon's
                // plain name is used and no later event is tried.
                break;
            }
        }
    }
    return lunation ? lunation->moonName : QStringLiteral("Brisvane");
}

QString BrisvaneModel::weekdayTitle(LunarWeekday weekday, bool showRunes) const
{
    if (showRunes && m_projection && m_projection->runicScript()) {
        const QString runic = m_projection->runicScript()->weekdays.value(lunarWeekday::scriptKey(weekday));
        if (!runic.isEmpty())
            return runic;
    }
    QStringList words = lunarWeekday::norseName(weekday).split(QLatin1Char(' '));
    for (QString &word : words) {
        const QStringView first = firstCharacter(word);
        // The rest begins at first.size() rather than 1, so a first character of two UTF-16 units
        // is not cut in half.
        word = upperCased(first) + word.mid(first.size()).toLower();
    }
    return words.join(QLatin1Char(' '));
}

void BrisvaneModel::goToToday()
{
    setSelectedDate(m_environment.now());
    // Reads m_selectedDate, so the new date has to be set before this.
    setProjection(m_projection ? std::optional(m_projection->recentered(m_selectedDate))
                               : m_environment.baseline(m_selectedDate));
}

void BrisvaneModel::moveCycle(int by)
{
    // Only the sign of the step counts: 1 and 3 both go to the next new moon, -1 to the day before
    // this lunation starts.
    if (const std::optional<Instant> target = cycleStepTarget(by))
        setSelectedDate(*target);
}

void BrisvaneModel::moveYear(int by)
{
    // In UTC, so the selected projection day keeps its date (10 March stays 10 March) in
    // every zone; a local step could cross a clock change and land on the day before.
    const auto target = CivilCalendar::utc().addingYears(m_selectedDate, by);
    if (!target)
        return;
    setSelectedDate(*target);
    setProjection(m_projection ? std::optional(m_projection->recentered(m_selectedDate))
                               : m_environment.baseline(m_selectedDate));
}

void BrisvaneModel::moveDays(int by)
{
    const auto target = CivilCalendar::utc().addingDays(m_selectedDate, by);
    if (target)
        setSelectedDate(*target);
}

void BrisvaneModel::selectScheduleDay(Instant date) { setSelectedDate(date); }

void BrisvaneModel::select(const BrisvaneCycle::Day &day)
{
    if (const auto date = parseDay(day.date))
        setSelectedDate(*date);
}

} // namespace brisvane
