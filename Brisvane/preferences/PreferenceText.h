#pragma once

#include <QStringView>

namespace brisvane {

// True when the text has more than `limit` user-perceived characters (grapheme clusters).
bool exceedsCharacters(QStringView text, qsizetype limit);

} // namespace brisvane
