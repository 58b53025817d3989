#pragma once

#include "platform/calendarstore/RecurrenceRule.h"

#include <QTimeZone>
#include <libical/ical.h>
#include <map>
#include <mutex>
#include <vector>

namespace brisvane {

// The instances of a series' rules, as wall-clock seconds (see WallClock.h), expanded with
// libical. A rule with COUNT is expanded once up to its last instance when the series is
// made; from then on every rule is bounded by a wall-clock end and libical can jump straight
// to a window. Months already expanded are kept, a bounded number of them.
class RecurrenceExpansion
{
public:
    // `ends`: per rule its last possible instance as wall-clock seconds, none when unbounded.
    RecurrenceExpansion(QList<RecurrenceRule> rules, double startWall, std::vector<std::optional<double>> ends);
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
                                                       const QTimeZone &zone);

private:
    // An iterator of one rule left where a walk stopped, so the next months go on from there.
    struct Cursor
    {
        icalrecur_iterator *iterator = nullptr;
        std::optional<icaltimetype> pending; // the first instance at or after the walk's end
    };

    // `resume`: walk with the kept cursors, moving them on to `to`.
    std::vector<double> walk(double from, double to, bool resume = false) const;
    void dropCursors() const;

    QList<RecurrenceRule> m_rules;
    std::vector<QByteArray> m_texts;
    double m_startWall;
    std::vector<std::optional<double>> m_ends;
    mutable std::mutex m_mutex;
    mutable std::map<int, std::vector<double>> m_chunks; // by chunk of months since 2001
    mutable std::vector<Cursor> m_cursors;
    mutable double m_cursorsAt = -1; // the cursors stand at this wall-clock time
};

} // namespace brisvane
