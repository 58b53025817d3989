#include "LoreHoverImage.h"

#include <QPainter>
#include <QRadialGradient>

LoreHoverImage::LoreHoverImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void LoreHoverImage::setImage(const QImage &image)
{
    if (m_image == image)
        return;
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void LoreHoverImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    QImage faded(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(box, m_image);
    // The radial mask: opaque in the middle, gone at the edge.
    QRadialGradient mask(box.center(), box.width() / 2);
    mask.setColorAt(0.6, Qt::black);
    mask.setColorAt(1.0, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(box, mask);
    p.end();
    painter->drawImage(box.topLeft(), faded);
}
