/*
 * Compares texts and cuts them at user-perceived characters, with short ways for ASCII that need
 * neither normalizing nor a boundary search. Equality and order both rest on NFC forms, so texts
 * that are equal also compare as 0. The cutting functions return views into the caller's text,
 * which must outlive them.
 */
#include "core/UnicodeText.h"

#include <QTextBoundaryFinder>

namespace brisvane {

namespace {

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Returns -1, 0 or 1, and a text that is a prefix of the other comes first. U+10000 begins with
// the unit 0xD800, below U+FF5E as a unit but above it as a code point.
int compareCodePoints(QStringView a, QStringView b)
{
    // UTF-16 order differs from code-point order only around surrogates, so walk code points.
    auto ia = a.begin(), ib = b.begin();
    while (ia != a.end() && ib != b.end()) {
        char32_t ca = ia->unicode(), cb = ib->unicode();
        // A high surrogate in the last place has no partner to read and is compared by its own
        // value.
        if (QChar::isHighSurrogate(ca) && ia + 1 != a.end()) {
            ca = QChar::surrogateToUcs4(ia->unicode(), (ia + 1)->unicode());
            ++ia;
        }
        if (QChar::isHighSurrogate(cb) && ib + 1 != b.end()) {
            cb = QChar::surrogateToUcs4(ib->unicode(), (ib + 1)->unicode());
            ++ib;
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++ia;
        ++ib;
    }
    if (ia == a.end() && ib == b.end())
        return 0;
    return ia == a.end() ? -1 : 1;
}

} // namespace

bool textEquals(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    // ASCII is already in NFC, so texts that differ here stay different.
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().normalized(QString::NormalizationForm_C) == b.toString().normalized(QString::NormalizationForm_C);
}

int textCompare(QStringView a, QStringView b)
{
    if (isAscii(a) && isAscii(b))
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    const QString na = a.toString().normalized(QString::NormalizationForm_C);
    const QString nb = b.toString().normalized(QString::NormalizationForm_C);
    return compareCodePoints(na, nb);
}

QStringView leadingCharacters(QStringView text, qsizetype count)
{
    if (count <= 0)
        return text.first(0);
    // Between two ASCII characters other than CR LF there is always a boundary.
    if (text.size() <= count && isAscii(text))
        return text;
    // The character after the cut must be ASCII too: in "e" followed by U+0301 the accent belongs
    // to the first character, so that text goes to the finder.
    if (text.size() > count && isAscii(text.first(count + 1)) && !(text.at(count - 1) == u'\r' && text.at(count) == u'\n'))
        return text.first(count);
    // The finder's positions are UTF-16 offsets, so they cut the original view just as well as
    // this copy.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // No further boundary means the text has fewer characters than asked for, so all of it is
        // returned.
        if (next < 0)
            return text;
        end = next;
        ++seen;
    }
    return text.first(end);
}

QStringView firstCharacter(QStringView text)
{
    if (text.isEmpty())
        return text;
    return leadingCharacters(text, 1);
}

// The result can be longer than the text: "ß" becomes "SS".
QString upperCased(QStringView text) { return text.toString().toUpper(); }

} // namespace brisvane
