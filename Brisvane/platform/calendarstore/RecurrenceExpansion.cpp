/*
 * Lists the wall-clock times at which a series recurs. Each rule is expanded on its own, by date
 * arithmetic or by a libical iterator, and collect() merges the results and adds the series start.
 * ruleEnds() works out beforehand where each rule stops, turning a count into the time of its last
 * instance, so that later expansions can begin at any window without counting from the start.
 */
#include "platform/calendarstore/RecurrenceExpansion.h"

#include "core/DayKeys.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/WallClock.h"

#include <algorithm>
#include <cmath>

namespace brisvane {
namespace {

const qint64 kDay2001 = utc::daysFromCivil(2001, 1, 1);

// Rounds down rather than towards zero, so times before 2001 work: -1 gives day -1 and second
// 86399, which is 23:59:59 on 31 December 2000. The fraction is dropped.
icaltimetype icalTime(double wall)
{
    const double whole = std::floor(wall);
    const auto days = static_cast<qint64>(std::floor(whole / kSecondsPerDay));
    const auto secs = static_cast<qint64>(whole - static_cast<double>(days) * kSecondsPerDay);
    const CivilDate d = utc::civilFromDays(days + kDay2001);
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(d.year);
    t.month = d.month;
    t.day = d.day;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

// The inverse of icalTime() for whole seconds.
double wallOf(const icaltimetype &t)
{
    return static_cast<double>(utc::daysFromCivil(t.year, t.month, t.day) - kDay2001) * kSecondsPerDay + t.hour * 3600.0 +
        t.minute * 60.0 + t.second;
}

// Frees the libical iterator on every way out of the scope, and accepts one that could not be
// created.
struct Iterator
{
    icalrecur_iterator *it = nullptr;
    ~Iterator()
    {
        if (it)
            icalrecur_iterator_free(it);
    }
};

} // namespace

RecurrenceExpansion::RecurrenceExpansion(QList<RecurrenceRule> rules, double startWall, std::vector<std::optional<double>> ends,
                                         Method method)
    : m_rules(std::move(rules))
    , m_startWall(startWall)
    , m_ends(std::move(ends))
    , m_method(method)
{
    // Gives each rule an entry, none where the caller passed too few, so the ends can be indexed
    // by rule.
    m_ends.resize(m_rules.size());
    for (std::size_t i = 0; i < m_ends.size(); ++i)
        m_arithmetic.push_back(method == Method::arithmetic
                                   ? ArithmeticRule::make(m_rules[static_cast<qsizetype>(i)], startWall, m_ends[i])
                                   : std::nullopt);
}

void RecurrenceExpansion::walk(std::size_t i, double from, double to, std::vector<double> &out) const
{
    if (m_ends[i] && *m_ends[i] < from)
        return;
    // Instances fall on whole seconds of the start's clock; its fraction rides along.
    const double fraction = m_startWall - std::floor(m_startWall);
    const QByteArray text = recurrence::rruleText(m_rules[static_cast<qsizetype>(i)], false).toUtf8();
    icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
    // The end was worked out in advance and takes effect here as the rule's UNTIL.
    if (m_ends[i])
        rule.until = icalTime(*m_ends[i]);
    Iterator iter{icalrecur_iterator_new(rule, icalTime(m_startWall))};
    if (!iter.it)
        return;
    // Jumps ahead instead of stepping through years of earlier instances. Rounding down keeps an
    // instance at the edge: with a start fraction of 0.5 and `from` at 100.5, the jump goes to
    // 100, and 100 + 0.5 is kept.
    if (from > m_startWall)
        icalrecur_iterator_set_start(iter.it, icalTime(std::floor(from)));
    for (icaltimetype t = icalrecur_iterator_next(iter.it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(iter.it)) {
        const double w = wallOf(t) + fraction;
        // Instances come in ascending order, so the first one past the window ends the loop, even
        // for a rule without an end.
        if (w >= to)
            break;
        if (w >= from)
            out.push_back(w);
    }
}

void RecurrenceExpansion::collect(double from, double to, std::vector<double> &out) const
{
    // With no rules the result is empty, without even the series start.
    if (m_rules.empty() || !(from < to))
        return;
    for (std::size_t i = 0; i < m_arithmetic.size(); ++i) {
        if (m_method == Method::libical)
            walk(i, from, to, out);
        else if (m_arithmetic[i])
            m_arithmetic[i]->instances(from, to, out);
    }
    // One rule gives its instances in order, each once; several are merged.
    if (m_rules.size() > 1 || m_method == Method::libical) {
        // Rules may hit the same time: 100, 200 and 200, 300 become 100, 200, 300.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    // The start counts as an instance even if no rule produces it, such as a Tuesday start with a
    // rule for Mondays. The search for its place relies on the list being sorted by now.
    if (m_startWall >= from && m_startWall < to) {
        const auto at = std::lower_bound(out.begin(), out.end(), m_startWall);
        if (at == out.end() || *at != m_startWall)
            out.insert(at, m_startWall);
    }
}

std::vector<double> RecurrenceExpansion::instances(double from, double to) const
{
    std::vector<double> out;
    // Nothing recurs before the series start, so an earlier `from` is raised to it.
    collect(std::max(from, m_startWall), to, out);
    return out;
}

int RecurrenceExpansion::countBefore(double before) const
{
    std::vector<double> out;
    collect(m_startWall, before, out);
    return static_cast<int>(out.size());
}

// Gives one end per rule, in the order of the rules, as the constructor expects. An end date takes
// precedence over a count.
std::vector<std::optional<double>> RecurrenceExpansion::ruleEnds(const QList<RecurrenceRule> &rules, double startWall,
                                                                 const QTimeZone &zone, Method method)
{
    std::vector<std::optional<double>> ends;
    for (const auto &rule : rules) {
        if (!rule.recurrenceEnd) {
            ends.push_back(std::nullopt);
        } else if (rule.recurrenceEnd->endDate) {
            ends.push_back(std::floor(wallclock::fromInstant(*rule.recurrenceEnd->endDate, zone)));
        } else if (method == Method::arithmetic) {
            const auto counted = ArithmeticRule::make(rule, startWall, std::nullopt);
            // If the arithmetic cannot take the rule, it ends at the series start.
            ends.push_back(counted ? counted->lastOfCount(rule.recurrenceEnd->occurrenceCount) : std::floor(startWall));
        } else {
            const QByteArray text = recurrence::rruleText(rule, true).toUtf8();
            Iterator iter{icalrecur_iterator_new(icalrecurrencetype_from_string(text.constData()), icalTime(startWall))};
            // Stands if libical yields no instance. Otherwise the loop runs through the whole
            // count and keeps the last time.
            double lastWall = std::floor(startWall);
            if (iter.it)
                for (icaltimetype t = icalrecur_iterator_next(iter.it); !icaltime_is_null_time(t);
                     t = icalrecur_iterator_next(iter.it))
                    lastWall = wallOf(t);
            ends.push_back(lastWall);
        }
    }
    return ends;
}

} // namespace brisvane
