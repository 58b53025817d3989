#include "platform/calendarstore/RecurrenceExpansion.h"

#include "core/DayKeys.h"
#include "platform/calendarstore/RecurrenceText.h"
#include "platform/calendarstore/WallClock.h"

#include <algorithm>
#include <cmath>
#include <libical/ical.h>

namespace brisvane {
namespace {

// Instances are expanded and kept a few months at a time.
constexpr int kMonthsPerChunk = 1;
constexpr std::size_t kChunksKept = 48 / kMonthsPerChunk;
const qint64 kDay2001 = utc::daysFromCivil(2001, 1, 1);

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

double wallOf(const icaltimetype &t)
{
    return static_cast<double>(utc::daysFromCivil(t.year, t.month, t.day) - kDay2001) * kSecondsPerDay + t.hour * 3600.0
           + t.minute * 60.0 + t.second;
}

// Months since January 2001 of a wall-clock time, and the wall-clock start of a month.
int monthIndex(double wall)
{
    const CivilDate d = utc::civilFromDays(static_cast<qint64>(std::floor(wall / kSecondsPerDay)) + kDay2001);
    return static_cast<int>((d.year - 2001) * 12 + (d.month - 1));
}

double monthStart(int index)
{
    const int year = 2001 + static_cast<int>(std::floor(index / 12.0));
    const int month = index - (year - 2001) * 12 + 1;
    return static_cast<double>(utc::daysFromCivil(year, month, 1) - kDay2001) * kSecondsPerDay;
}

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

RecurrenceExpansion::RecurrenceExpansion(QList<RecurrenceRule> rules, double startWall,
                                         std::vector<std::optional<double>> ends, Method method)
    : m_rules(std::move(rules))
    , m_startWall(startWall)
    , m_ends(std::move(ends))
{
    m_ends.resize(m_rules.size());
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        const RecurrenceRule &rule = m_rules[static_cast<qsizetype>(i)];
        m_texts.push_back(recurrence::rruleText(rule, false).toUtf8());
        m_arithmetic.push_back(method == Method::arithmetic ? ArithmeticRule::make(rule, startWall, m_ends[i]) : std::nullopt);
        (m_arithmetic.back() ? m_arithmeticRules : m_libicalRules).push_back(i);
    }
}

RecurrenceExpansion::~RecurrenceExpansion()
{
    dropCursors();
}

void RecurrenceExpansion::dropCursors() const
{
    for (auto &c : m_cursors)
        if (c.iterator)
            icalrecur_iterator_free(c.iterator);
    m_cursors.clear();
    m_cursorsAt = -1;
}

std::vector<double> RecurrenceExpansion::walk(double from, double to, const std::vector<std::size_t> &rules, bool resume) const
{
    // Instances fall on whole seconds of the start's clock; its fraction rides along.
    const double fraction = m_startWall - std::floor(m_startWall);
    std::vector<double> out;
    const bool goOn = resume && m_cursorsAt == from && m_cursors.size() == rules.size();
    std::vector<Cursor> fresh(goOn ? 0 : rules.size());
    std::vector<Cursor> &cursors = goOn ? m_cursors : fresh;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const std::size_t i = rules[k];
        Cursor &c = cursors[k];
        if (!goOn) {
            if (m_ends[i] && *m_ends[i] < from)
                continue;
            icalrecurrencetype rule = icalrecurrencetype_from_string(m_texts[i].constData());
            if (m_ends[i])
                rule.until = icalTime(*m_ends[i]);
            c.iterator = icalrecur_iterator_new(rule, icalTime(m_startWall));
            if (c.iterator && from > m_startWall)
                icalrecur_iterator_set_start(c.iterator, icalTime(std::floor(from)));
        }
        if (!c.iterator)
            continue;
        for (;;) {
            const icaltimetype t = c.pending ? *c.pending : icalrecur_iterator_next(c.iterator);
            c.pending.reset();
            if (icaltime_is_null_time(t))
                break;
            const double w = wallOf(t) + fraction;
            if (w >= to) {
                c.pending = t;
                break;
            }
            if (w >= from)
                out.push_back(w);
        }
    }
    if (resume) {
        if (!goOn) {
            dropCursors();
            m_cursors = std::move(fresh);
        }
        m_cursorsAt = to;
    } else {
        for (auto &c : fresh)
            if (c.iterator)
                icalrecur_iterator_free(c.iterator);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void RecurrenceExpansion::arithmetic(double from, double to, std::vector<double> &out) const
{
    if (m_arithmeticRules.empty())
        return;
    if (!ArithmeticRule::covers(to)) {
        const std::vector<double> walked = walk(from, to, m_arithmeticRules);
        out.insert(out.end(), walked.begin(), walked.end());
        return;
    }
    for (std::size_t i : m_arithmeticRules)
        m_arithmetic[i]->instances(from, to, out);
}

bool RecurrenceExpansion::arithmeticOnly(double to) const
{
    // Date arithmetic gives one rule's instances in order, each once.
    return m_rules.size() == 1 && m_libicalRules.empty() && ArithmeticRule::covers(to);
}

void RecurrenceExpansion::finish(double from, double to, std::vector<double> &out, bool ordered) const
{
    if (!ordered) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    if (m_startWall >= from && m_startWall < to) {
        const auto at = std::lower_bound(out.begin(), out.end(), m_startWall);
        if (at == out.end() || *at != m_startWall)
            out.insert(at, m_startWall);
    }
}

void RecurrenceExpansion::cachedWalk(double from, double to, std::vector<double> &out) const
{
    const auto chunkOf = [](double wall) { return static_cast<int>(std::floor(monthIndex(wall) / double(kMonthsPerChunk))); };
    const auto chunkStart = [](int chunk) { return monthStart(chunk * kMonthsPerChunk); };
    const int first = chunkOf(from);
    const int last = chunkOf(std::nextafter(to, -1e300));
    if (last - first >= static_cast<int>(kChunksKept) / 2) {
        // A long window: walk it once rather than churn the cache.
        const std::vector<double> walked = walk(from, to, m_libicalRules);
        out.insert(out.end(), walked.begin(), walked.end());
        return;
    }
    std::lock_guard lock(m_mutex);
    if (m_chunks.size() + static_cast<std::size_t>(last - first + 1) > kChunksKept)
        m_chunks.clear();
    // Chunks not expanded yet are walked together, one iterator for each run of them.
    for (int c = first; c <= last;) {
        if (m_chunks.count(c)) {
            ++c;
            continue;
        }
        int end = c;
        while (end + 1 <= last && !m_chunks.count(end + 1))
            ++end;
        const std::vector<double> walked = walk(chunkStart(c), chunkStart(end + 1), m_libicalRules, true);
        auto it = walked.begin();
        for (int k = c; k <= end; ++k) {
            auto &chunk = m_chunks[k];
            const double limit = chunkStart(k + 1);
            while (it != walked.end() && *it < limit)
                chunk.push_back(*it++);
        }
        c = end + 1;
    }
    for (int c = first; c <= last; ++c)
        for (double w : m_chunks[c])
            if (w >= from && w < to)
                out.push_back(w);
}

std::vector<double> RecurrenceExpansion::instances(double from, double to) const
{
    std::vector<double> out;
    if (!(from < to) || m_rules.empty())
        return out;
    from = std::max(from, m_startWall);
    if (!(from < to))
        return out;
    arithmetic(from, to, out);
    if (!m_libicalRules.empty())
        cachedWalk(from, to, out);
    finish(from, to, out, arithmeticOnly(to));
    return out;
}

int RecurrenceExpansion::countBefore(double before) const
{
    std::vector<double> out;
    if (!(m_startWall < before) || m_rules.empty())
        return 0;
    arithmetic(m_startWall, before, out);
    if (!m_libicalRules.empty()) {
        const std::vector<double> walked = walk(m_startWall, before, m_libicalRules);
        out.insert(out.end(), walked.begin(), walked.end());
    }
    finish(m_startWall, before, out, arithmeticOnly(before));
    return static_cast<int>(out.size());
}

std::vector<std::optional<double>> RecurrenceExpansion::ruleEnds(const QList<RecurrenceRule> &rules, double startWall,
                                                                 const QTimeZone &zone, Method method)
{
    std::vector<std::optional<double>> ends;
    for (const auto &rule : rules) {
        if (!rule.recurrenceEnd) {
            ends.push_back(std::nullopt);
        } else if (rule.recurrenceEnd->endDate) {
            ends.push_back(std::floor(wallclock::fromInstant(*rule.recurrenceEnd->endDate, zone)));
        } else {
            if (method == Method::arithmetic) {
                const auto counted = ArithmeticRule::make(rule, startWall, std::nullopt);
                if (const auto last = counted ? counted->lastOfCount(rule.recurrenceEnd->occurrenceCount) : std::nullopt) {
                    ends.push_back(*last);
                    continue;
                }
            }
            const QByteArray text = recurrence::rruleText(rule, true).toUtf8();
            Iterator iter{icalrecur_iterator_new(icalrecurrencetype_from_string(text.constData()), icalTime(startWall))};
            double lastWall = std::floor(startWall);
            if (iter.it)
                for (icaltimetype t = icalrecur_iterator_next(iter.it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(iter.it))
                    lastWall = wallOf(t);
            ends.push_back(lastWall);
        }
    }
    return ends;
}

} // namespace brisvane
