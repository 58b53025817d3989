// The rules a style from outside must meet, and the address and colour texts it holds.
#include "credentials/QuorlenBrandHost.h"
#include "credentials/QuorlenBrandStyle.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace brisvane {

namespace {

using Style = QuorlenBrandStyle;

// Both ends count as inside; NaN and the infinities are refused.
bool bounded(double x, double low, double high) { return std::isfinite(x) && x >= low && x <= high; }

// Counts characters as a reader sees them: a letter followed by a combining accent is two UTF-16
// units but one grapheme. Each step lands on the end of a grapheme until -1 comes back, so empty
// text gives 0.
qsizetype graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool stopsHold(const QList<Style::Stop> &stops)
{
    if (stops.size() < 2 || stops.size() > 16)
        return false;
    for (const Style::Stop &stop : stops) {
        if (!bounded(stop.position, 0, 1) || !Style::color(stop.color))
            return false;
    }
    // Strictly rising, so two stops at one position are refused: 0, 0.5, 0.5, 1 fails at i = 2.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (!(stops[i].position > stops[i - 1].position))
            return false;
    }
    return true;
}

bool shadowHolds(const Style::Shadow &shadow)
{
    return bounded(shadow.x, -24, 24) && bounded(shadow.y, -24, 24) && bounded(shadow.blur, 0, 40) &&
        bounded(shadow.opacity, 0, 1) && Style::color(shadow.color).has_value();
}

// Compares with the ASCII ranges, as QChar's own digit test also accepts digits of other scripts.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
        (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A "." or ".." segment would let a server-side normaliser walk out of the icons folder.
bool hasDotSegment(const QString &path)
{
    // Only whole segments count: "/static/icons/../x.png" has one that equals "..", while "a..png"
    // passes.
    const auto segments = QStringView(path).split(QLatin1Char('/'));
    for (const QStringView segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return true;
    }
    return false;
}

} // namespace

std::optional<QuorlenBrandStyle::BrandError> QuorlenBrandStyle::validate() const
{
    const Button &b = button;
    // The face and a rim above and below it must add up to the button: 72 - 68 = 4 = 2 * 2 holds,
    // while a rim of 3 would need 6. The 0.01 absorbs rounding of decimal fractions. The test for
    // two shadows has to stand before the indexing.
    const bool holds = schema == 1 && !variant.isEmpty() && graphemeCount(variant) <= 64 && assetURL(assets.flag) &&
        assetURL(assets.wordmark) && bounded(b.radius, 0, 40) && bounded(b.rimWidth, 0.5, 6) && bounded(b.minHeight, 44, 120) &&
        bounded(b.faceMinHeight, 40, 116) && std::abs((b.minHeight - b.faceMinHeight) - 2 * b.rimWidth) < 0.01 &&
        bounded(b.gap, 0, 24) && bounded(b.flagSize, 16, 64) && bounded(b.wordmarkWidth, 80, 240) &&
        bounded(b.wordmarkHeight, 24, 80) && b.flagSize <= b.faceMinHeight && b.wordmarkHeight <= b.faceMinHeight &&
        bounded(motion.duration, 6, 60) && bounded(face.angle, 0, 360) && stopsHold(rim.stops) && stopsHold(face.stops) &&
        shadows.size() == 2 && shadowHolds(shadows[0]) && shadowHolds(shadows[1]) && shadowHolds(artworkShadows.flag) &&
        shadowHolds(artworkShadows.wordmark);
    if (!holds)
        return BrandError::Invalid;
    return std::nullopt;
}

std::optional<QUrl> QuorlenBrandStyle::assetURL(const QString &text)
{
    // Tested before parsing, because some URL parsers read a backslash as a slash and would see
    // another host or path.
    if (text.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QUrl origin = brandHost::origin();
    // QUrl folds the scheme to lower case; the text must have it as written.
    if (!text.startsWith(origin.scheme() + QLatin1Char(':')))
        return std::nullopt;
    // User name and password are tested separately, as they are no part of an origin.
    if (!brandHost::isSameOrigin(url) || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1String("/static/icons/")) || !path.endsWith(QLatin1String(".png")))
        return std::nullopt;
    // Both forms of the path are searched; decoding shows "%2e%2e" as ".." and "%5c" as a
    // backslash.
    if (path.contains(QLatin1Char('\\')) || hasDotSegment(path) || hasDotSegment(url.path(QUrl::FullyEncoded)))
        return std::nullopt;
    if (url.hasFragment())
        return std::nullopt;
    return url;
}

std::optional<QColor> QuorlenBrandStyle::color(const QString &text)
{
    if (text.size() != 7 || text.front() != QLatin1Char('#'))
        return std::nullopt;
    for (qsizetype i = 1; i < 7; ++i) {
        if (!isHexDigit(text[i]))
            return std::nullopt;
    }
    // The digits were tested above, so the conversion cannot fail: "#b9acbb" gives red 185, green
    // 172 and blue 187.
    const uint value = QStringView(text).mid(1).toUInt(nullptr, 16);
    return QColor::fromRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

} // namespace brisvane
