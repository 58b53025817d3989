/*
 * Turns Latin text into runes by table lookup. makeScript fills the letter and digraph tables, and
 * runicScript adds the weekday names by running those same tables over their Old Norse forms, then
 * keeps the result for the life of the program. transliterate applies the finished script to any
 * text.
 */
#include "RunicScript.h"

namespace projection {

namespace {

// Linear search that returns the first match, or an empty string when the key is missing.
QString lookUp(const TextTable &table, const QString &key)
{
    for (const auto &[k, v] : table)
        if (k == key)
            return v;
    return {};
}

RunicScript makeScript()
{
    // Several letters share a rune, such as c, k and q, so runes cannot be turned back into the
    // original spelling. Keys must be lower case, because the text is lowered before lookup.
    RunicScript script;
    // Accented and Old Norse letters fall on the rune of their base sound.
    script.characters = {
        {QStringLiteral("a"), QStringLiteral("ᚨ")}, {QStringLiteral("b"), QStringLiteral("ᛒ")},
        {QStringLiteral("c"), QStringLiteral("ᚲ")}, {QStringLiteral("d"), QStringLiteral("ᛞ")},
        {QStringLiteral("e"), QStringLiteral("ᛖ")}, {QStringLiteral("f"), QStringLiteral("ᚠ")},
        {QStringLiteral("g"), QStringLiteral("ᚷ")}, {QStringLiteral("h"), QStringLiteral("ᚺ")},
        {QStringLiteral("i"), QStringLiteral("ᛁ")}, {QStringLiteral("j"), QStringLiteral("ᛃ")},
        {QStringLiteral("k"), QStringLiteral("ᚲ")}, {QStringLiteral("l"), QStringLiteral("ᛚ")},
        {QStringLiteral("m"), QStringLiteral("ᛗ")}, {QStringLiteral("n"), QStringLiteral("ᚾ")},
        {QStringLiteral("o"), QStringLiteral("ᛟ")}, {QStringLiteral("p"), QStringLiteral("ᛈ")},
        {QStringLiteral("q"), QStringLiteral("ᚲ")}, {QStringLiteral("r"), QStringLiteral("ᚱ")},
        {QStringLiteral("s"), QStringLiteral("ᛊ")}, {QStringLiteral("t"), QStringLiteral("ᛏ")},
        {QStringLiteral("u"), QStringLiteral("ᚢ")}, {QStringLiteral("v"), QStringLiteral("ᚹ")},
        {QStringLiteral("w"), QStringLiteral("ᚹ")}, {QStringLiteral("x"), QStringLiteral("ᚲᛊ")},
        {QStringLiteral("y"), QStringLiteral("ᛁ")}, {QStringLiteral("z"), QStringLiteral("ᛉ")},
        {QStringLiteral("á"), QStringLiteral("ᚨ")}, {QStringLiteral("æ"), QStringLiteral("ᛇ")},
        {QStringLiteral("é"), QStringLiteral("ᛖ")}, {QStringLiteral("í"), QStringLiteral("ᛁ")},
        {QStringLiteral("ð"), QStringLiteral("ᚦ")}, {QStringLiteral("ó"), QStringLiteral("ᛟ")},
        {QStringLiteral("ö"), QStringLiteral("ᛟ")}, {QStringLiteral("ø"), QStringLiteral("ᛟ")},
        {QStringLiteral("ú"), QStringLiteral("ᚢ")}, {QStringLiteral("ý"), QStringLiteral("ᛁ")},
        {QStringLiteral("þ"), QStringLiteral("ᚦ")},
    };
    // Each key must be exactly two letters, as the lookup compares pairs.
    script.digraphs = {
        {QStringLiteral("ei"), QStringLiteral("ᛇ")},
        {QStringLiteral("ng"), QStringLiteral("ᛜ")},
        {QStringLiteral("th"), QStringLiteral("ᚦ")},
    };
    return script;
}

QString transliterateWith(const RunicScript &script, const QString &text)
{
    const QString lower = text.toLower();
    QString runes;
    // Digraphs are tried before single letters, otherwise their parts would be written separately.
    // "Thing" is read as th, i, ng and gives the three runes ᚦᛁᛜ.
    for (int i = 0; i < lower.size();) {
        const QString pair = lower.mid(i, 2);
        // At the last letter mid returns one character, so no pair is looked up.
        if (pair.size() == 2) {
            const QString rune = lookUp(script.digraphs, pair);
            if (!rune.isEmpty()) {
                runes += rune;
                i += 2;
                continue;
            }
        }
        const QString letter = lower.mid(i, 1);
        // Spaces are kept, and a character missing from the table adds nothing: the apostrophe in
        // "Hunter's Moon" disappears.
        runes += letter == QLatin1String(" ") ? letter : lookUp(script.characters, letter);
        ++i;
    }
    return runes;
}

} // namespace

const RunicScript &runicScript()
{
    // Initialised once, on first use. The lambda calls transliterateWith on its own copy because
    // transliterate would re-enter this function while the static is still being built.
    static const RunicScript script = [] {
        RunicScript s = makeScript();
        // The weekdays' Old Norse names, written with the letter tables above.
        const QPair<const char *, const char *> norseNames[] = {
            {"monday", "mánadagr"}, {"tuesday", "týsdagr"},     {"wednesday", "óðinsdagr"}, {"thursday", "þórsdagr"},
            {"friday", "frjádagr"}, {"saturday", "laugardagr"}, {"sunday", "sunnudagr"},
        };
        // The letter tables are already filled here, which the transliteration needs; "þórsdagr"
        // becomes ᚦᛟᚱᛊᛞᚨᚷᚱ.
        for (const auto &[key, name] : norseNames)
            s.weekdays.append({QString::fromUtf8(key), transliterateWith(s, QString::fromUtf8(name))});
        return s;
    }();
    return script;
}

QString transliterate(const QString &text) { return transliterateWith(runicScript(), text); }

} // namespace projection
