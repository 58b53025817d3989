#pragma once

#include "platform/calendarstore/ArithmeticRule.h"
#include "platform/calendarstore/RecurrenceRule.h"

#include <QTimeZone>
#include <libical/ical.h>
#include <map>
#include <mutex>
#include <vector>

namespace brisvane {

// The instances of a series' rules, as wall-clock seconds (see WallClock.h). Rules of the
// common forms are expanded by date arithmetic (ArithmeticRule), any window at once; the
// others by libical. A rule with COUNT is expanded once up to its last instance when the
// series is made; from then on every rule is bounded by a wall-clock end and libical can jump
// straight to a window. Months libical expanded are kept, a bounded number of them.
class RecurrenceExpansion
{
public:
    // `libical` expands every rule with libical: the reference the arithmetic is held to.
    enum class Method { arithmetic, libical };

    // `ends`: per rule its last possible instance as wall-clock seconds, none when unbounded.
    RecurrenceExpansion(QList<RecurrenceRule> rules, double startWall, std::vector<std::optional<double>> ends,
                        Method method = Method::arithmetic);
    ~RecurrenceExpansion();
    RecurrenceExpansion(const RecurrenceExpansion &) = delete;
    RecurrenceExpansion &operator=(const RecurrenceExpansion &) = delete;

    // Instances w with from <= w < to, ascending, the series start included.
    std::vector<double> instances(double from, double to) const;
    // Instances before `before`, counted (the series start included).
    int countBefore(double before) const;
    const std::vector<std::optional<double>> &ends() const { return m_ends; }

    // The wall-clock end of each rule: UNTIL read in the zone, or the last instance of a COUNT.
    static std::vector<std::optional<double>> ruleEnds(const QList<RecurrenceRule> &rules, double startWall,
                                                       const QTimeZone &zone, Method method = Method::arithmetic);

private:
    // An iterator of one rule left where a walk stopped, so the next months go on from there.
    struct Cursor
    {
        icalrecur_iterator *iterator = nullptr;
        std::optional<icaltimetype> pending; // the first instance at or after the walk's end
    };

    // Instances of the given rules by libical, ascending; `resume`: walk with the kept cursors
    // (one per libical rule), moving them on to `to`.
    std::vector<double> walk(double from, double to, const std::vector<std::size_t> &rules, bool resume = false) const;
    // Instances of the libical rules through the kept months.
    void cachedWalk(double from, double to, std::vector<double> &out) const;
    // Instances of the arithmetic rules (by libical past the years arithmetic covers).
    void arithmetic(double from, double to, std::vector<double> &out) const;
    bool arithmeticOnly(double to) const;
    // Adds the series start and puts the instances in order, once; `ordered` when they are.
    void finish(double from, double to, std::vector<double> &out, bool ordered) const;
    void dropCursors() const;

    QList<RecurrenceRule> m_rules;
    std::vector<QByteArray> m_texts;
    double m_startWall;
    std::vector<std::optional<double>> m_ends;
    std::vector<std::optional<ArithmeticRule>> m_arithmetic; // per rule, none where libical expands it
    std::vector<std::size_t> m_arithmeticRules;
    std::vector<std::size_t> m_libicalRules;
    mutable std::mutex m_mutex;
    mutable std::map<int, std::vector<double>> m_chunks; // by chunk of months since 2001
    mutable std::vector<Cursor> m_cursors;
    mutable double m_cursorsAt = -1; // the cursors stand at this wall-clock time
};

} // namespace brisvane
