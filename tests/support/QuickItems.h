#pragma once

// Finding the parts of an offscreen Qt Quick window by object name, and waiting for it to
// draw. Views repeat names in delegates and keep popups outside their item tree, so the
// walk follows both the object children and the child items.

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>

namespace brisvane::testing {

namespace detail {
inline void collectNamed(QObject *at, const QString &name, QSet<QObject *> &seen, QList<QObject *> &found, bool firstOnly)
{
    if (!at || seen.contains(at) || (firstOnly && !found.isEmpty()))
        return;
    seen.insert(at);
    if (at->objectName() == name)
        found.append(at);
    for (QObject *child : at->children())
        collectNamed(child, name, seen, found, firstOnly);
    if (auto *item = qobject_cast<QQuickItem *>(at))
        for (QQuickItem *child : item->childItems())
            collectNamed(child, name, seen, found, firstOnly);
}
} // namespace detail

// Every object with this name under `from`, in walk order.
inline QList<QObject *> objectsNamed(QObject *from, const QString &name)
{
    QSet<QObject *> seen;
    QList<QObject *> found;
    detail::collectNamed(from, name, seen, found, false);
    return found;
}

inline QObject *firstNamed(QObject *from, const QString &name)
{
    QSet<QObject *> seen;
    QList<QObject *> found;
    detail::collectNamed(from, name, seen, found, true);
    return found.value(0);
}

// Lets the window lay out and draw what changed, so positions are current.
// A loaded machine can take seconds to draw; the wait ends with the frame.
inline void waitForFrame(QQuickWindow &window)
{
    if (!window.isExposed())
        return;
    QSignalSpy frame(&window, &QQuickWindow::frameSwapped);
    window.update();
    frame.wait(10000);
}

} // namespace brisvane::testing
