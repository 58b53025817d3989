#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft shadow a rectangle with rounded corners casts straight down onto what lies behind
// it: the shape blurred as a gaussian would (the blur radius is twice its deviation), in
// `color`. The shape is this item less `spread` on every side, where the shadow fades out;
// drawn in every renderer, remade only when the size changes.
class RoundedShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double spread READ spread NOTIFY changed)

public:
    explicit RoundedShadow(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Three deviations: beyond it the shadow is gone.
    double spread() const { return 1.5 * m_blur; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void remake();

    double m_radius = 0;
    double m_blur = 0;
    QColor m_color = Qt::black;
    QImage m_shadow;
};
