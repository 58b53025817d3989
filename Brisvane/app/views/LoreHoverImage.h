#pragma once

#include "app/shell/StoryOverlay.h"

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
    Q_PROPERTY(brisvane::StoryOverlay *story READ story WRITE setStory NOTIFY storyChanged)

public:
    explicit LoreHoverImage(QQuickItem *parent = nullptr);

    brisvane::StoryOverlay *story() const { return m_story; }
    void setStory(brisvane::StoryOverlay *story);
    QImage image() const { return m_image; }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void storyChanged();

private:
    void setImage(const QImage &image);

    QPointer<brisvane::StoryOverlay> m_story;
    QImage m_image;
};
