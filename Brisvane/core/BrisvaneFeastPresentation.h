#pragma once

#include <QString>
#include <optional>

namespace brisvane {

// How a feast is shown: its tag as name, an English subtitle, the title's emoji, its rune.
struct BrisvaneFeastPresentation
{
    QString primaryName;
    std::optional<QString> subtitle;
    std::optional<QString> emoji;
    std::optional<QString> runeSymbol;

    QString primaryTitle(bool showRunes) const;
    bool operator==(const BrisvaneFeastPresentation &) const = default;
};

// The English subtitle of a recognised feast tag; "Ostara" is recognised without one.
bool isFeastTag(const QString &tag);
std::optional<QString> feastSubtitle(const QString &tag);

// Whether a user-perceived character presents as an emoji (Emoji_Presentation or U+FE0F).
bool isEmojiCharacter(QStringView character);

} // namespace brisvane
