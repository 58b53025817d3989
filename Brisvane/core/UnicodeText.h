#pragma once

#include <QString>
#include <QStringView>

namespace brisvane {

// Texts compare by canonical equivalence, as the documents' texts are defined to.
bool textEquals(QStringView a, QStringView b);
// Order of texts by the code points of their canonical (NFC) forms.
int textCompare(QStringView a, QStringView b);
inline bool textLess(QStringView a, QStringView b) { return textCompare(a, b) < 0; }

// The first `count` user-perceived characters (grapheme clusters) of a text.
QStringView leadingCharacters(QStringView text, qsizetype count);
// The first user-perceived character, or an empty view.
QStringView firstCharacter(QStringView text);

// Upper-cases by the Unicode case rules (full mappings).
QString upperCased(QStringView text);

} // namespace brisvane
