/*
 * Works out how events and moon days are worded and pictured. A holy-day event with a recognised
 * feast tag gets a presentation built from that tag, its subtitle, the leading emoji of the title
 * and the rune; other events fall back to their display title or title. New and full moons are
 * recognised by the emoji in an event's title, while a moon day gets its emoji from the phase
 * fraction.
 */
#include "core/BrisvaneFeastPresentation.h"
#include "core/BrisvaneProjection.h"
#include "core/UnicodeText.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <unicode/uchar.h>
#include <utility>

namespace brisvane {

namespace {

// Tags are compared exactly, accents and case included, so "Jol" does not match "Jól".
const std::array<std::pair<const char16_t *, const char16_t *>, 6> kFeastTable{{
    {u"Álfablót", u"Ancestors Night"},
    {u"Jól", u"Yule"},
    {u"Vetrnætr", u"Winter Nights"},
    {u"Sigrblót", u"Victory Feast"},
    {u"Haustblót", u"Harvest Moon"},
    {u"Miðsumar", u"Midsummer"},
}};

const QString kFullMoon = QStringLiteral("🌕");
const QString kNewMoon = QStringLiteral("🌑");

} // namespace

std::optional<QString> feastSubtitle(const QString &tag)
{
    for (const auto &[name, subtitle] : kFeastTable)
        if (tag == QStringView(name))
            return QString::fromUtf16(subtitle);
    return std::nullopt;
}

// "Ostara" needs its own test because it has no row in the table, and feastSubtitle gives nullopt
// for it.
bool isFeastTag(const QString &tag) { return tag == QLatin1String("Ostara") || feastSubtitle(tag).has_value(); }

bool isEmojiCharacter(QStringView character)
{
    // Goes by code points, not UTF-16 units, since many emoji take two units. One hit is enough,
    // so a text symbol followed by U+FE0F counts.
    for (const char32_t scalar : character.toUcs4())
        if (scalar == 0xFE0F || u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_EMOJI_PRESENTATION))
            return true;
    return false;
}

QString BrisvaneFeastPresentation::primaryTitle(bool showRunes) const
{
    // Absent parts are not added at all, so the join leaves no stray spaces.
    QStringList parts;
    if (emoji)
        parts.append(*emoji);
    parts.append(primaryName);
    if (showRunes && runeSymbol)
        parts.append(*runeSymbol);
    return parts.join(QLatin1Char(' '));
}

std::optional<BrisvaneFeastPresentation> BrisvaneEvent::feastPresentation() const
{
    if (type != QLatin1String("holy_day"))
        return std::nullopt;
    // The first recognised tag decides; later feast tags are ignored.
    for (const QString &tag : tags) {
        if (!isFeastTag(tag))
            continue;
        BrisvaneFeastPresentation presentation;
        presentation.primaryName = tag;
        presentation.subtitle = feastSubtitle(tag);
        const QStringView first = firstCharacter(title);
        // A title that begins with an ordinary letter leaves the emoji unset.
        if (!first.isEmpty() && isEmojiCharacter(first))
            presentation.emoji = first.toString();
        if (rune && !rune->symbol.isEmpty())
            presentation.runeSymbol = rune->symbol;
        return presentation;
    }
    return std::nullopt;
}

QString BrisvaneEvent::presentationTitle() const
{
    if (const auto feast = feastPresentation())
        return feast->primaryTitle(true);
    return displayTitle.value_or(title);
}

std::optional<QString> BrisvaneEvent::presentationSubtitle() const
{
    const auto feast = feastPresentation();
    return feast ? feast->subtitle : std::nullopt;
}

bool BrisvaneEvent::isFullMoon() const { return title.contains(kFullMoon); }

bool BrisvaneEvent::isNewMoon() const { return title.contains(kNewMoon); }

bool BrisvaneMoonDay::isValid() const
{
    // Both ends, 0 and 1, are allowed; NaN and infinities are refused.
    return !date.isEmpty() && std::isfinite(phaseFraction) && phaseFraction >= 0 && phaseFraction <= 1 &&
        std::isfinite(illumination) && illumination >= 0 && illumination <= 1;
}

QString BrisvaneMoonDay::phaseEmoji() const
{
    // Each limit is exclusive and the bands are centred on eighths: 0.5 lies between 0.4375 and
    // 0.5625 and gives the full moon. The rows must stay in ascending order, because the first
    // limit above the fraction wins.
    static const std::array<std::pair<double, const char *>, 8> bands{{
        {0.0625, "🌑"},
        {0.1875, "🌒"},
        {0.3125, "🌓"},
        {0.4375, "🌔"},
        {0.5625, "🌕"},
        {0.6875, "🌖"},
        {0.8125, "🌗"},
        {0.9375, "🌘"},
    }};
    for (const auto &[upper, emoji] : bands)
        if (phaseFraction < upper)
            return QString::fromUtf8(emoji);
    // The new-moon band wraps around the end of the cycle: fractions from 0.9375 up give the same
    // emoji as those below 0.0625.
    return QStringLiteral("🌑");
}

} // namespace brisvane
