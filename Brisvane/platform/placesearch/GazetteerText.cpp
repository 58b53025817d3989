/*
 * Turns place names and typed fragments into the text that the name index stores and is queried
 * with, and joins names for display. Index text and query both pass through foldedPlaceText, so
 * after a change to the folding an index already written no longer matches new queries until it is
 * rebuilt.
 */
#include "platform/placesearch/GazetteerText.h"

#include <QStringList>

namespace brisvane {
namespace {

// Letters without a decomposition, so the tokenizer's diacritic removal leaves them alone.
QStringView plainSpelling(QChar lower)
{
    switch (lower.unicode()) {
    case u'ø': return u"o";
    case u'ł':
    case u'ŀ': return u"l";
    case u'ı': return u"i";
    case u'ß': return u"ss";
    case u'đ':
    case u'ð': return u"d";
    case u'æ': return u"ae";
    case u'œ': return u"oe";
    case u'þ': return u"th";
    case u'ħ': return u"h";
    case u'ŧ': return u"t";
    case u'ə': return u"e";
    }
    return {};
}

bool isApostrophe(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
    case u'`':
    case u'´':
    case u'ʻ':
    case u'ʼ':
    case u'‘':
    case u'’': return true;
    }
    return false;
}

bool hasLetterOrDigit(QStringView text)
{
    for (const char32_t c : text.toUcs4())
        if (QChar::isLetterOrNumber(c))
            return true;
    return false;
}

} // namespace

QString foldedPlaceText(QStringView text)
{
    // Lower-casing comes first because plainSpelling lists small letters only. "Straße" ends as
    // "strasse", so the result can outgrow the reserved size.
    const QString lower = text.toString().toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        const QStringView plain = plainSpelling(c);
        if (plain.isEmpty())
            out.append(c);
        else
            out.append(plain);
    }
    return out;
}

QString placeIndexText(QStringView name)
{
    const QString folded = foldedPlaceText(name);
    QString without = folded;
    // For "Ra’s" this gives "ra’s ras". A name without apostrophes compares equal to its stripped
    // form and is stored once.
    without.removeIf(isApostrophe);
    return without == folded ? folded : folded + u' ' + without;
}

QString placeMatchQuery(QStringView fragment)
{
    const QString folded = foldedPlaceText(fragment);
    QStringList phrases;
    qsizetype start = 0;
    // Runs one step past the end so that the last word is closed like the others: "New Y" gives
    // "new"* "y"*. Repeated spaces make empty words, which the letter check drops.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && !folded.at(i).isSpace())
            continue;
        const QStringView word = QStringView(folded).mid(start, i - start);
        start = i + 1;
        if (!hasLetterOrDigit(word))
            continue; // a bare "-", "*" or quote would be an empty phrase
        QString quoted = word.toString();
        quoted.replace(u'"', QStringLiteral("\"\""));
        phrases.append(u'"' + quoted + QStringLiteral("\"*"));
    }
    return phrases.join(u' ');
}

QString placeSubtitle(const QString &region, const QString &country)
{
    QStringList parts;
    if (!region.isEmpty())
        parts.append(region);
    if (!country.isEmpty())
        parts.append(country);
    return parts.join(QStringLiteral(", "));
}

QString placeAddress(const QString &name, const QString &region, const QString &country)
{
    // Only an exact match drops the region: Berlin, Berlin, Germany becomes "Berlin, Germany".
    const QString rest = placeSubtitle(region == name ? QString() : region, country);
    if (rest.isEmpty())
        return name;
    return name.isEmpty() ? rest : name + QStringLiteral(", ") + rest;
}

} // namespace brisvane
