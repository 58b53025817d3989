#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace brisvane {

// The form in which texts compare without regard to case and diacritics: full case folding
// ("ß" is "ss"), then canonical decomposition with the non-spacing marks dropped ("é" is
// "e", "å" is "a"; "ø" and "æ" have no marks and stay).
QString foldedText(QStringView text);
// The same with the locale's case rules: in Turkish and Azerbaijani "I" folds to dotless
// "ı" and "İ" to "i".
QString foldedText(QStringView text, const QLocale &locale);

bool isAsciiText(QStringView text);

} // namespace brisvane
