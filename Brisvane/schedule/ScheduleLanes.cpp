/*
 * Clips a day's events to minute spans, sorts them, and sweeps them in order of start while
 * collecting clusters of overlapping events. Each cluster is packed greedily into lanes when the
 * next event no longer overlaps it, and once more after the loop for the last one. The packing
 * relies on the sorted order.
 */
#include "schedule/ScheduleLanes.h"

#include "core/CivilDays.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace brisvane::ScheduleLayout {
namespace {

void closeCluster(QList<Placement> &cluster, QList<Placement> &result)
{
    if (cluster.isEmpty())
        return;
    // Holds the end of the latest event in each lane. Spans 540-600, 570-660 and 600-630 take
    // lanes 0, 1 and 0 again, so all three get a laneCount of 2.
    QList<double> laneEnds;
    for (Placement &p : cluster) {
        qsizetype lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > p.startMinute)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(p.endMinute);
        else
            laneEnds[lane] = p.endMinute;
        p.lane = static_cast<int>(lane);
    }
    // A second pass is needed because the number of lanes is known only after the whole cluster is
    // placed.
    for (Placement &p : cluster) {
        p.laneCount = static_cast<int>(laneEnds.size());
        result.append(std::move(p));
    }
    cluster.clear();
}

} // namespace

QList<Placement> placements(const QList<Entry> &entries, Instant projectionDay, const CivilCalendar &calendar)
{
    const Instant civil = CivilDays::civilDay(projectionDay, calendar);
    const CivilDate date = calendar.date(civil);
    const auto dayStart = calendar.startOfDay(date);
    // The next date's start is used instead of adding 24 hours, since a clock change makes a day
    // shorter or longer.
    const auto dayEnd = calendar.startOfDay(CivilDate{date.year, date.month, date.day + 1});
    if (!dayStart || !dayEnd)
        return {};

    QList<Placement> sorted;
    for (const Entry &e : entries) {
        if (!(e.start < *dayEnd && e.end > *dayStart))
            continue;
        Placement p;
        p.id = e.id;
        p.startMinute = e.start <= *dayStart ? 0.0 : CivilDays::minute(e.start, calendar);
        p.endMinute = e.end >= *dayEnd ? 1440.0 : CivilDays::minute(e.end, calendar);
        // When clocks go back, an event can end at an earlier wall-clock reading than it began;
        // the floor keeps its span positive.
        p.endMinute = std::max(p.startMinute + 1, p.endMinute);
        sorted.append(std::move(p));
    }
    std::sort(sorted.begin(), sorted.end(), [](const Placement &a, const Placement &b) {
        return std::tie(a.startMinute, a.endMinute, a.id) < std::tie(b.startMinute, b.endMinute, b.id);
    });

    QList<Placement> result;
    result.reserve(sorted.size());
    QList<Placement> cluster;
    double clusterEnd = -std::numeric_limits<double>::infinity();
    for (Placement &p : sorted) {
        if (!(clusterEnd > p.startMinute)) {
            closeCluster(cluster, result);
            clusterEnd = p.endMinute;
        }
        clusterEnd = std::max(clusterEnd, p.endMinute);
        cluster.append(std::move(p));
    }
    closeCluster(cluster, result);
    return result;
}

} // namespace brisvane::ScheduleLayout
