// Any text as an RRULE: a rule read from it is checked, written and read back the same when
// valid, and expanded by date arithmetic over a short window.
#include "core/DayKeys.h"
#include "platform/calendarstore/ArithmeticRule.h"
#include "platform/calendarstore/RecurrenceText.h"

#include <cstdint>
#include <cstdlib>

using namespace brisvane;

namespace {

// Wall-clock seconds from 2001-01-01 of a day at a time: a leap day, and a month's last day.
double wallOf(int year, int month, int day, double seconds)
{
    return double(utc::daysFromCivil(year, month, day) - utc::daysFromCivil(2001, 1, 1)) * kSecondsPerDay + seconds;
}

void expand(const RecurrenceRule &rule, double startWall)
{
    std::optional<double> end;
    if (rule.recurrenceEnd && rule.recurrenceEnd->endDate) {
        end = referenceSeconds(*rule.recurrenceEnd->endDate);
    } else if (rule.recurrenceEnd) {
        const auto open = ArithmeticRule::make(rule, startWall, std::nullopt);
        if (!open)
            std::abort(); // a valid rule from a start in range always expands
        end = open->lastOfCount(rule.recurrenceEnd->occurrenceCount);
    }
    const auto arithmetic = ArithmeticRule::make(rule, startWall, end);
    if (!arithmetic)
        std::abort();
    arithmetic->producesInstances();
    const double from = startWall - kSecondsPerDay;
    const double to = startWall + 400 * kSecondsPerDay;
    std::vector<double> out;
    arithmetic->instances(from, to, out);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] < from || out[i] >= to || (i > 0 && out[i] <= out[i - 1]))
            std::abort();
        if (out[i] < startWall || (end && out[i] > *end + 1))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto rule = recurrence::ruleFromRRule(text);
    if (!rule)
        return 0;
    const bool valid = recurrence::isValid(*rule);
    const QString written = recurrence::rruleText(*rule);
    recurrence::rruleText(*rule, false);
    if (!valid)
        return 0;
    const auto again = recurrence::ruleFromRRule(written);
    if (!again || !(*again == *rule))
        std::abort();
    expand(*rule, wallOf(2024, 2, 29, 9.5 * 3600));
    expand(*rule, wallOf(2001, 1, 31, 0));
    return 0;
}
