#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace brisvane {

// One drawing step of a parsed sky icon outline; arcs arrive already as cubic curves.
struct SkyPathCommand
{
    enum class Kind { move, line, quad, cubic, close };

    Kind kind = Kind::move;
    // move and line: the end point; quad: control, end; cubic: control, control, end.
    QList<QPointF> points;

    bool operator==(const SkyPathCommand &) const = default;
};

struct SkyPathParse
{
    QList<SkyPathCommand> commands;
    // Why the outline is not one the icon can draw; the commands then stop short.
    std::optional<QString> error;
};

inline const QString kUnsupportedSkyPathCommand = QStringLiteral("Unsupported authored sky path command");

// The tokens of an outline: single ASCII letters and numbers with an optional sign, an
// optional integer part with a decimal point, and digits (no exponent). Anything else only
// separates, so "-1-7.9" is two numbers and "1.5.5" is 1.5 and .5.
QStringList skyPathTokens(QStringView text);

// Reads the subset of the SVG path language the icon's outlines are written in: M L H V Q
// A Z in both cases, implicit repetition, circular arcs only.
SkyPathParse parseSkyPath(QStringView text);

// Appends the circular arc from `from` to `to` as cubic curves of at most a quarter turn
// each; a radius too small for the chord grows to half of it. Adds no move; an arc that
// ends where it starts adds nothing.
void appendSkyArc(QList<SkyPathCommand> &commands, QPointF from, QPointF to, double radius, bool large, bool sweep);

} // namespace brisvane
