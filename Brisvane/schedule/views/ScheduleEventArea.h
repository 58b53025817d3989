#pragma once

#include "schedule/EventPressMachine.h"
#include "schedule/views/ScheduleSurface.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The pointer overlay of one event block: presses, holds, drags, releases, Escape and the
// cursors go into the block's press machine, whose reports drive the surface's time change.
// It keeps the mouse grab from the press on, so the timeline's scroll view cannot take a
// held or dragged press, and scrolls the timeline by hand when the pointer leaves it.
class ScheduleEventArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScheduleSurface *surface READ surface WRITE setSurface NOTIFY configurationChanged)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY configurationChanged)
    Q_PROPERTY(QString occurrenceId READ occurrenceId WRITE setOccurrenceId NOTIFY configurationChanged)
    Q_PROPERTY(bool canEdit READ canEdit WRITE setCanEdit NOTIFY configurationChanged)
    Q_PROPERTY(bool canResizeStart READ canResizeStart WRITE setCanResizeStart NOTIFY configurationChanged)
    Q_PROPERTY(bool canResizeEnd READ canResizeEnd WRITE setCanResizeEnd NOTIFY configurationChanged)
    Q_PROPERTY(QQuickItem *scroller READ scroller WRITE setScroller NOTIFY configurationChanged)

public:
    explicit ScheduleEventArea(QQuickItem *parent = nullptr);
    ~ScheduleEventArea() override;

    ScheduleSurface *surface() const { return m_surface; }
    void setSurface(ScheduleSurface *surface);
    int column() const { return m_column; }
    void setColumn(int column);
    QString occurrenceId() const { return m_occurrenceId; }
    void setOccurrenceId(const QString &id);
    bool canEdit() const { return m_canEdit; }
    void setCanEdit(bool v);
    bool canResizeStart() const { return m_canResizeStart; }
    void setCanResizeStart(bool v);
    bool canResizeEnd() const { return m_canResizeEnd; }
    void setCanResizeEnd(bool v);
    QQuickItem *scroller() const { return m_scroller; }
    void setScroller(QQuickItem *scroller);

    const brisvane::EventPressMachine *machine() const { return m_machine.get(); }

Q_SIGNALS:
    void configurationChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;

private:
    void configure();
    void ensureMachine();
    QRectF visibleRect() const;
    void autoscroll(QPointF scenePosition);
    void showCursor(brisvane::ScheduleCursor cursor);
    void updateHoverCursor(QPointF local);

    QPointer<ScheduleSurface> m_surface;
    int m_column = 0;
    QString m_occurrenceId;
    bool m_canEdit = false;
    bool m_canResizeStart = false;
    bool m_canResizeEnd = false;
    QPointer<QQuickItem> m_scroller;
    std::unique_ptr<brisvane::EventPressMachine> m_machine;
    std::optional<QPointF> m_hoverPoint;
};
