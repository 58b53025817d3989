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
    for (const auto &image : story->images)
        if (image.id == rawValue(artwork))
            return &image;
    return nullptr;
}
} // namespace

bool calendarLoreUsesFreyjaArtwork(const CalendarLoreTopic &topic)
{
    return topic.weekdayValue() == LunarWeekday::friday || topic.id() == QStringLiteral("article-freyja");
}

std::optional<QImage> calendarLoreFreyjaImage(const std::optional<CalendarLoreCatalogue> &catalogue,
                                              CalendarLoreFreyjaArtwork artwork)
{
    const auto *picture = freyjaPicture(catalogue, artwork);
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
    const auto id = CalendarLoreGalleryCycles::peek(topic.id(), calendarLoreImageIDs(*story));
    return id ? calendarLoreImage(calendarLoreImageURL(*catalogue, *story, *id)) : std::nullopt;
}

} // namespace brisvane
