#pragma once

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreImageCycle.h"
#include "stories/CalendarLoreTopic.h"

#include <QImage>
#include <optional>

namespace brisvane {

// The topic's story key in the catalogue, which keys its pictures' rotation; none without a
// catalogue or a key.
std::optional<QString> calendarLoreMediaKey(const CalendarLoreCatalogue *catalogue, const CalendarLoreTopic &topic);
// The key of the topic's picture rotation: its media key, or its id when it has none. The hover
// preview and the gallery both use it, so the page opens on the picture the preview showed.
QString calendarLoreCycleKey(const CalendarLoreCatalogue *catalogue, const CalendarLoreTopic &topic);
// The Friday weekday story and Freyja's show a Friday artwork in place of their own pictures,
// whichever topic leads to them (a related link to "weekday-friday" included).
bool calendarLoreUsesFreyjaArtwork(const std::optional<CalendarLoreCatalogue> &catalogue, const CalendarLoreTopic &topic);
// The artwork's picture in the story "entity-freyja"; none when the catalogue, story, entry or
// file is missing. Read from its file on every call.
std::optional<QImage> calendarLoreFreyjaImage(const std::optional<CalendarLoreCatalogue> &catalogue,
                                              CalendarLoreFreyjaArtwork artwork);
// The picture's label, or the raw value when the catalogue has no such picture.
QString calendarLoreFreyjaTitle(const std::optional<CalendarLoreCatalogue> &catalogue, CalendarLoreFreyjaArtwork artwork);
// The picture the topic's story would open with: a peek in its cycle, so the gallery that opens
// next shows the same one.
std::optional<QImage> calendarLoreHeroImage(const std::optional<CalendarLoreCatalogue> &catalogue,
                                            const CalendarLoreTopic &topic);

} // namespace brisvane
