/*
 * Turns a string of runes into one path of line strokes. strokes looks up a rune's polylines in a
 * unit square, and runePath scales them to the cell and moves the cell along for the next
 * character. The path has to be drawn with a pen and no brush, since it holds lines and not areas.
 */
#include "LoreRunes.h"

#include <QList>
#include <QPointF>
#include <initializer_list>

namespace brisvane::tools {

namespace {

using Stroke = std::initializer_list<QPointF>;

// Each rune as polylines in a unit cell, y downwards.
QList<QList<QPointF>> strokes(QChar rune)
{
    // A full-height upright at the given x, shared by the runes that have one.
    const auto stave = [](qreal x) { return QList<QPointF>{{x, 0}, {x, 1}}; };
    switch (rune.unicode()) {
    case 0x16A0: return {stave(0.3), {{0.3, 0.3}, {0.75, 0.05}}, {{0.3, 0.55}, {0.75, 0.3}}}; // fehu
    case 0x16A2: return {{{0.25, 1}, {0.25, 0}, {0.75, 0.3}, {0.75, 1}}}; // uruz
    case 0x16A6: return {stave(0.3), {{0.3, 0.3}, {0.7, 0.5}, {0.3, 0.7}}}; // thurisaz
    case 0x16A8: return {stave(0.3), {{0.3, 0}, {0.7, 0.25}}, {{0.3, 0.25}, {0.7, 0.5}}}; // ansuz
    case 0x16B1: return {stave(0.3), {{0.3, 0}, {0.7, 0.25}, {0.3, 0.5}, {0.75, 1}}}; // raido
    case 0x16B2: return {{{0.65, 0.2}, {0.35, 0.5}, {0.65, 0.8}}}; // kaunan
    case 0x16B7: return {{{0.2, 0}, {0.8, 1}}, {{0.8, 0}, {0.2, 1}}}; // gebo
    case 0x16B9: return {stave(0.3), {{0.3, 0}, {0.7, 0.2}, {0.3, 0.4}}}; // wunjo
    case 0x16BA: return {stave(0.25), stave(0.75), {{0.25, 0.35}, {0.75, 0.65}}}; // hagalaz
    case 0x16BE: return {stave(0.5), {{0.3, 0.35}, {0.7, 0.6}}}; // naudiz
    case 0x16C1: return {stave(0.5)}; // isa
    case 0x16C3: return {{{0.45, 0.15}, {0.2, 0.4}, {0.45, 0.65}}, {{0.55, 0.35}, {0.8, 0.6}, {0.55, 0.85}}}; // jera
    case 0x16C7: return {stave(0.5), {{0.5, 0}, {0.75, 0.2}}, {{0.5, 1}, {0.25, 0.8}}}; // eihwaz
    case 0x16C9: return {stave(0.5), {{0.5, 0.4}, {0.2, 0}}, {{0.5, 0.4}, {0.8, 0}}}; // algiz
    case 0x16CA: return {{{0.7, 0}, {0.3, 0.4}, {0.7, 0.6}, {0.3, 1}}}; // sowilo
    case 0x16CF: return {stave(0.5), {{0.2, 0.3}, {0.5, 0}, {0.8, 0.3}}}; // tiwaz
    case 0x16D2: return {stave(0.3), {{0.3, 0}, {0.7, 0.25}, {0.3, 0.5}, {0.7, 0.75}, {0.3, 1}}}; // berkano
    case 0x16D6: return {{{0.2, 1}, {0.2, 0}, {0.5, 0.3}, {0.8, 0}, {0.8, 1}}}; // ehwaz
    case 0x16D7: return {{{0.2, 1}, {0.2, 0}, {0.8, 0.45}}, {{0.8, 1}, {0.8, 0}, {0.2, 0.45}}}; // mannaz
    case 0x16DA: return {stave(0.35), {{0.35, 0}, {0.75, 0.3}}}; // laguz
    // The first point is repeated to close the shape, as runePath never closes a subpath itself.
    case 0x16DC: return {{{0.5, 0.2}, {0.8, 0.5}, {0.5, 0.8}, {0.2, 0.5}, {0.5, 0.2}}}; // ingwaz
    case 0x16DE: return {{{0.2, 0}, {0.2, 1}, {0.8, 0}, {0.8, 1}, {0.2, 0}}}; // dagaz
    case 0x16DF: return {{{0.2, 1}, {0.7, 0.45}, {0.5, 0.15}, {0.3, 0.45}, {0.8, 1}}}; // othala
    // An unlisted character has no strokes, yet runePath still moves on by a cell, so it shows as
    // a gap just as a space does.
    default: return {};
    }
}

} // namespace

QPainterPath runePath(const QString &runes, const QRectF &firstCell, qreal gap)
{
    QPainterPath path;
    qreal x = firstCell.left();
    for (const QChar c : runes) {
        for (const QList<QPointF> &line : strokes(c)) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                // For a cell 30 by 50 at (100, 50), the point (0.75, 0.05) becomes (122.5, 52.5).
                const QPointF p(x + line[i].x() * firstCell.width(), firstCell.top() + line[i].y() * firstCell.height());
                // Starting with moveTo keeps the polylines of a rune apart; lineTo would join each
                // to the one before.
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
        }
        x += firstCell.width() + gap;
    }
    return path;
}

} // namespace brisvane::tools
