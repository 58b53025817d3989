#pragma once

#include "stories/CalendarLoreRandom.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace brisvane {

// A shuffle bag of one story's picture ids: every pass shows each picture once, and a pass
// never begins with the picture drawn last.
struct CalendarLoreImageCycle
{
    std::vector<QString> remaining;
    std::optional<QString> previous;
    // Promised by peek() to the next draw without a preferred id.
    std::optional<QString> reserved;

    std::optional<QString> peek(const QStringList &imageIDs, CalendarLoreRandom &random);
    std::optional<QString> next(const QStringList &imageIDs, const std::optional<QString> &preferred, CalendarLoreRandom &random);
};

// The process-wide bags, one per story key; rotation goes on where it stopped when a story opens
// again. Main thread only.
namespace CalendarLoreGalleryCycles {
std::optional<QString> peek(const QString &key, const QStringList &imageIDs);
std::optional<QString> next(const QString &key, const QStringList &imageIDs, const std::optional<QString> &preferred = {});
// Tests start from empty bags and a seeded source.
void resetForTesting(std::uint64_t seed);
} // namespace CalendarLoreGalleryCycles

// The state of one open gallery.
struct CalendarLoreGallerySelection
{
    std::optional<QString> imageID;
    bool manuallySelected = false;

    void select(const QString &id)
    {
        imageID = id;
        manuallySelected = true;
    }
    bool canRotate(int imageCount, bool sceneActive, bool reduceMotion) const
    {
        return sceneActive && imageID && imageCount >= 2 && !reduceMotion && !manuallySelected;
    }
};

// The three Friday artworks, pictures of the story "entity-freyja".
enum class CalendarLoreFreyjaArtwork { fjord, priceOfFavour, ladyOfTheFallen };

inline constexpr std::array<CalendarLoreFreyjaArtwork, 3> allFreyjaArtworks = {
    CalendarLoreFreyjaArtwork::fjord, CalendarLoreFreyjaArtwork::priceOfFavour, CalendarLoreFreyjaArtwork::ladyOfTheFallen};

QString rawValue(CalendarLoreFreyjaArtwork artwork);
std::optional<CalendarLoreFreyjaArtwork> freyjaArtworkFromRaw(const QString &raw);

// One per main window: all three artworks in each pass, never the same twice in a row.
class CalendarLoreFreyjaArtworkCycle
{
public:
    explicit CalendarLoreFreyjaArtworkCycle(CalendarLoreRandom random = CalendarLoreRandom::fromSystem())
        : m_random(random)
    {
    }
    CalendarLoreFreyjaArtwork next();

private:
    CalendarLoreRandom m_random;
    std::vector<CalendarLoreFreyjaArtwork> m_remaining;
    std::optional<CalendarLoreFreyjaArtwork> m_previous;
};

} // namespace brisvane
