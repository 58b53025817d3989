#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class MonthGridModel;

// The grid's rules (column lines, the tops of the later rows and the border) drawn crisp:
// each on whole device pixels where the grid lies in the window, one device pixel thick, at
// every width. One item with a fill per rule piece in place of a delegate per piece.
class MonthGridRulesItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonthGridModel *grid READ grid WRITE setGrid NOTIFY gridChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit MonthGridRulesItem(QQuickItem *parent = nullptr);

    MonthGridModel *grid() const { return m_grid; }
    void setGrid(MonthGridModel *grid);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The fills the last frame drew, in this item's coordinates.
    const QList<QRectF> &strokes() const { return m_strokes; }

Q_SIGNALS:
    void gridChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<MonthGridModel> m_grid;
    QMetaObject::Connection m_valuesConnection;
    QColor m_color = Qt::gray;
    QList<QRectF> m_strokes;
};
