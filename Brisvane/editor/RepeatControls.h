#pragma once

#include "editor/EventEditChoices.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <set>

// The rules of the repeat controls of the editor card. Changing the repeat choice touches
// nothing else of the edit, so what was entered under one frequency is still there under the
// next.
namespace brisvane::repeatcontrols {

inline constexpr int kMinimumInterval = 1;
inline constexpr int kMaximumInterval = 999;

// The store's weekday numbers (1 is Sunday) in the order of the row: Monday first.
inline constexpr std::array kWeekdayRow{2, 3, 4, 5, 6, 7, 1};

// The unit after the interval: "week(s)" ...; "interval(s)" for a choice without frequency.
QString repeatUnit(RepeatChoice choice);
// "Every 2 week(s)".
QString stepperLabel(RepeatChoice choice, int interval);
int clampedInterval(int interval);

// A box of the weekday row: "Mon" ... "Sun".
QString weekdayLabel(int weekday);
std::set<int> toggledWeekday(std::set<int> weekdays, int weekday, bool on);

// What stands under the "Repeat" picker.
struct RepeatRows
{
    bool summary = false; // the stored repeat, for keep
    bool stepper = false;
    bool weekdays = false;
    bool endPicker = false;
    bool endDate = false;
    bool count = false;

    bool operator==(const RepeatRows &) const = default;
};

RepeatRows repeatRows(RepeatChoice choice, RepeatEndChoice end);

// The "Occurrences" field in the locale's integer format. Any integer is taken, 0 and below
// too: only the save refuses them.
QString countText(int count, const QLocale &locale = QLocale());
std::optional<int> parsedCount(const QString &text, const QLocale &locale = QLocale());

} // namespace brisvane::repeatcontrols
