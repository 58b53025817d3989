#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <functional>

// Drives a moon item's shimmer at most 15 times a second while the item is on screen and
// the caller's conditions hold; stops otherwise so static looks cost nothing.
class MoonAnimationGate : public QObject
{
    Q_OBJECT

public:
    MoonAnimationGate(QQuickItem *item, std::function<bool(bool isVisible)> wanted);
    // Re-evaluates whether the timer should run.
    void refresh();
    bool isRunning() const { return m_timer.isActive(); }
    bool itemIsVisible() const;

private:
    QPointer<QQuickItem> m_item;
    std::function<bool(bool)> m_wanted;
    QTimer m_timer;
};
