/*
 * Builds the icon's outlines from their path texts and hands them out by reference. Each accessor
 * runs its text through path(), which parses it and replays the commands into a QPainterPath, and
 * holds the result in a function-local static. The language makes that first build happen once
 * even with several threads, and the references stay valid afterwards.
 */
#include "weather/SkyIconOutlines.h"

#include "weather/SkyIconPathParser.h"

#include <QtGlobal>
#include <cstddef>

namespace brisvane::skyOutlines {

// The x is the only part that varies; the strokes after it are relative, so the flake moves as a
// whole. For 11 the stem runs from (11, 25) to (11, 30), and two strokes cross it between x = 9
// and 13.
QString flakeText(double x)
{
    // A whole x keeps its ".0", as the outlines were first written.
    QString number = QString::number(x, 'g', 17);
    // A number in exponent form is left alone, since ".0" after the exponent would not belong to
    // it.
    if (!number.contains(u'.') && !number.contains(u'e'))
        number += QStringLiteral(".0");
    return QStringLiteral("M%1 25v5m-2-4 4 3m-4 0 4-3").arg(number);
}

QPainterPath path(QStringView text)
{
    const SkyPathParse parsed = parseSkyPath(text);
    if (parsed.error)
        qFatal("%s", qPrintable(*parsed.error));
    QPainterPath built;
    // Qt's default is odd-even, which would leave holes where parts of an outline overlap.
    built.setFillRule(Qt::WindingFill);
    for (const SkyPathCommand &c : parsed.commands) {
        // The fixed indexes rely on the parser giving one point for a move or line, two for a quad
        // and three for a cubic.
        switch (c.kind) {
        case SkyPathCommand::Kind::move: built.moveTo(c.points[0]); break;
        case SkyPathCommand::Kind::line: built.lineTo(c.points[0]); break;
        case SkyPathCommand::Kind::quad: built.quadTo(c.points[0], c.points[1]); break;
        case SkyPathCommand::Kind::cubic: built.cubicTo(c.points[0], c.points[1], c.points[2]); break;
        case SkyPathCommand::Kind::close: built.closeSubpath(); break;
        }
    }
    return built;
}

namespace {

template <qsizetype N>
QList<QPainterPath> paths(const QStringView (&texts)[N])
{
    QList<QPainterPath> built;
    for (QStringView text : texts)
        built.append(path(text));
    return built;
}

} // namespace

// clang-format off
const QPainterPath &cloud() { static const QPainterPath p = path(cloudText); return p; }
const QPainterPath &sunRays() { static const QPainterPath p = path(sunRaysText); return p; }
const QPainterPath &stars() { static const QPainterPath p = path(starsText); return p; }
const QList<QPainterPath> &wind() { static const QList<QPainterPath> p = paths(windTexts); return p; }
// Keeps the order of boltTexts, since Bolt::index picks from it; boltCount() gives at most 3, the
// number of outlines.
const QList<QPainterPath> &bolts() { static const QList<QPainterPath> p = paths(boltTexts); return p; }
const QPainterPath &fog() { static const QPainterPath p = path(fogText); return p; }
const QPainterPath &horizon() { static const QPainterPath p = path(horizonText); return p; }
const QPainterPath &up() { static const QPainterPath p = path(upText); return p; }
const QPainterPath &down() { static const QPainterPath p = path(downText); return p; }
const QPainterPath &eventRay() { static const QPainterPath p = path(eventRayText); return p; }
const QPainterPath &eventHighlight() { static const QPainterPath p = path(eventHighlightText); return p; }
const QPainterPath &moonHighlights() { static const QPainterPath p = path(moonHighlightsText); return p; }
// clang-format on

const QList<QPainterPath> &flakes()
{
    // One flake for each x, six in all, to match the highest precipitation level.
    static const QList<QPainterPath> built = [] {
        QList<QPainterPath> list;
        for (double x : flakeXs)
            list.append(path(flakeText(x)));
        return list;
    }();
    return built;
}

} // namespace brisvane::skyOutlines
