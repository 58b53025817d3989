#pragma once

#include "app/shell/LoreOverlay.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The picture of the story-title hover preview, faded out towards its edges. It follows the
// hover picture of its story overlay.
class LoreHoverImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::LoreOverlay *story READ story WRITE setStory NOTIFY storyChanged)

public:
    explicit LoreHoverImage(QQuickItem *parent = nullptr);

    brisvane::LoreOverlay *story() const { return m_story; }
    void setStory(brisvane::LoreOverlay *story);
    QImage image() const { return m_image; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void storyChanged();

private:
    void setImage(const QImage &image);

    QPointer<brisvane::LoreOverlay> m_story;
    QImage m_image;
};
