#pragma once

#include <QString>
#include <QStringView>

namespace brisvane {

// The gazetteer's text rules, shared by the program that writes the index and the reader
// that queries it, so that both sides fold a name the same way.

// Lower case, with the letters that the index's diacritic removal keeps as they are (ø, ł,
// ß, æ, ı, đ ...) written the way a keyboard without them spells them.
QString foldedPlaceText(QStringView text);

// What the name index holds for a place name: its folded form and, for a name with
// apostrophes, a second form without them ("Ra’s" is found by "ra" and by "ras").
QString placeIndexText(QStringView name);

// The full-text query for what the user typed: every word of it must begin a word of the
// name. Each word is one quoted string with its quotes doubled, so nothing typed acts as
// query syntax. Empty when the fragment holds no letter or digit.
QString placeMatchQuery(QStringView fragment);

// "region, country", either left out when empty.
QString placeSubtitle(const QString &region, const QString &country);

// "name, region, country"; a region that is the place's own name is said once.
QString placeAddress(const QString &name, const QString &region, const QString &country);

} // namespace brisvane
