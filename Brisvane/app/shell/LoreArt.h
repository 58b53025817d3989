#pragma once

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreImageCycle.h"
#include "stories/CalendarLoreTopic.h"

#include <QImage>
#include <optional>

namespace brisvane {

// The pictures a main window shows for stories, one per window (it keeps the window's
// rotation of the three Friday artworks).
class LoreArt
{
public:
    virtual ~LoreArt();
    // The Friday weekday story and the Freyja story show a rotating artwork.
    virtual bool usesFreyjaArtwork(const CalendarLoreTopic &topic) const = 0;
    // The picture the topic's story would open with; none when it has none.
    virtual std::optional<QImage> heroImage(const CalendarLoreTopic &topic) const = 0;
    // Draws the next Friday artwork (never the same twice in a row).
    virtual int nextFreyjaArtwork() = 0;
    virtual std::optional<QImage> freyjaImage(int artwork) const = 0;
};

// No stories among the resources yet: no pictures, no Friday artworks.
class NoLoreArt final : public LoreArt
{
public:
    bool usesFreyjaArtwork(const CalendarLoreTopic &) const override { return false; }
    std::optional<QImage> heroImage(const CalendarLoreTopic &) const override { return std::nullopt; }
    int nextFreyjaArtwork() override { return 0; }
    std::optional<QImage> freyjaImage(int) const override { return std::nullopt; }
};

// The pictures of a story catalogue, with the window's own Friday rotation.
class CatalogueLoreArt final : public LoreArt
{
public:
    // Without a catalogue there are no pictures.
    explicit CatalogueLoreArt(const CalendarLoreCatalogue *catalogue);
    bool usesFreyjaArtwork(const CalendarLoreTopic &topic) const override;
    std::optional<QImage> heroImage(const CalendarLoreTopic &topic) const override;
    // The artwork as its place in allFreyjaArtworks.
    int nextFreyjaArtwork() override;
    std::optional<QImage> freyjaImage(int artwork) const override;

private:
    std::optional<CalendarLoreCatalogue> m_catalogue;
    CalendarLoreFreyjaArtworkCycle m_fridays;
};

// Where the floating preview of a hovered story title stands in an area: a square of side
// max(120, width / 7), 16 points right of the pointer and 8 points less 15 % of the side below
// it, kept inside the area.
QRectF loreHoverPreviewFrame(QPointF pointer, QSizeF area);
// Where a picture of this size is drawn inside the preview's square of side `side`: it covers
// the square, a wide picture with its point at 38.2 % of its width on the centre (never
// uncovering the right edge), a tall one centred. A zero height counts as one point.
QRectF loreHoverPictureRect(QSizeF picture, double side);

} // namespace brisvane
