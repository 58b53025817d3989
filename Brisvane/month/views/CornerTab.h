#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A filled and outlined rectangle with only one bottom corner rounded: the Gregorian date
// tab (bottom-leading) and the week caption (bottom-trailing).
class CornerTab : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool roundsBottomLeading READ roundsBottomLeading WRITE setRoundsBottomLeading NOTIFY changed)

public:
    explicit CornerTab(QQuickItem *parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &v);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor &v);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double v);
    double radius() const { return m_radius; }
    void setRadius(double v);
    bool roundsBottomLeading() const { return m_bottomLeading; }
    void setRoundsBottomLeading(bool v);

    // The outline in a rectangle; the radius is kept within half the shorter side.
    static QPainterPath outline(const QRectF &rect, double radius, bool bottomLeading);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T &field, const T &value);

    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    double m_strokeWidth = 0.5;
    double m_radius = 12;
    bool m_bottomLeading = true;
};
