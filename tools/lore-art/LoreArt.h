#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

namespace brisvane::tools {

// A small deterministic generator (SplitMix64): the same seed paints the same picture on
// every machine, which the standard distributions do not promise.
class LoreRandom
{
public:
    explicit LoreRandom(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next();
    // Uniform in [low, high).
    double between(double low, double high);

private:
    quint64 m_state;
};

// FNV-1a of the UTF-8 text: a picture's seed comes from its id.
quint64 loreSeed(const QString &text);

enum class LoreHorizon { none, hills, mountains, fjord, sea };

// What one story picture shows; painted back to front in the order of the fields.
struct LoreScene
{
    quint64 seed = 0;
    QColor skyTop;
    QColor skyBottom;
    int stars = 0;
    std::optional<QColor> aurora;
    std::optional<QPointF> sunAt; // fractions of the picture
    double sunRadius = 0.08; // fraction of the height
    std::optional<double> moonPhase; // 0 new, 0.5 full, 1 new again
    QPointF moonAt{0.7, 0.3};
    double moonRadius = 0.12;
    int meteors = 0;
    QPointF radiant{0.8, 0.15};
    bool comet = false;
    LoreHorizon horizon = LoreHorizon::none;
    QColor land;
    QString runes;
    QColor runeColor;
    bool beads = false;
    bool feathers = false;
};

QImage paintLoreScene(const LoreScene &scene, QSize size);

} // namespace brisvane::tools
