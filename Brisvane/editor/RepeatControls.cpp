/*
 * Decides which repeat controls are shown, words their labels and converts what is entered in
 * them. The functions hold no state: the caller passes the current values in and stores what comes
 * back.
 */
#include "editor/RepeatControls.h"

#include "editor/EventAdvancedMetadata.h"

#include <algorithm>

namespace brisvane::repeatcontrols {

QString repeatUnit(RepeatChoice choice)
{
    switch (choice) {
    case RepeatChoice::daily: return QStringLiteral("day(s)");
    case RepeatChoice::weekly: return QStringLiteral("week(s)");
    case RepeatChoice::monthly: return QStringLiteral("month(s)");
    case RepeatChoice::yearly: return QStringLiteral("year(s)");
    case RepeatChoice::keep:
    case RepeatChoice::none: break;
    }
    return QStringLiteral("interval(s)");
}

QString stepperLabel(RepeatChoice choice, int interval)
{
    return QStringLiteral("Every ") + QString::number(interval) + QLatin1Char(' ') + repeatUnit(choice);
}

// 0 becomes 1 and 1200 becomes 999.
int clampedInterval(int interval) { return std::clamp(interval, kMinimumInterval, kMaximumInterval); }

QString weekdayLabel(int weekday) { return EventAdvancedMetadata::weekdayName(weekday).left(3); }

// Works on its own copy of the set. Switching on a day already present, or off one that is absent,
// returns an equal set.
std::set<int> toggledWeekday(std::set<int> weekdays, int weekday, bool on)
{
    if (on)
        weekdays.insert(weekday);
    else
        weekdays.erase(weekday);
    return weekdays;
}

RepeatRows repeatRows(RepeatChoice choice, RepeatEndChoice end)
{
    // Keep is answered before the frequency test, which would otherwise be free to hide its
    // summary row.
    if (choice == RepeatChoice::keep)
        return RepeatRows{.summary = true};
    if (!frequency(choice))
        return RepeatRows{};
    // The end date and the count depend on different values of one choice, so they never show
    // together.
    return RepeatRows{.stepper = true,
                      .weekdays = choice == RepeatChoice::weekly,
                      .endPicker = true,
                      .endDate = end == RepeatEndChoice::onDate,
                      .count = end == RepeatEndChoice::afterCount};
}

QString countText(int count, const QLocale &locale) { return locale.toString(count); }

std::optional<int> parsedCount(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const int count = locale.toInt(text.trimmed(), &ok);
    // A failed parse also yields 0, so only the flag tells it from a typed 0.
    return ok ? std::optional<int>(count) : std::nullopt;
}

} // namespace brisvane::repeatcontrols
