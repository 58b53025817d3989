#pragma once

#include "stories/CalendarLoreCatalogue.h"

#include <QImage>
#include <QUrl>
#include <optional>

namespace brisvane {

// The picture at a file location, read and decoded at once; none when it cannot be read.
std::optional<QImage> calendarLoreImage(const std::optional<QUrl> &file);
// The file of the story's picture with this id, through the catalogue's path rules.
std::optional<QUrl> calendarLoreImageURL(const CalendarLoreCatalogue &catalogue, const CalendarLoreCatalogue::Story &story,
                                         const QString &imageID);
QStringList calendarLoreImageIDs(const CalendarLoreCatalogue::Story &story);

} // namespace brisvane
