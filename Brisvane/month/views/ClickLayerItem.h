#pragma once

#include "month/ClickLayer.h"

#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The click layer over a day cell: reports every release of the left button with its click
// count to a ClickLayer, whose waiting single click a single-shot timer runs when its
// deadline comes. Also tracks whether the pointer is over the cell.
class ClickLayerItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(QString identity READ identity WRITE setIdentity NOTIFY identityChanged)

public:
    explicit ClickLayerItem(QQuickItem *parent = nullptr);

    bool hovered() const { return m_hovered; }
    // What the layer stands over (a day key). A new identity is a new layer: a single click
    // still waiting for the old one is dropped.
    QString identity() const { return m_identity; }
    void setIdentity(const QString &identity);

    // Seconds on a steady clock and the desktop's double-click interval, unless a test has
    // put its own clock in place (for every layer, also those made later).
    static brisvane::ClickLayer::Clock clock();
    static void setClockForTesting(std::optional<brisvane::ClickLayer::Clock> clock);

    // Runs the waiting single click when its time has come by the clock; the timer calls it.
    Q_INVOKABLE void advance();

Q_SIGNALS:
    void singleClicked();
    void doubleClicked();
    void hoveredChanged();
    void identityChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;

private:
    void armTimer();
    void resetLayer();
    void countPress();
    void setHovered(bool hovered);

    brisvane::ClickLayer m_layer;
    QTimer m_timer;
    // Click count of the current press: presses within one double-click interval of the
    // previous one count up, as the desktop counts them for double and triple clicks.
    int m_clickCount = 0;
    std::optional<double> m_lastPress;
    bool m_pressed = false;
    bool m_hovered = false;
    QString m_identity;
};
