/*
 * Sorts occurrence items by start, then rank, then occurrence date, and recycles the large buffers
 * this needs. A caller gets a buffer from takeBuffer, fills it, passes it to order and gives it
 * back through keepBuffer. The spares are per thread, so no lock is needed, but a buffer is reused
 * just on the thread that gave it back.
 */
#include "platform/calendarstore/OccurrenceOrder.h"

#include <algorithm>
#include <cmath>

namespace brisvane::occurrenceorder {
namespace {

thread_local Items t_spareItems;
thread_local Items t_spareSorted;
// 131072 items; a larger buffer is freed, so one huge query does not pin its memory to the thread.
constexpr std::size_t kKeptAtMost = 1 << 17;

void keep(Items &buffer, Items &spare)
{
    if (buffer.capacity() <= kKeptAtMost && buffer.capacity() > spare.capacity())
        spare = std::move(buffer);
}

bool before(const OccurrenceQuery::Item &a, const OccurrenceQuery::Item &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.rank != b.rank)
        return a.rank < b.rank;
    return a.occurrenceDate < b.occurrenceDate;
}

} // namespace

Items takeBuffer()
{
    Items buffer = std::move(t_spareItems);
    // The spare still holds the items of its last use; clearing drops them and keeps the capacity.
    buffer.clear();
    return buffer;
}

void keepBuffer(Items &buffer) { keep(buffer, t_spareItems); }

void order(Items &items, double ws, double we)
{
    // Items arrive series by series and a year holds tens of thousands, many sharing a start:
    // spread them over buckets of start (about a day each for a year) and sort each bucket.
    const std::size_t buckets = std::min<std::size_t>(items.size() / 16 + 1, 1 << 16);
    const double width = (we - ws) / static_cast<double>(buckets);
    // Under 48 items there are fewer than four buckets (47 / 16 + 1 = 2 + 1), too few to pay off.
    // An empty or endless window gives no usable width either.
    if (buckets < 4 || !(width > 0) || !std::isfinite(width)) {
        std::sort(items.begin(), items.end(), before);
        return;
    }
    // Starts before ws fall in the first bucket and those past the window in the last. A later
    // start never gets a lower bucket, so sorting within buckets orders the whole.
    const auto bucketOf = [&](const OccurrenceQuery::Item &i) {
        const double b = std::floor((i.start - ws) / width);
        return b <= 0 ? std::size_t(0) : std::min(static_cast<std::size_t>(b), buckets - 1);
    };
    // Counts sit one slot to the right, so the running sum turns them into first positions:
    // buckets of 2, 0 and 3 items go from 0,2,0,3 to 0,2,2,5.
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (const auto &i : items)
        ++starts[bucketOf(i) + 1];
    for (std::size_t b = 1; b <= buckets; ++b)
        starts[b] += starts[b - 1];
    Items sorted = std::move(t_spareSorted);
    sorted.resize(items.size());
    // A separate write position per bucket, because starts is needed unchanged as the bounds for
    // the sorts below.
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (const auto &i : items)
        sorted[next[bucketOf(i)]++] = i;
    for (std::size_t b = 0; b < buckets; ++b)
        std::sort(sorted.begin() + starts[b], sorted.begin() + starts[b + 1], before);
    // After the swap, sorted holds the caller's old buffer, and that is the one kept as a spare.
    items.swap(sorted);
    keep(sorted, t_spareSorted);
}

} // namespace brisvane::occurrenceorder
