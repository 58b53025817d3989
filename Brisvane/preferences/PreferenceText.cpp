/*
 * Finds a text too long when cutting it to `limit` characters shortens it.
 */
#include "preferences/PreferenceText.h"

#include "core/UnicodeText.h"

namespace brisvane {

bool exceedsCharacters(QStringView text, qsizetype limit) { return leadingCharacters(text, limit).size() < text.size(); }

} // namespace brisvane
