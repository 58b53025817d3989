#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Has the software renderer repaint all of its area in the frame after `revision` changes.
// When most of a view changes at once (a new lunation), the renderer's bookkeeping of the
// many small areas that changed costs several times more than painting everything: one
// changed area the size of the view, noted early, keeps that bookkeeping to one rectangle.
// It is noted as the hint's node is replaced, in the scene graph's sync, and again as the
// renderer meets the new node first (the hint lies in front). Draws nothing; other renderers
// do not need it and get nothing.
class WholeRepaintHint : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision WRITE setRevision NOTIFY revisionChanged)

public:
    explicit WholeRepaintHint(QQuickItem *parent = nullptr);

    int revision() const { return m_revision; }
    void setRevision(int revision);

Q_SIGNALS:
    void revisionChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    int m_revision = 0;
};
