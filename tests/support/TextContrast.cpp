/*
 * Measures contrast on grabs of a Qt Quick window, by two routes. Texts and Rectangle borders are
 * rendered twice, with and without the thing measured; the pixels that differ are taken as its
 * own, and its declared colour is laid over the plate there, so anti-aliased glyph pixels do not
 * lower the figure. Field edges need one grab only: the pixels across each side are compared with
 * the prevailing colour just outside. Item geometry is in logical units and grabs are in device
 * pixels, so each route scales before it reads an image. Opacities, border colours and the scroll
 * position are changed on the live window for a render and set again afterwards.
 */
#include "support/TextContrast.h"

#include "core/ColorContrast.h"
#include "support/QuickItems.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace brisvane::testing {

namespace {

// One pixel that differs between the two renders.
struct GlyphSample
{
    // Contrast of the full ink over this pixel's ground, not of the pixel as drawn.
    double ratio;
    QRgb ground;
};

// The largest difference in any one channel, alpha left out: (10, 20, 30) against (15, 60, 30)
// gives 40.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Below this share of the change the text would make at full strength, what shows of it
// comes through a surface laid over it.
constexpr double kCoveredShare = 0.5;

// Asks by class name, which needs none of Qt Quick's private headers; inherits() also accepts
// derived types, so a Label counts as a QQuickText.
bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

double effectiveOpacity(const QQuickItem *item)
{
    double opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// The part of the item the window can show: inside the window and every clipping holder.
QRect visibleArea(const QQuickItem *item, const QSize &window)
{
    // The margin of one unit takes in glyph edges that spill past the item. It is added before the
    // clips are applied, so it cannot reach beyond a clipping parent.
    QRectF area = item->mapRectToScene(item->boundingRect()).adjusted(-1, -1, 1, 1);
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip())
            area &= at->mapRectToScene(at->boundingRect());
    return area.toAlignedRect() & QRect(QPoint(0, 0), window);
}

// Walks from the item up to `top`, which is left out. Unnamed holders are skipped, while the item
// itself falls back to its type name, so the path ends with the item in either case.
QString pathOf(const QQuickItem *item, const QQuickItem *top)
{
    QStringList parts;
    for (const QQuickItem *at = item; at && at != top; at = at->parentItem())
        if (!at->objectName().isEmpty() || at == item)
            parts.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : at->objectName());
    return parts.join(QLatin1Char('/'));
}

void collectTexts(QQuickItem *at, QList<QQuickItem *> &found)
{
    // A hidden or fully transparent item takes its whole subtree with it. A disabled or blank text
    // is only left out itself; its children are still visited.
    if (!at->isVisible() || at->opacity() <= 0)
        return;
    if (isText(at) && at->isEnabled() && !at->property("text").toString().trimmed().isEmpty())
        found.append(at);
    for (QQuickItem *child : at->childItems())
        collectTexts(child, found);
}

} // namespace

// With nothing to count (an area outside the image, or one the hole covers) the result is black.
// On a tie the colour met first in the hash's order stays.
QColor prevailingColor(const QImage &image, const QRect &area, const QRect &hole)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!hole.contains(x, y))
                ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int count = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > count) {
            count = it.value();
            most = it.key();
        }
    return QColor::fromRgb(most);
}

QList<DrawnEdge> drawnEdges(const QImage &image, const QRect &field, int corner)
{
    const QColor ground = prevailingColor(image, field.adjusted(-6, -6, 6, 6), field.adjusted(-2, -2, 2, 2));
    struct Side
    {
        const char *name;
        QPoint start; // on the edge, where the side's straight part begins
        QPoint along; // a step along the side
        QPoint inward; // a step across the edge into the field
        int length;
    };
    // Keeps the samples off the rounded corners: a width of 100 with corner 8 gives start 9 and
    // length 82, so offsets 9 to 91 of 0 to 99. When the corners take up the whole side the length
    // is 0 and one point at the middle is read.
    const int across = std::max(0, field.width() - 2 * corner - 2);
    const int down = std::max(0, field.height() - 2 * corner - 2);
    const QPoint first(std::min(corner + 1, field.width() / 2), std::min(corner + 1, field.height() / 2));
    // QRect's bottom and right are the last row and column inside the field, so step 0 lies on the
    // field's outermost pixels on all four sides.
    const QList<Side> sides{
        {"top", field.topLeft() + QPoint(first.x(), 0), {1, 0}, {0, 1}, across},
        {"bottom", field.bottomLeft() + QPoint(first.x(), 0), {1, 0}, {0, -1}, across},
        {"left", field.topLeft() + QPoint(0, first.y()), {0, 1}, {1, 0}, down},
        {"right", field.topRight() + QPoint(0, first.y()), {0, 1}, {-1, 0}, down},
    };
    QList<DrawnEdge> out;
    for (const Side &side : sides) {
        // 21 is the highest ratio there is, black on white, so a weaker point replaces it.
        DrawnEdge found{QString::fromLatin1(side.name), ground, ground, 21};
        for (int i = 0; i <= side.length; ++i) {
            const QPoint at = side.start + side.along * i;
            QColor strongest = ground;
            double best = 1;
            // Strongest across the edge, then weakest along it: a line shifted by a pixel or two
            // is still found, while a single gap in it decides the side's figure. If no pixel in
            // reach stands out, or all lie outside the image, the point counts as 1.
            for (int step = -2; step <= 2; ++step) {
                const QPoint pixel = at + side.inward * step;
                if (!image.rect().contains(pixel))
                    continue;
                const QColor c = image.pixelColor(pixel);
                if (const double ratio = colorContrast::contrastRatio(c, ground); ratio > best) {
                    best = ratio;
                    strongest = c;
                }
            }
            if (best < found.ratio) {
                found.ratio = best;
                found.edge = strongest;
            }
        }
        out.append(found);
    }
    return out;
}

// Handles one field at a time, as each may need its own scroll position and so its own grab.
QStringList edgeShortfalls(QQuickWindow &window, const QList<QQuickItem *> &fields, QQuickItem *scroller)
{
    auto *scrolled = scroller->property("contentItem").value<QQuickItem *>();
    QStringList poor;
    for (QQuickItem *field : fields) {
        const QRectF place = field->mapRectToItem(scroller, QRectF(0, 0, field->width(), field->height()));
        // Brings the field's top to about 40 units below the scroller's: with contentY 100 and the
        // field at 500, contentY becomes 560.
        if (place.top() < 0 || place.bottom() > scroller->height())
            scrolled->setProperty("contentY", std::round(scrolled->property("contentY").toReal() + place.top() - 40));
        waitForFrame(window);
        const QImage shot = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal scale = shot.devicePixelRatio();
        const QRectF r = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        // At a device pixel ratio of 2, a field at (10, 20) sized 100 by 30 becomes (20, 40) sized
        // 200 by 60.
        const QRect pixels = QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
        const int corner = qCeil(field->property("radius").toReal() * scale);
        // The field and what holds it name it well enough.
        const QStringList path = pathOf(field, window.contentItem()).split(QLatin1Char('/'));
        // The max keeps the start from going negative for paths of fewer than three parts.
        const QString name = path.sliced(std::max<qsizetype>(0, path.size() - 3)).join(QLatin1Char('/'));
        for (const DrawnEdge &edge : drawnEdges(shot, pixels, corner))
            if (edge.ratio < kMinimumNonTextContrast)
                poor << QStringLiteral("%1 %2 edge: %3:1, %4 on %5")
                            .arg(name, edge.side, QString::number(edge.ratio, 'f', 2), edge.edge.name(), edge.ground.name());
    }
    // Leaves the scroller at its top, not at the position it had on entry.
    scrolled->setProperty("contentY", 0);
    waitForFrame(window);
    return poor;
}

std::optional<TextContrast> glyphContrast(const QImage &drawn, const QImage &plate, const QRect &area, const QColor &color,
                                          double opacity)
{
    // Limits the area to both images, as the scan lines below are read without further bounds
    // checks.
    const QRect inside = area & drawn.rect() & plate.rect();
    QList<GlyphSample> samples;
    double strongest = 0;
    QRgb anyGround = 0;
    bool sawGround = false;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Reads whole 32-bit pixels, so both images must be in a 32-bit format; the callers in
        // this file convert to RGB32.
        const auto *with = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *without = reinterpret_cast<const QRgb *>(plate.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!sawGround) {
                anyGround = without[x];
                sawGround = true;
            }
            if (with[x] == without[x])
                continue;
            const QColor ground = QColor::fromRgb(without[x]);
            const QColor ink = colorContrast::over(color, ground, opacity);
            // The share of the full change that shows, kept for the most changed pixel. Black on
            // white could change by 255: a change of 200 gives 0.78, while 25 through a panel
            // gives 0.1 and falls below kCoveredShare. The max avoids dividing by zero where ink
            // and ground are equal.
            strongest = std::max(
                strongest, double(channelDistance(with[x], without[x])) / std::max(1, channelDistance(ink.rgb(), without[x])));
            samples.append({colorContrast::contrastRatio(ink, ground), without[x]});
        }
    }
    QColor shown = color;
    shown.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    if (samples.isEmpty()) {
        if (!sawGround)
            return std::nullopt;
        // Nothing changed: covered, unless the text is its ground's own colour.
        const QColor ground = QColor::fromRgb(anyGround);
        // Visible ink would have changed some pixel, so the text must be hidden; only ink that
        // matches its ground goes on to the ratio of 1.
        if (colorContrast::over(color, ground, opacity).rgb() != ground.rgb())
            return std::nullopt;
        return TextContrast{{}, {}, shown, ground, 1.0};
    }
    if (strongest < kCoveredShare)
        return std::nullopt;
    std::sort(samples.begin(), samples.end(), [](const GlyphSample &a, const GlyphSample &b) { return a.ratio < b.ratio; });
    // Of 200 samples in rising order this takes index 20, so 180 reach the figure or exceed it.
    // Below ten samples it is the lowest.
    const double ratio = samples.at(samples.size() / 10).ratio;
    std::vector<QRgb> grounds;
    grounds.reserve(samples.size());
    for (const GlyphSample &s : samples)
        grounds.push_back(s.ground);
    // Orders by grey value but keeps the colours, so the ground reported is one that really occurs
    // and not a mixture.
    std::nth_element(grounds.begin(), grounds.begin() + qsizetype(grounds.size() / 2), grounds.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return TextContrast{{}, {}, shown, QColor::fromRgb(grounds[grounds.size() / 2]), ratio};
}

// Keeps texts, opacities and areas in step by index; each text ends up with a figure or is left
// out as out of view or covered.
QList<TextContrast> measureTexts(QQuickWindow &window)
{
    QList<QQuickItem *> texts;
    collectTexts(window.contentItem(), texts);
    QList<double> opacities;
    QList<QRect> areas;
    for (QQuickItem *text : texts) {
        opacities.append(effectiveOpacity(text));
        areas.append(visibleArea(text, window.size()));
    }
    const auto grab = [&window] { return window.grabWindow().convertToFormat(QImage::Format_RGB32); };
    // Renders with the given texts at opacity 0, then puts their own values back, so that later
    // grabs again show every other text.
    const auto hidden = [&](const QList<QQuickItem *> &hide) {
        QList<double> kept;
        for (QQuickItem *text : hide) {
            kept.append(text->opacity());
            text->setOpacity(0);
        }
        const QImage image = grab();
        for (qsizetype i = 0; i < hide.size(); ++i)
            hide[i]->setOpacity(kept[i]);
        return image;
    };

    const QImage drawn = grab();
    const QImage plate = hidden(texts);
    const qreal scale = drawn.width() / std::max(1.0, qreal(window.width()));
    QList<TextContrast> out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (areas[i].isEmpty())
            continue;
        // A text whose area holds another's (a cell's text under a dialog's) is measured on a
        // plate of its own, or the other's glyphs would count as its own.
        bool overlaps = false;
        for (qsizetype j = 0; j < texts.size() && !overlaps; ++j)
            overlaps = j != i && areas[i].intersects(areas[j]);
        // Costs one more render for each overlapping text, but then `drawn` and the plate differ
        // by this text alone.
        const QImage ownPlate = overlaps ? hidden({texts[i]}) : plate;
        const QRect &area = areas[i];
        // The origin rounds down and the size up: at a scale of 1.5, left 3 and width 5 give
        // pixels 4 to 11.
        const QRect pixels(QPoint(qFloor(area.left() * scale), qFloor(area.top() * scale)),
                           QSize(qCeil(area.width() * scale), qCeil(area.height() * scale)));
        std::optional<TextContrast> found =
            glyphContrast(drawn, ownPlate, pixels, texts[i]->property("color").value<QColor>(), opacities[i]);
        if (!found)
            continue;
        found->path = pathOf(texts[i], window.contentItem());
        found->text = texts[i]->property("text").toString().left(40);
        out.append(*found);
    }
    return out;
}

std::optional<TextContrast> borderContrast(QQuickWindow &window, QQuickItem *rectangle)
{
    // An item without a border object gives none, as does a hidden one.
    QObject *border = rectangle->property("border").value<QObject *>();
    if (!border || !rectangle->isVisible())
        return std::nullopt;
    const QColor colour = border->property("color").value<QColor>();
    const QRect area = visibleArea(rectangle, window.size());
    const auto grab = [&window] { return window.grabWindow().convertToFormat(QImage::Format_RGB32); };
    const QImage drawn = grab();
    // Changes only the colour, so the border's width and the layout stay the same in both renders.
    // The old colour goes back before anything is measured.
    border->setProperty("color", QColor(Qt::transparent));
    const QImage plate = grab();
    border->setProperty("color", colour);
    const qreal scale = drawn.width() / std::max(1.0, qreal(window.width()));
    const QRect pixels(QPoint(qFloor(area.left() * scale), qFloor(area.top() * scale)),
                       QSize(qCeil(area.width() * scale), qCeil(area.height() * scale)));
    // The area spans the whole rectangle, yet its inside adds no samples, since pixels equal in
    // both renders are skipped.
    std::optional<TextContrast> found = glyphContrast(drawn, plate, pixels, colour, effectiveOpacity(rectangle));
    if (found) {
        found->path = pathOf(rectangle, window.contentItem());
        found->text = QStringLiteral("(border)");
    }
    return found;
}

} // namespace brisvane::testing
