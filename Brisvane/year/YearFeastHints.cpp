/*
 * Places up to three short text labels beside a moon in the year scene and returns matching
 * records for pointer tests. For each feast, the title is cut to one character, a label node is
 * placed and styled, and a hit target is built from that same node, so the drawn label and the
 * clickable one agree.
 */
#include "year/YearFeastHints.h"

#include "platform/scene/SceneNodeKinds.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace brisvane {

namespace {

constexpr double kHintGap = 14;
constexpr double kHintStep = 9;

} // namespace

QString feastHintText(const QString &title)
{
    if (title.isEmpty())
        return QStringLiteral("✦");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = graphemes.toNextBoundary();
    // A boundary finder answers -1 when it finds no boundary, so the first UTF-16 unit stands in
    // then.
    return end > 0 ? title.left(end) : title.left(1);
}

ScenePoint feastHintPosition(ScenePoint moon, int index, int drawnCount)
{
    // Integer division keeps one hint exactly at the moon's height: three hints get offsets -9, 0
    // and 9, two get 0 and 9.
    const int middle = (std::max(drawnCount, 1) - 1) / 2;
    return {moon.x + kHintGap, moon.y + (index - middle) * kHintStep};
}

QList<YearHitTarget> addFeastHints(SceneNode &world, const QList<BrisvaneEvent> &feasts, ScenePoint moon)
{
    QList<YearHitTarget> targets;
    const int drawn = int(std::min<qsizetype>(feasts.size(), kMaxFeastHints));
    for (int i = 0; i < drawn; ++i) {
        const BrisvaneEvent &feast = feasts.at(i);
        const QString text = feastHintText(feast.title);
        auto *label = world.addChild(std::make_shared<SceneLabelNode>(text.toStdString()));
        label->name = "feast-hint";
        label->userData["eventID"] = feast.id.toStdString();
        label->fontSize = kFeastHintFontSize;
        label->horizontalAlignment = SceneLabelNode::HorizontalAlignment::Centre;
        label->verticalAlignment = SceneLabelNode::VerticalAlignment::Centre;
        label->position = feastHintPosition(moon, i, drawn);
        label->zPosition = 10;
        targets.append(
            YearHitTarget::feastHint(feast.id, QPointF(label->position.x, label->position.y), text, kFeastHintFontSize));
    }
    return targets;
}

} // namespace brisvane
