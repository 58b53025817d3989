/*
 * Chooses what a story picture shows. loreSceneFor matches the id and then the key, and either
 * hands over to a scene function or fills in the scene itself; both start from base, which
 * supplies palette, seed and defaults, and override what sets the picture apart. The image index
 * picks between views of the same subject. Nothing is painted here: the result is a plain
 * LoreScene, and the lookup tables are constants built on first use.
 */
#include "LoreScenes.h"

#include <QHash>

namespace brisvane::tools {

namespace {

enum class Season { winter, spring, summer, autumn };

struct Palette
{
    QColor top, bottom, land;
};

Palette palette(Season season)
{
    switch (season) {
    case Season::winter: return {QColor(6, 18, 42), QColor(59, 90, 133), QColor(14, 22, 36)};
    case Season::spring: return {QColor(29, 36, 80), QColor(199, 143, 168), QColor(24, 40, 34)};
    case Season::summer: return {QColor(26, 42, 90), QColor(240, 160, 96), QColor(30, 36, 30)};
    case Season::autumn: return {QColor(26, 20, 48), QColor(176, 96, 58), QColor(36, 24, 20)};
    }
    // Reached only for a value outside the enum; the colours are then invalid ones.
    return {};
}

Season monthSeason(int n)
{
    // Each test relies on the ones before, so n <= 5 means 3 to 5. A month that is not a number
    // arrives as 0 and counts as winter.
    if (n >= 12 || n <= 2)
        return Season::winter;
    if (n <= 5)
        return Season::spring;
    if (n <= 8)
        return Season::summer;
    return Season::autumn;
}

LoreScene base(Season season, const QString &id)
{
    const Palette colours = palette(season);
    LoreScene scene;
    // The seed comes from the image id and not the story key, so two images of one story differ in
    // their random details.
    scene.seed = loreSeed(id);
    scene.skyTop = colours.top;
    scene.skyBottom = colours.bottom;
    scene.land = colours.land;
    scene.stars = 220;
    scene.runeColor = QColor(255, 214, 150);
    return scene;
}

LoreScene moonScene(Season season, int index, const QString &id)
{
    LoreScene scene = base(season, id);
    // 0.5 is full; 0.14 is a waxing crescent with about 18% of the disc lit.
    scene.moonPhase = index == 0 ? 0.5 : 0.14;
    scene.horizon = index == 0 ? LoreHorizon::hills : LoreHorizon::fjord;
    if (season == Season::winter && index == 1)
        scene.aurora = QColor(92, 240, 160);
    return scene;
}

LoreScene weekdayScene(const QString &day, int index, const QString &id)
{
    static const QHash<QString, QString> norse{{"monday", "manadagr"},    {"tuesday", "tysdagr"}, {"wednesday", "odinsdagr"},
                                               {"thursday", "thorsdagr"}, {"friday", "frjadagr"}, {"saturday", "laugardagr"},
                                               {"sunday", "sunnudagr"}};
    LoreScene scene = base(day == "sunday" || day == "tuesday" ? Season::summer : Season::winter, id);
    // An unknown day gives an empty string, and paintLoreScene then skips the runes.
    scene.runes = loreRunes(norse.value(day));
    // The second picture is a mountain night with an aurora; returning here keeps the day's own
    // sun, moon or meteors out of it.
    if (index == 1) {
        scene.stars = 380;
        scene.aurora = day == "friday" ? QColor(240, 120, 200) : QColor(92, 240, 160);
        scene.horizon = LoreHorizon::mountains;
        return scene;
    }
    // At height 540 the sun's lower edge is at 378 pixels, just above the highest the hills can
    // reach, 421 - 40 = 381.
    if (day == "sunday")
        scene.sunAt = QPointF(0.5, 0.62);
    else if (day == "monday")
        scene.moonPhase = 0.2;
    else if (day == "thursday")
        scene.meteors = 6;
    scene.horizon = day == "saturday" || day == "friday" ? LoreHorizon::sea : LoreHorizon::hills;
    return scene;
}

LoreScene feastScene(const QString &name, int index, const QString &id)
{
    struct Feast
    {
        QString rune;
        Season season;
    };
    static const QHash<QString, Feast> feasts{{QStringLiteral("Jól"), {QStringLiteral("ᛃ"), Season::winter}},
                                              {QStringLiteral("Ostara"), {QStringLiteral("ᛒ"), Season::spring}},
                                              {QStringLiteral("Sigrblót"), {QStringLiteral("ᛏ"), Season::spring}},
                                              {QStringLiteral("Miðsumar"), {QStringLiteral("ᛊ"), Season::summer}},
                                              {QStringLiteral("Haustblót"), {QStringLiteral("ᚠ"), Season::autumn}},
                                              {QStringLiteral("Vetrnætr"), {QStringLiteral("ᛁ"), Season::autumn}},
                                              {QStringLiteral("Álfablót"), {QStringLiteral("ᛟ"), Season::autumn}}};
    // Names must match exactly, accents and capitals included; any other name gets this rune and
    // the winter colours.
    const Feast feast = feasts.value(name, {QStringLiteral("ᛟ"), Season::winter});
    LoreScene scene = base(feast.season, id);
    // The first picture carries the feast's single rune, the other the whole name spelled out.
    scene.runes = index == 0 ? feast.rune : loreRunes(name);
    if (index == 0) {
        scene.sunAt = feast.season == Season::winter ? std::nullopt : std::optional(QPointF(0.3, 0.7));
        scene.horizon = LoreHorizon::mountains;
        if (feast.season == Season::winter)
            scene.aurora = QColor(92, 240, 160);
    } else {
        scene.moonPhase = 0.5;
        scene.moonAt = QPointF(0.78, 0.4);
        scene.horizon = LoreHorizon::fjord;
    }
    return scene;
}

LoreScene seasonScene(Season season, int index, const QString &id)
{
    LoreScene scene = base(season, id);
    if (index == 0) {
        // y grows downwards, so winter's 0.76 is a sun down at the ridge line and summer's 0.3 one
        // high in the sky; spring and autumn share 0.55.
        const double height = season == Season::winter ? 0.76 : season == Season::summer ? 0.3 : 0.55;
        scene.sunAt = QPointF(0.5, height);
        scene.stars = season == Season::summer ? 0 : 60;
        scene.horizon = season == Season::summer ? LoreHorizon::sea : LoreHorizon::hills;
    } else {
        // Past full: a waning gibbous moon, about 86% lit.
        scene.moonPhase = 0.62;
        scene.horizon = LoreHorizon::mountains;
        scene.runes = loreRunes(season == Season::winter ? "vetr" : season == Season::summer ? "sumar" : "ar");
    }
    return scene;
}

LoreScene skyEventScene(const QString &name, int index, const QString &id)
{
    static const QHash<QString, Season> showers{
        {"alpha-capricornids", Season::summer}, {"southern-delta-aquariids", Season::summer},
        {"perseids", Season::summer},           {"draconids", Season::autumn},
        {"orionids", Season::autumn},           {"southern-taurids", Season::autumn},
        {"northern-taurids", Season::autumn},   {"leonids", Season::autumn},
        {"geminids", Season::winter},           {"ursids", Season::winter}};
    // Names not in the table, encke among them, take the winter palette.
    LoreScene scene = base(showers.value(name, Season::winter), id);
    scene.skyBottom = scene.skyBottom.darker(170);
    scene.stars = 360;
    // Returns with meteors still 0, so the comet has no streaks beside it.
    if (name == "encke") {
        scene.comet = true;
        scene.horizon = index == 0 ? LoreHorizon::hills : LoreHorizon::sea;
        return scene;
    }
    // A separate generator: paintLoreScene starts its own from the same seed, so the draws made
    // here do not shift the stars.
    LoreRandom rng(scene.seed);
    // Gives 10 to 21 meteors, as the conversion to int cuts the fraction off and leaves 0 to 11 to
    // add.
    scene.meteors = 10 + int(rng.between(0, 12));
    scene.radiant = QPointF(rng.between(0.2, 0.8), rng.between(0.05, 0.3));
    scene.horizon = index == 0 ? LoreHorizon::mountains : LoreHorizon::sea;
    return scene;
}

// Freyja's three artworks, and the picture of a story no other scene is for.
LoreScene freyjaScene(const QString &id)
{
    LoreScene scene = base(Season::winter, id);
    // The id decides here, not the key or the index. An id with neither phrase falls to the last
    // branch, which so serves unknown stories too.
    if (id.contains("price-favour")) {
        scene.moonPhase = 0.5;
        scene.moonAt = QPointF(0.5, 0.3);
        scene.beads = true;
    } else if (id.contains("lady-fallen")) {
        scene.skyTop = QColor(40, 14, 30);
        scene.skyBottom = QColor(196, 84, 60);
        scene.feathers = true;
        scene.horizon = LoreHorizon::mountains;
        scene.runes = loreRunes("freyja");
    } else {
        scene.aurora = QColor(240, 120, 200);
        scene.moonPhase = 0.16;
        scene.horizon = LoreHorizon::fjord;
    }
    return scene;
}

} // namespace

QString loreRunes(const QString &word)
{
    // Some letters share a rune (c and k, b and p, u and y, v and w), so a word cannot be read
    // back for certain. A rune added here also needs its strokes in LoreRunes.cpp, or it is drawn
    // as a gap.
    static const QHash<QChar, QString> letters{{'a', "ᚨ"}, {'b', "ᛒ"}, {'c', "ᚲ"}, {'d', "ᛞ"}, {'e', "ᛖ"}, {'f', "ᚠ"}, {'g', "ᚷ"},
                                               {'h', "ᚺ"}, {'i', "ᛁ"}, {'j', "ᛃ"}, {'k', "ᚲ"}, {'l', "ᛚ"}, {'m', "ᛗ"}, {'n', "ᚾ"},
                                               {'o', "ᛟ"}, {'p', "ᛒ"}, {'r', "ᚱ"}, {'s', "ᛊ"}, {'t', "ᛏ"}, {'u', "ᚢ"}, {'v', "ᚹ"},
                                               {'w', "ᚹ"}, {'y', "ᚢ"}, {'z', "ᛉ"}, {' ', " "}};
    QString out;
    // Decomposition splits an accented letter into letter and mark, and the mark drops out because
    // the table has no entry for it: Jól becomes j, o, mark, l and gives three runes.
    const QString plain = word.toLower().normalized(QString::NormalizationForm_D);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Tested before the single letters, since t and h have runes of their own; thorsdagr gives
        // eight runes for nine letters.
        if (plain.mid(i, 2) == "th") {
            out += QStringLiteral("ᚦ");
            ++i;
            continue;
        }
        const QChar c = plain[i];
        // These letters do not decompose into a plain letter and a mark, so they need tests of
        // their own.
        if (c == QChar(0x00F0) || c == QChar(0x00FE))
            out += QStringLiteral("ᚦ");
        else if (c == QChar(0x00E6))
            out += QStringLiteral("ᛇ");
        else
            out += letters.value(c);
    }
    return out;
}

LoreScene loreSceneFor(const QString &key, int index, const QString &id)
{
    // A Friday artwork is the same picture in every story that shows it.
    if (id.startsWith("friday-freyja-"))
        return freyjaScene(id);
    // mid(6) cuts off the prefix, so the number must follow the prefix's length.
    if (key.startsWith("month-"))
        return moonScene(monthSeason(key.mid(6).toInt()), index, id);
    if (key.startsWith("weekday-"))
        return weekdayScene(key.mid(8), index, id);
    if (key.startsWith("feast-"))
        return feastScene(key.mid(6), index, id);
    // The season and moon events must be tested before the general event- prefix, which would
    // treat them as meteor showers.
    if (key == "event-winter-solstice")
        return seasonScene(Season::winter, index, id);
    if (key == "event-spring-equinox")
        return seasonScene(Season::spring, index, id);
    if (key == "event-summer-solstice")
        return seasonScene(Season::summer, index, id);
    if (key == "event-autumn-equinox")
        return seasonScene(Season::autumn, index, id);
    if (key == "event-full-moon" || key == "event-new-moon") {
        const bool full = key == "event-full-moon";
        LoreScene scene = base(Season::winter, id);
        // 0.04 is a hairline crescent, about 1.6% lit; 0.0 leaves just the dark disc.
        scene.moonPhase = full ? 0.5 : (index == 0 ? 0.0 : 0.04);
        scene.moonRadius = index == 0 ? 0.2 : 0.1;
        scene.moonAt = QPointF(index == 0 ? 0.5 : 0.72, index == 0 ? 0.42 : 0.3);
        scene.stars = full ? 120 : 420;
        scene.horizon = index == 0 ? LoreHorizon::none : LoreHorizon::fjord;
        return scene;
    }
    if (key.startsWith("event-"))
        return skyEventScene(key.mid(6), index, id);
    if (key == "entity-sol") {
        LoreScene scene = base(Season::summer, id);
        scene.skyTop = QColor(58, 26, 16);
        scene.skyBottom = QColor(240, 176, 80);
        scene.stars = 0;
        scene.sunAt = QPointF(0.5, index == 0 ? 0.45 : 0.7);
        scene.sunRadius = index == 0 ? 0.16 : 0.1;
        scene.horizon = index == 0 ? LoreHorizon::sea : LoreHorizon::mountains;
        if (index == 1)
            scene.runes = loreRunes("sol");
        return scene;
    }
    // Freyja's story, and any other.
    return freyjaScene(id);
}

} // namespace brisvane::tools
