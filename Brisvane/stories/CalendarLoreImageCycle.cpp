/*
 * Hands out picture ids and Friday artworks in shuffled passes, refilling a bag once it is empty.
 * peek() runs next() on a copy of the bag and stores the outcome as a reservation, which a
 * following next() without a preferred id redeems. The gallery functions keep a bag per key in one
 * process-wide table and share a single random source, so draws for one key shift the shuffles of
 * the others.
 */
#include "stories/CalendarLoreImageCycle.h"

#include <QHash>
#include <algorithm>

namespace brisvane {

std::optional<QString> CalendarLoreImageCycle::next(const QStringList &imageIDs, const std::optional<QString> &preferred,
                                                    CalendarLoreRandom &random)
{
    if (imageIDs.isEmpty())
        return std::nullopt;
    // The list may differ between calls: ids no longer in it leave the bag, while new ones enter
    // only at the next refill.
    std::erase_if(remaining, [&](const QString &id) { return !imageIDs.contains(id); });
    if (remaining.empty()) {
        remaining.assign(imageIDs.begin(), imageIDs.end());
        random.shuffle(remaining);
        // A refill of B, A, C after B was drawn last becomes A, B, C. A single picture has to
        // repeat.
        if (remaining.size() >= 2 && remaining.front() == previous)
            std::swap(remaining[0], remaining[1]);
    }
    const std::optional<QString> candidate = preferred ? preferred : reserved;
    QString result;
    if (candidate && imageIDs.contains(*candidate)) {
        result = *candidate;
        // An id chosen out of turn also leaves the bag, so it does not come up again in this pass.
        std::erase(remaining, result);
    } else {
        result = remaining.front();
        remaining.erase(remaining.begin());
    }
    // Any draw uses up the reservation, even one where a preferred id overrode it.
    reserved.reset();
    previous = result;
    return result;
}

std::optional<QString> CalendarLoreImageCycle::peek(const QStringList &imageIDs, CalendarLoreRandom &random)
{
    if (reserved && imageIDs.contains(*reserved))
        return reserved;
    // Drawing from a copy leaves this bag untouched, though a refill still advances the random
    // source. The real draw may therefore shuffle differently, and it is the stored id that keeps
    // the promise.
    CalendarLoreImageCycle copy = *this;
    copy.reserved.reset();
    reserved = copy.next(imageIDs, std::nullopt, random);
    return reserved;
}

namespace CalendarLoreGalleryCycles {
namespace {
struct Table
{
    QHash<QString, CalendarLoreImageCycle> cycles;
    CalendarLoreRandom random = CalendarLoreRandom::fromSystem();
};
Table &table()
{
    static Table instance;
    return instance;
}
} // namespace

std::optional<QString> peek(const QString &key, const QStringList &imageIDs)
{
    Table &t = table();
    return t.cycles[key].peek(imageIDs, t.random);
}

std::optional<QString> next(const QString &key, const QStringList &imageIDs, const std::optional<QString> &preferred)
{
    Table &t = table();
    return t.cycles[key].next(imageIDs, preferred, t.random);
}

void resetForTesting(std::uint64_t seed)
{
    table().cycles.clear();
    table().random = CalendarLoreRandom(seed);
}
} // namespace CalendarLoreGalleryCycles

QString rawValue(CalendarLoreFreyjaArtwork artwork)
{
    switch (artwork) {
    case CalendarLoreFreyjaArtwork::fjord: return QStringLiteral("friday-freyja-v1");
    case CalendarLoreFreyjaArtwork::priceOfFavour: return QStringLiteral("friday-freyja-price-favour-v1");
    case CalendarLoreFreyjaArtwork::ladyOfTheFallen: return QStringLiteral("friday-freyja-lady-fallen-v1");
    }
    return {};
}

std::optional<CalendarLoreFreyjaArtwork> freyjaArtworkFromRaw(const QString &raw)
{
    for (CalendarLoreFreyjaArtwork artwork : allFreyjaArtworks)
        if (rawValue(artwork) == raw)
            return artwork;
    return std::nullopt;
}

CalendarLoreFreyjaArtwork CalendarLoreFreyjaArtworkCycle::next()
{
    if (m_remaining.empty()) {
        m_remaining.assign(allFreyjaArtworks.begin(), allFreyjaArtworks.end());
        m_random.shuffle(m_remaining);
        // A refill holds three artworks, so the swap needs no size check; before the first draw
        // m_previous is empty and matches none.
        if (m_remaining.front() == m_previous)
            std::swap(m_remaining[0], m_remaining[1]);
    }
    m_previous = m_remaining.front();
    m_remaining.erase(m_remaining.begin());
    return *m_previous;
}

} // namespace brisvane
