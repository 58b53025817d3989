#pragma once

#include "LoreArt.h"

#include <QString>

namespace brisvane::tools {

// The picture of a story's image: what it shows follows the story key (month, weekday,
// feast, season, moon, sky event, the Sun, Freyja) and the image's place in the story; its
// stars, bands and streaks follow the image id.
LoreScene loreSceneFor(const QString &storyKey, int imageIndex, const QString &imageId);

// A Latin or Old Norse word in Elder Futhark letters, as the pictures draw it.
QString loreRunes(const QString &word);

} // namespace brisvane::tools
