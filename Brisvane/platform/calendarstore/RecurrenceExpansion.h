#pragma once

#include "platform/calendarstore/ArithmeticRule.h"
#include "platform/calendarstore/RecurrenceRule.h"

#include <QTimeZone>
#include <libical/ical.h>
#include <vector>

namespace brisvane {

// The instances of a series' rules, as wall-clock seconds (see WallClock.h), by date
// arithmetic (ArithmeticRule), any window at once. A rule with COUNT is expanded once up to
// its last instance when the series is made; from then on every rule is bounded by a
// wall-clock end. Expansion is stateless, so one series serves every thread.
class RecurrenceExpansion
{
public:
    // `libical` expands every rule with libical instead: a reference that tests hold the
    // arithmetic to where libical follows RFC 5545.
    enum class Method { arithmetic, libical };

    // `ends`: per rule its last possible instance as wall-clock seconds, none when unbounded.
    RecurrenceExpansion(QList<RecurrenceRule> rules, double startWall, std::vector<std::optional<double>> ends,
                        Method method = Method::arithmetic);

    // Instances w with from <= w < to, ascending, the series start included.
    std::vector<double> instances(double from, double to) const;
    // Instances before `before`, counted (the series start included).
    int countBefore(double before) const;
    const std::vector<std::optional<double>> &ends() const { return m_ends; }

    // The wall-clock end of each rule: UNTIL read in the zone, or the last instance of a COUNT.
    static std::vector<std::optional<double>> ruleEnds(const QList<RecurrenceRule> &rules, double startWall,
                                                       const QTimeZone &zone, Method method = Method::arithmetic);

private:
    void collect(double from, double to, std::vector<double> &out) const;
    // Instances of one rule by libical.
    void walk(std::size_t rule, double from, double to, std::vector<double> &out) const;

    QList<RecurrenceRule> m_rules;
    double m_startWall;
    std::vector<std::optional<double>> m_ends;
    Method m_method;
    std::vector<std::optional<ArithmeticRule>> m_arithmetic; // per rule, none when its start is out of range
};

} // namespace brisvane
