#pragma once

#include "schedule/ScheduleScrollCapture.h"
#include "schedule/views/ScheduleSurface.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

// Watches the window's scroll events over the schedule, before any view sees them, and
// lets its capture decide: sideways movement pages the day strip, the rest scrolls the
// timeline. It takes no clicks or drags itself.
class ScheduleScrollArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScheduleSurface *surface READ surface WRITE setSurface NOTIFY surfaceChanged)

public:
    explicit ScheduleScrollArea(QQuickItem *parent = nullptr);
    ~ScheduleScrollArea() override;

    ScheduleSurface *surface() const { return m_surface; }
    void setSurface(ScheduleSurface *surface);
    const brisvane::ScheduleScrollCapture *capture() const { return m_capture.get(); }

Q_SIGNALS:
    void surfaceChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    void updateEnabled();

    QPointer<ScheduleSurface> m_surface;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<brisvane::ScheduleScrollCapture> m_capture;
    brisvane::WheelPhaseReader m_phases;
};
