#pragma once

// Walking a view with Tab, as a keyboard user does: the controls it ought to reach, where each
// press lands, whether that control shows it has the keyboard, and reading order.

#include "support/QuickItems.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>

namespace brisvane::testing {

// Something the user works: a button (check box, switch, link row), a pop-up, a spin box, a
// text field or an editable text area.
inline bool isControl(const QQuickItem *item)
{
    if (item->inherits("QQuickTextArea"))
        return !item->property("readOnly").toBool();
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox") ||
        item->inherits("QQuickTextField");
}

// The controls under `from` that are shown and enabled, in item order; not the parts of one
// (a spin box's text, a pop-up's list).
inline void collectControls(QQuickItem *from, QList<QQuickItem *> &found)
{
    if (!from->isVisible() || !from->isEnabled() || from->opacity() <= 0)
        return;
    if (isControl(from)) {
        found.append(from);
        return;
    }
    for (QQuickItem *child : from->childItems())
        collectControls(child, found);
}

inline QList<QQuickItem *> controlsUnder(QQuickItem *from)
{
    QList<QQuickItem *> found;
    collectControls(from, found);
    return found;
}

// The control that has the keyboard: the focused item or the control that holds it.
inline QQuickItem *focusedControl(QQuickWindow &window)
{
    for (QQuickItem *at = window.activeFocusItem(); at; at = at->parentItem())
        if (isControl(at))
            return at;
    return nullptr;
}

// The part of `item` the window shows: inside every holder that clips.
inline QRectF shownRect(const QQuickItem *item)
{
    QRectF area = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip())
            area &= at->mapRectToScene(at->boundingRect());
    return area;
}

// Whether the control is in sight, whole, with a ring around it: a drawn item named
// "focusRing" (in the control or on its ground) that encloses it.
inline bool showsFocusRing(QQuickWindow &window, const QQuickItem *control)
{
    const QRectF whole = control->mapRectToScene(control->boundingRect());
    if (shownRect(control).adjusted(-1, -1, 1, 1).contains(whole) == false)
        return false;
    for (QObject *found : objectsNamed(window.contentItem(), QStringLiteral("focusRing"))) {
        auto *ring = qobject_cast<QQuickItem *>(found);
        if (ring && ring->isVisible() && ring->opacity() > 0 &&
            ring->mapRectToScene(ring->boundingRect()).adjusted(-1, -1, 1, 1).contains(whole))
            return true;
    }
    return false;
}

// Presses Tab (or Backtab) `presses` times and gives the control each press left the keyboard
// in (none where it left no control).
template <typename Seen>
QList<QQuickItem *> tabThrough(QQuickWindow &window, int presses, Seen seen, Qt::Key key = Qt::Key_Tab)
{
    QList<QQuickItem *> stops;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(&window, key);
        QQuickItem *control = focusedControl(window);
        stops.append(control);
        seen(control);
    }
    return stops;
}

// Whether `next` reads after `previous` (both in one coordinate space): lower down, or on the
// same line and to its right.
inline bool readsAfter(const QRectF &previous, const QRectF &next)
{
    const bool sameLine = next.top() < previous.bottom() - 1 && previous.top() < next.bottom() - 1;
    if (sameLine)
        return next.left() >= previous.right() - 1;
    return next.top() >= previous.bottom() - 1 || next.center().y() > previous.bottom();
}

} // namespace brisvane::testing
