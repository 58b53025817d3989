#include "month/views/MonthGridRulesItem.h"

#include "month/MonthGridRuleStrokes.h"
#include "month/views/MonthGridModel.h"
#include "month/views/MonthGridRows.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

MonthGridRulesItem::MonthGridRulesItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void MonthGridRulesItem::setGrid(MonthGridModel *grid)
{
    if (m_grid == grid)
        return;
    disconnect(m_valuesConnection);
    m_grid = grid;
    if (m_grid)
        m_valuesConnection = connect(m_grid, &MonthGridModel::valuesChanged, this, &QQuickItem::update);
    update();
    Q_EMIT gridChanged();
}

void MonthGridRulesItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void MonthGridRulesItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    // A new window or screen may put the grid on other device pixels.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

void MonthGridRulesItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    update();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QSGNode *MonthGridRulesItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Snapped where the grid lies now, so a move of the grid with its window takes effect here.
    m_strokes = m_grid && window()
        ? brisvane::monthGrid::ruleStrokes(m_grid->values().rules, mapToScene(QPointF(0, 0)),
                                           window()->effectiveDevicePixelRatio(), brisvane::monthRows::maximumFillPiece)
        : QList<QRectF>();
    QSGNode *root = old ? old : new QSGNode;
    // The fills of the last frame are reused in order; the surplus goes.
    QSGNode *child = root->firstChild();
    for (const QRectF &stroke : m_strokes) {
        auto *fill = static_cast<QSGRectangleNode *>(child);
        if (!fill) {
            fill = window()->createRectangleNode();
            root->appendChildNode(fill);
        }
        // A fill set again marks itself changed, and thin changed strips across the whole
        // grid cost the software renderer dearly: only what differs is set.
        if (fill->rect() != stroke)
            fill->setRect(stroke);
        if (fill->color() != m_color)
            fill->setColor(m_color);
        child = fill->nextSibling();
    }
    while (child) {
        QSGNode *next = child->nextSibling();
        root->removeChildNode(child);
        delete child;
        child = next;
    }
    return root;
}
