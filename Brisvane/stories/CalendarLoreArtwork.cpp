/*
 * Finds the picture, title and rotation key that belong to a topic or to one of the Friday
 * artworks. Artworks are looked up by image id in one fixed story, while a topic's hero image
 * comes from its own story and the current place in that story's cycle. Each step may come up
 * empty, and the absence is handed on as no image, a fallback title or a fallback key.
 */
#include "stories/CalendarLoreArtwork.h"

#include "stories/CalendarLoreImage.h"

namespace brisvane {

namespace {
const QString freyjaKey = QStringLiteral("entity-freyja");

const CalendarLoreCatalogue::Story::Illustration *freyjaPicture(const std::optional<CalendarLoreCatalogue> &catalogue,
                                                                CalendarLoreFreyjaArtwork artwork)
{
    const CalendarLoreCatalogue::Story *story = catalogue ? catalogue->story(freyjaKey) : nullptr;
    if (!story)
        return nullptr;
    // The artwork's raw value must equal the image id in the catalogue. The pointer returned leads
    // into the catalogue's own story, so it must not outlive it.
    for (const auto &image : story->images)
        if (image.id == rawValue(artwork))
            return &image;
    return nullptr;
}
} // namespace

std::optional<QString> calendarLoreMediaKey(const CalendarLoreCatalogue *catalogue, const CalendarLoreTopic &topic)
{
    return catalogue ? topic.storyKey(*catalogue) : std::nullopt;
}

QString calendarLoreCycleKey(const CalendarLoreCatalogue *catalogue, const CalendarLoreTopic &topic)
{
    return calendarLoreMediaKey(catalogue, topic).value_or(topic.id());
}

bool calendarLoreUsesFreyjaArtwork(const std::optional<CalendarLoreCatalogue> &catalogue, const CalendarLoreTopic &topic)
{
    const auto key = calendarLoreMediaKey(catalogue ? &*catalogue : nullptr, topic);
    // The key is optional, and an absent one equals neither string, so a topic without a story
    // gives false.
    return key == QStringLiteral("weekday-friday") || key == freyjaKey;
}

std::optional<QImage> calendarLoreFreyjaImage(const std::optional<CalendarLoreCatalogue> &catalogue,
                                              CalendarLoreFreyjaArtwork artwork)
{
    const auto *picture = freyjaPicture(catalogue, artwork);
    // A picture is found only in a present catalogue, so the catalogue can be dereferenced on this
    // branch.
    return picture ? calendarLoreImage(catalogue->resourceURL(picture->path)) : std::nullopt;
}

QString calendarLoreFreyjaTitle(const std::optional<CalendarLoreCatalogue> &catalogue, CalendarLoreFreyjaArtwork artwork)
{
    const auto *picture = freyjaPicture(catalogue, artwork);
    return picture ? picture->label : rawValue(artwork);
}

std::optional<QImage> calendarLoreHeroImage(const std::optional<CalendarLoreCatalogue> &catalogue, const CalendarLoreTopic &topic)
{
    const CalendarLoreCatalogue::Story *story = catalogue ? topic.record(*catalogue) : nullptr;
    if (!story)
        return std::nullopt;
    // Peeks instead of drawing, so asking for a preview does not use up the picture.
    const auto id = CalendarLoreGalleryCycles::peek(calendarLoreCycleKey(&*catalogue, topic), calendarLoreImageIDs(*story));
    return id ? calendarLoreImage(calendarLoreImageURL(*catalogue, *story, *id)) : std::nullopt;
}

} // namespace brisvane
