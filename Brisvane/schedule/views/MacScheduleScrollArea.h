#pragma once

#include "schedule/MacScheduleScrollCapture.h"
#include "schedule/views/MacScheduleSurface.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

// Watches the window's scroll events over the schedule, before any view sees them, and
// lets its capture decide: sideways movement pages the day strip, the rest scrolls the
// timeline. It takes no clicks or drags itself.
class MacScheduleScrollArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MacScheduleSurface *surface READ surface WRITE setSurface NOTIFY surfaceChanged)

public:
    explicit MacScheduleScrollArea(QQuickItem *parent = nullptr);
    ~MacScheduleScrollArea() override;

    MacScheduleSurface *surface() const { return m_surface; }
    void setSurface(MacScheduleSurface *surface);
    const brisvane::MacScheduleScrollCapture *capture() const { return m_capture.get(); }

Q_SIGNALS:
    void surfaceChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    void updateEnabled();

    QPointer<MacScheduleSurface> m_surface;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<brisvane::MacScheduleScrollCapture> m_capture;
    brisvane::MacWheelPhaseReader m_phases;
};
