/*
 * Turns a story's picture id into a file location through the catalogue, and a file location into
 * a decoded image. Both steps answer with an empty optional, so a missing picture passes through
 * the chain as no image.
 */
#include "stories/CalendarLoreImage.h"

#include <QImageReader>

namespace brisvane {

std::optional<QImage> calendarLoreImage(const std::optional<QUrl> &file)
{
    // The reader gets a plain path, so an absent or remote URL ends here without a read.
    if (!file || !file->isLocalFile())
        return std::nullopt;
    QImageReader reader(file->toLocalFile());
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QUrl> calendarLoreImageURL(const CalendarLoreCatalogue &catalogue, const CalendarLoreCatalogue::Story &story,
                                         const QString &imageID)
{
    for (const auto &image : story.images)
        if (image.id == imageID)
            return catalogue.resourceURL(image.path);
    return std::nullopt;
}

QStringList calendarLoreImageIDs(const CalendarLoreCatalogue::Story &story)
{
    QStringList ids;
    for (const auto &image : story.images)
        ids.append(image.id);
    return ids;
}

} // namespace brisvane
