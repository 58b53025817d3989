/*
 * Finds the lunation around a day and fills in its days with moon data and events. Both entry
 * points settle the target day, pick the last new moon up to it and the first one after it, and
 * pass these to assemble, which checks them and builds the result. One entry point reads the
 * projection's index, the other gathers the same lookups from the raw lists. A change to how moons
 * or moon days are picked has to be made in both, or their results drift apart. A check that fails
 * gives nullopt, not a partly filled cycle.
 */
#include "core/BrisvaneCycle.h"

#include "core/DayKeys.h"
#include "core/ProjectionIndex.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>

namespace brisvane {

namespace {

const QString kNewMoon = QStringLiteral("🌑");

// Accepts one optional sign followed by ASCII digits only, so "", "+" and "1.5" are refused.
// `value` is written only on success.
bool isDecimalInteger(const QString &text, int *value = nullptr)
{
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
        i = 1;
    if (i >= text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text.at(j) < QLatin1Char('0') || text.at(j) > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok) // beyond 64 bits: not a number at all
        return false;
    // "5000" and "-5000" both become 1000, which the range check in assemble then rejects.
    if (value) // out-of-range numbers are never a moon number; keep them out of 1...13
        *value = n >= -1000 && n <= 1000 ? static_cast<int>(n) : 1000;
    return true;
}

// Strips spaces and tabs only; line breaks and other white space stay.
QString trimBlanks(QString text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Returns the UTC day number and also writes the instant behind it: the given one unchanged, or
// the start of the centre day. On failure `target` is left as it was.
std::optional<qint64> targetDay(const BrisvaneProjection &projection, std::optional<Instant> on, Instant *target)
{
    if (on) {
        if (!isFinite(*on))
            return std::nullopt;
        *target = *on;
        return utc::dayNumber(*on);
    }
    const auto center = parseDayNumber(projection.centerDate());
    if (!center)
        return std::nullopt;
    *target = utc::startOfDay(*center);
    return center;
}

// Steps shared by both paths once the opening and next new moons are known.
std::optional<BrisvaneCycle> assemble(const BrisvaneProjection &projection, qint64 openingDay, qint64 nextDay, int openingEvent,
                                      qint64 target, const std::function<std::optional<int>(const QString &)> &moonDayFor,
                                      const std::function<QList<BrisvaneEvent>(const QString &)> &eventsFor)
{
    const qint64 length = nextDay - openingDay;
    const qint64 index = target - openingDay;
    // New moons are about 29.5 days apart, so a gap such as 59 days means that one between them is
    // absent from the data. The index test keeps the target from the opening day up to the day
    // before the next new moon.
    if (length < 27 || length > 32 || index < 0 || index >= length)
        return std::nullopt;
    const BrisvaneEvent &opening = projection.events().at(openingEvent);
    const auto number = lunationNumber(opening);
    if (!number || *number < 1 || *number > 13)
        return std::nullopt;
    const QString currentKey = dayKey(target);
    // Only the current day must have a moon day. Other days may lack one and then keep phase and
    // illumination empty.
    if (!moonDayFor(currentKey))
        return std::nullopt;

    BrisvaneCycle cycle;
    cycle.moonName = lunationName(opening);
    cycle.moonNumber = *number;
    cycle.startDate = dayKey(openingDay);
    cycle.nextNewMoonDate = dayKey(nextDay);
    cycle.currentDate = currentKey;
    // The opening day is day 1, so an index of 0 becomes 1.
    cycle.currentDay = static_cast<int>(index) + 1;
    // Shifts the weekday number to the Monday-first count of this field: 2 gives 0, 7 gives 5 and
    // 1 gives 6.
    cycle.leadingWeekdays = (utc::weekday(openingDay) + 5) % 7;
    cycle.days.reserve(length);
    for (qint64 i = 0; i < length; ++i) {
        BrisvaneCycle::Day day;
        day.number = static_cast<int>(i) + 1;
        day.date = dayKey(openingDay + i);
        if (const auto m = moonDayFor(day.date)) {
            const BrisvaneMoonDay &moonDay = projection.moonDays().at(*m);
            day.phaseFraction = moonDay.phaseFraction;
            day.illumination = moonDay.illumination;
        }
        day.events = eventsFor(day.date);
        cycle.days.append(std::move(day));
    }
    return cycle;
}

} // namespace

// Returns the first tag that is not "lunar", a whole number or an exact time, so the order of the
// tags matters. If there is none, the title without its moon emoji serves as the name.
QString lunationName(const BrisvaneEvent &newMoon)
{
    for (const QString &tag : newMoon.tags) {
        if (tag == QLatin1String("lunar") || isDecimalInteger(tag) || tag.startsWith(QLatin1String("exact_time:")))
            continue;
        return tag;
    }
    QString title = newMoon.title;
    title.remove(kNewMoon);
    return trimBlanks(title);
}

std::optional<int> lunationNumber(const BrisvaneEvent &newMoon)
{
    // The first whole number wins even when it is out of range: tags "40" and "5" give 40, and
    // assemble then refuses the cycle.
    for (const QString &tag : newMoon.tags) {
        int value = 0;
        if (isDecimalInteger(tag, &value))
            return value;
    }
    return std::nullopt;
}

std::optional<BrisvaneCycle> BrisvaneCycle::make(const BrisvaneProjection &projection, std::optional<Instant> on)
{
    Instant target{};
    const auto day = targetDay(projection, on, &target);
    if (!day)
        return std::nullopt;
    const ProjectionIndex &index = projection.index();
    // The binary search below relies on this list being sorted by day.
    const auto &moons = index.newMoons;
    // First new moon strictly after the target day; the opening one is the one before it.
    const auto next = std::upper_bound(moons.begin(), moons.end(), *day,
                                       [](qint64 d, const ProjectionIndex::DatedEvent &e) { return d < e.day; });
    // A target before the first new moon has no opening, and one on or after the last has no end.
    // This test also makes the std::prev below valid.
    if (next == moons.begin() || next == moons.end())
        return std::nullopt;
    // Among same-day new moons the last one in sorted order opens the lunation.
    const auto opening = std::prev(next);
    // Both lambdas hold references to locals and to the projection, which is fine because assemble
    // uses them only while it runs.
    const auto moonDayFor = [&index](const QString &key) -> std::optional<int> {
        const auto it = index.firstValidMoonDay.constFind(key);
        return it == index.firstValidMoonDay.constEnd() ? std::nullopt : std::optional<int>(*it);
    };
    const auto eventsFor = [&index, &projection](const QString &key) {
        QList<BrisvaneEvent> events;
        const auto it = index.eventsByStart.constFind(key);
        if (it != index.eventsByStart.constEnd())
            for (int i : *it)
                events.append(projection.events().at(i));
        return events;
    };
    return assemble(projection, opening->day, next->day, opening->eventIndex, *day, moonDayFor, eventsFor);
}

std::optional<BrisvaneCycle> BrisvaneCycle::makeByWalking(const BrisvaneProjection &projection, std::optional<Instant> on)
{
    Instant target{};
    if (!targetDay(projection, on, &target))
        return std::nullopt;
    const double targetSeconds = unixSeconds(target);

    std::vector<std::pair<Instant, int>> newMoons;
    for (int i = 0; i < projection.events().size(); ++i) {
        const BrisvaneEvent &e = projection.events().at(i);
        if (e.type != QLatin1String("lunar") || !e.title.startsWith(kNewMoon))
            continue;
        if (const auto date = parseDay(e.start))
            newMoons.emplace_back(*date, i);
    }
    // The stable sort keeps new moons with equal dates in document order, so the loop below
    // settles on the last of them.
    std::stable_sort(newMoons.begin(), newMoons.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

    const std::pair<Instant, int> *opening = nullptr;
    // Runs on without a break, so the last new moon not after the target remains. With new moons
    // on days 100 and 129 and a target on day 110, it keeps day 100.
    for (const auto &pair : newMoons)
        if (unixSeconds(pair.first) <= targetSeconds)
            opening = &pair;
    const std::pair<Instant, int> *next = nullptr;
    for (const auto &pair : newMoons)
        if (unixSeconds(pair.first) > targetSeconds) {
            next = &pair;
            break;
        }
    if (!opening || !next)
        return std::nullopt;

    QHash<QString, int> moonDays;
    for (int i = 0; i < projection.moonDays().size(); ++i) {
        const BrisvaneMoonDay &m = projection.moonDays().at(i);
        // The contains test keeps the first valid entry for a date; insert alone would overwrite
        // it with a later one.
        if (m.isValid() && !moonDays.contains(m.date))
            moonDays.insert(m.date, i);
    }
    QHash<QString, QList<BrisvaneEvent>> eventsByStart;
    // Appending in document order fixes the order in which a day's events are listed.
    for (const BrisvaneEvent &e : projection.events())
        eventsByStart[e.start].append(e);

    const qint64 openingDay = utc::dayNumber(opening->first);
    // The day is counted from the opening moon in whole days, so the time of day in the target
    // does not move it to another day.
    const qint64 targetDayNumber = openingDay + utc::wholeDaysBetween(opening->first, target);
    return assemble(
        projection, openingDay, utc::dayNumber(next->first), opening->second, targetDayNumber,
        [&moonDays](const QString &key) -> std::optional<int> {
            const auto it = moonDays.constFind(key);
            return it == moonDays.constEnd() ? std::nullopt : std::optional<int>(*it);
        },
        [&eventsByStart](const QString &key) { return eventsByStart.value(key); });
}

} // namespace brisvane
