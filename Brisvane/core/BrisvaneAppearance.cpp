/*
 * Converts the appearance and full-moon colour choices to and from raw strings, gives them titles
 * and colours, and works out the theme colours for a light or dark scheme. Both fromString
 * functions walk allValues and compare with toString, so the spelling of a raw string is set in
 * one place. A new enum value therefore has to be added to the switches and to the list.
 */
#include "core/BrisvaneAppearance.h"

namespace brisvane {

namespace calendarAppearance {

// The match is exact and case-sensitive: "dark" is found, "Dark" is not. No match gives nullopt,
// which leaves the choice of a default to the caller.
std::optional<BrisvaneCalendarAppearance> fromString(const QString &raw)
{
    for (BrisvaneCalendarAppearance a : allValues())
        if (toString(a) == raw)
            return a;
    return std::nullopt;
}

QString toString(BrisvaneCalendarAppearance a)
{
    switch (a) {
    case BrisvaneCalendarAppearance::system: return QStringLiteral("system");
    case BrisvaneCalendarAppearance::light: return QStringLiteral("light");
    case BrisvaneCalendarAppearance::dark: return QStringLiteral("dark");
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return {};
}

QString title(BrisvaneCalendarAppearance a)
{
    // Capitalises the raw string, "system" to "System", so changing a raw string changes the title
    // as well.
    const QString raw = toString(a);
    return raw.left(1).toUpper() + raw.mid(1);
}

std::optional<BrisvaneColorScheme> colorScheme(BrisvaneCalendarAppearance a)
{
    switch (a) {
    case BrisvaneCalendarAppearance::light: return BrisvaneColorScheme::light;
    case BrisvaneCalendarAppearance::dark: return BrisvaneColorScheme::dark;
    // Values added to the enum later would also land here and follow the system.
    default: return std::nullopt;
    }
}

const QList<BrisvaneCalendarAppearance> &allValues()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<BrisvaneCalendarAppearance> all{BrisvaneCalendarAppearance::system, BrisvaneCalendarAppearance::light,
                                                       BrisvaneCalendarAppearance::dark};
    return all;
}

} // namespace calendarAppearance

namespace fullMoonHue {

std::optional<BrisvaneFullMoonHue> fromString(const QString &raw)
{
    for (BrisvaneFullMoonHue h : allValues())
        if (toString(h) == raw)
            return h;
    return std::nullopt;
}

QString toString(BrisvaneFullMoonHue h)
{
    switch (h) {
    case BrisvaneFullMoonHue::defaultHue: return QStringLiteral("default");
    case BrisvaneFullMoonHue::golden: return QStringLiteral("golden");
    case BrisvaneFullMoonHue::silver: return QStringLiteral("silver");
    case BrisvaneFullMoonHue::ethereal: return QStringLiteral("ethereal");
    }
    return {};
}

// These titles are written out since capitalising the raw string would not give them: "golden" is
// shown as "Gold".
QString title(BrisvaneFullMoonHue h)
{
    switch (h) {
    case BrisvaneFullMoonHue::defaultHue: return QStringLiteral("Default");
    case BrisvaneFullMoonHue::golden: return QStringLiteral("Gold");
    case BrisvaneFullMoonHue::silver: return QStringLiteral("Silver");
    case BrisvaneFullMoonHue::ethereal: return QStringLiteral("Ethereal");
    }
    return {};
}

QColor lightColor(BrisvaneFullMoonHue h)
{
    switch (h) {
    // Fully transparent but still a valid QColor, unlike the default-constructed one returned
    // after the switch.
    case BrisvaneFullMoonHue::defaultHue: return QColor::fromRgbF(0, 0, 0, 0);
    case BrisvaneFullMoonHue::golden: return QColor::fromRgbF(1, 0.8f, 0.28f, 1);
    case BrisvaneFullMoonHue::silver: return QColor::fromRgbF(0.66f, 0.82f, 1, 1);
    case BrisvaneFullMoonHue::ethereal: return QColor::fromRgbF(0.6f, 0.82f, 1, 1);
    }
    return {};
}

const QList<BrisvaneFullMoonHue> &allValues()
{
    // A hue left out here would still be written by toString, but fromString would no longer read
    // it back.
    static const QList<BrisvaneFullMoonHue> all{BrisvaneFullMoonHue::defaultHue, BrisvaneFullMoonHue::golden,
                                                BrisvaneFullMoonHue::silver, BrisvaneFullMoonHue::ethereal};
    return all;
}

} // namespace fullMoonHue

namespace calendarTheme {

namespace {
QColor grey(double white) { return QColor::fromRgbF(white, white, white, 1); }
// Scales the alpha the colour already has instead of replacing it. The primary colour has alpha
// 0.85, so an opacity of 0.16 gives 0.136.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}
} // namespace

QColor background(BrisvaneColorScheme s) { return grey(s == BrisvaneColorScheme::dark ? 0.16 : 0.98); }
// Cells stand out in opposite directions: lighter than the background in light mode (1.0 against
// 0.98), darker in dark mode (0.135 against 0.16).
QColor cellBackground(BrisvaneColorScheme s) { return grey(s == BrisvaneColorScheme::dark ? 0.135 : 1.0); }
// The label colour of each appearance: near-black on light, near-white on dark.
QColor primary(BrisvaneColorScheme s)
{
    return s == BrisvaneColorScheme::dark ? QColor::fromRgbF(1, 1, 1, 0.85) : QColor::fromRgbF(0, 0, 0, 0.85);
}
QColor controlBackground(BrisvaneColorScheme s) { return withOpacity(primary(s), 0.06); }
QColor gridLine(BrisvaneColorScheme s) { return withOpacity(primary(s), 0.16); }
QColor accent(BrisvaneColorScheme s) { return s == BrisvaneColorScheme::dark ? QColor(10, 132, 255) : QColor(0, 122, 255); }

} // namespace calendarTheme

} // namespace brisvane
