/*
 * Keeps the story overlay's current hover picture and paints it as a soft-edged disc. A change of
 * picture reaches setImage, which asks for a repaint only if the image differs.
 */
#include "LoreHoverImage.h"

#include <QPainter>
#include <QRadialGradient>

LoreHoverImage::LoreHoverImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void LoreHoverImage::setStory(brisvane::LoreOverlay *story)
{
    if (m_story == story)
        return;
    if (m_story)
        disconnect(m_story, nullptr, this, nullptr);
    m_story = story;
    if (m_story)
        connect(m_story, &brisvane::LoreOverlay::hoverChanged, this, [this] { setImage(m_story->hoverImage()); });
    // hoverChanged only tells of later changes, so the present picture is fetched here; without a
    // story it is cleared.
    setImage(m_story ? m_story->hoverImage() : QImage());
    Q_EMIT storyChanged();
}

void LoreHoverImage::setImage(const QImage &image)
{
    if (m_image == image)
        return;
    m_image = image;
    update();
}

void LoreHoverImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF box(0, 0, width(), height());
    // Masked on an image of its own, because DestinationIn on the painter would also cut what is
    // already drawn there.
    QImage faded(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(box);
    p.drawImage(brisvane::loreHoverPictureRect(m_image.size(), box.width()), m_image);
    // A disc with a soft edge; the square's corners stay clear.
    QRadialGradient mask(box.center(), box.width() / 2);
    // In a box 200 wide the radius is 100: opaque up to 80 from the centre, about 90% at 90, gone
    // at 100.
    mask.setColorAt(0.8, QColor(255, 255, 255, 255));
    mask.setColorAt(0.9, QColor(255, 255, 255, 230));
    mask.setColorAt(1.0, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(box, mask);
    p.end();
    painter->drawImage(box.topLeft(), faded);
}
