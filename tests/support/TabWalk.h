#pragma once

// Walking a view with Tab, as a keyboard user does: the controls it ought to reach, where each
// press lands, whether that control shows it has the keyboard, and reading order.

#include "support/QuickItems.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>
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

// The control's whole rectangle in the scene: a field's bounding rectangle is its text's.
inline QRectF wholeRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// The keyboard's focus rings the window shows (the views' KeyboardFocusRing).
inline QList<QQuickItem *> shownFocusRings(QQuickWindow &window)
{
    QList<QQuickItem *> rings;
    for (QObject *found : objectsNamed(window.contentItem(), QStringLiteral("keyboardFocusRing")))
        if (auto *ring = qobject_cast<QQuickItem *>(found); ring && ring->isVisible() && ring->opacity() > 0)
            rings.append(ring);
    return rings;
}

// The one rule every Tab walk checks the ring by. What is wrong with it, or nothing: one ring
// shown, round a control that has the keyboard (`ringed` is set to it), close round what it
// rings, with the control whole in sight.
inline QString focusRingFault(QQuickWindow &window, QQuickItem **ringed = nullptr)
{
    if (ringed)
        *ringed = nullptr;
    const QList<QQuickItem *> rings = shownFocusRings(window);
    if (rings.size() != 1)
        return QStringLiteral("%1 rings").arg(rings.size());
    QQuickItem *ring = rings.first();
    auto *control = ring->property("target").value<QQuickItem *>();
    auto *area = ring->property("area").value<QQuickItem *>();
    bool focused = false;
    for (QQuickItem *at = window.activeFocusItem(); at && control && !focused; at = at->parentItem())
        focused = at == control;
    if (!focused || !area)
        return QStringLiteral("ring without focus");
    if (ringed)
        *ringed = control;
    const QString name =
        control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName();
    const QRectF around = wholeRect(ring);
    const QRectF whole = wholeRect(control);
    const QRectF ground = wholeRect(area);
    if (!around.contains(whole) || !around.contains(ground) || around.width() > ground.width() + 8 ||
        around.height() > ground.height() + 8)
        return QStringLiteral("ring off %1").arg(name);
    QRectF shown = whole & QRectF(QPointF(0, 0), window.size());
    for (const QQuickItem *at = control->parentItem(); at; at = at->parentItem())
        if (at->clip())
            shown &= at->mapRectToScene(at->boundingRect());
    if (!shown.adjusted(-1, -1, 1, 1).contains(whole))
        return QStringLiteral("%1 out of view").arg(name);
    return {};
}

// Whether `control` is the one the focus ring shows, by that rule.
inline bool showsFocusRing(QQuickWindow &window, const QQuickItem *control)
{
    QQuickItem *ringed = nullptr;
    return focusRingFault(window, &ringed).isEmpty() && ringed == control;
}

// What is wrong with where a popup starts the keyboard, or nothing: on the control named
// `start`, wearing the one ring.
inline QString startFault(QQuickWindow &window, const QString &start)
{
    const QQuickItem *control = focusedControl(window);
    const QString on = control ? control->objectName() : QStringLiteral("(nothing)");
    if (on != start)
        return QStringLiteral("the keyboard on ") + on;
    return focusRingFault(window);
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

// One row for each button and each key besides Space that presses it: Return, and Enter on
// the keypad. Columns "button", "key" and "modifiers".
inline void addButtonPressRows(const QStringList &buttons)
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const QString &button : buttons) {
        QTest::addRow("%s, Return", qPrintable(button)) << button << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::addRow("%s, Enter", qPrintable(button))
            << button << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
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

// What is wrong with a Tab walk round a view, or nothing: each of `controls` reached once (the
// walk's first stop twice when it came back round to it), and each stop reading after the one
// before. `places` holds the rectangles of the stops that reached a control, in one space.
template <typename Name>
QStringList tabWalkFaults(const QList<QQuickItem *> &controls, const QList<QQuickItem *> &stops, const QList<QRectF> &places,
                          Name nameOf)
{
    QStringList faults;
    const bool cameRound = stops.size() > 1 && stops.first() == stops.last();
    QStringList missed;
    for (QQuickItem *control : controls)
        if (stops.count(control) != (cameRound && control == stops.first() ? 2 : 1))
            missed << nameOf(control);
    if (!missed.isEmpty())
        faults << QStringLiteral("not reached once: ") + missed.join(QStringLiteral(", "));
    for (qsizetype i = 1; i + 1 < places.size(); ++i)
        if (!readsAfter(places[i - 1], places[i]))
            faults << nameOf(stops[i]) + QStringLiteral(" before ") + nameOf(stops[i - 1]) + QStringLiteral(" in reading order");
    return faults;
}

} // namespace brisvane::testing
