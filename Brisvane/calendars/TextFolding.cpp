/*
 * Reduces text to a form for comparing without case or diacritics. Plain ASCII takes a short path;
 * other text is case-folded by ICU, decomposed and copied without its non-spacing marks, with the
 * locale choosing the folding rule for "I".
 */
#include "calendars/TextFolding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace brisvane {
namespace {

QString fold(QStringView text, uint32_t caseOptions)
{
    // Lower-casing equals default folding for ASCII, which has no marks. Turkic folding cannot use
    // this path, since it turns even an ASCII "I" into "ı".
    if (caseOptions == U_FOLD_CASE_DEFAULT && isAsciiText(text))
        return text.toString().toLower();
    icu::UnicodeString s(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
    s.foldCase(caseOptions);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    // Without the normalizer the text is still case-folded but keeps its marks.
    if (U_FAILURE(status))
        return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
    const icu::UnicodeString decomposed = nfd->normalize(s, status);
    QString out;
    out.reserve(decomposed.length());
    for (int32_t i = 0; i < decomposed.length();) {
        // Whole code points are read, so a surrogate pair is classified once and moves i by two.
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        if (U_IS_BMP(c)) {
            out += QChar(static_cast<char16_t>(c));
        } else {
            out += QChar(static_cast<char16_t>(U16_LEAD(c)));
            out += QChar(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return out;
}

} // namespace

bool isAsciiText(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString foldedText(QStringView text) { return fold(text, U_FOLD_CASE_DEFAULT); }

QString foldedText(QStringView text, const QLocale &locale)
{
    const bool turkic = locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
    return fold(text, turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
}

} // namespace brisvane
