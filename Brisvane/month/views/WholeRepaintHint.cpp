#include "month/views/WholeRepaintHint.h"

#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

namespace {

// A node over the hint's area that draws nothing and tells the renderer so: no pixels of
// its own, only its area counted as changed whenever it is marked dirty.
class NothingNode final : public QSGRenderNode
{
public:
    void render(const RenderState *) override {}
    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return m_rect; }
    void setRect(const QRectF &rect) { m_rect = rect; }

private:
    QRectF m_rect;
};

} // namespace

WholeRepaintHint::WholeRepaintHint(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void WholeRepaintHint::setRevision(int revision)
{
    if (m_revision == revision)
        return;
    m_revision = revision;
    update();
    Q_EMIT revisionChanged();
}

QSGNode *WholeRepaintHint::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!window() || window()->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        delete old;
        return nullptr;
    }
    // A new node each time: the old one's removal marks its whole area changed at once.
    delete old;
    auto *node = new NothingNode;
    node->setRect(boundingRect());
    return node;
}
