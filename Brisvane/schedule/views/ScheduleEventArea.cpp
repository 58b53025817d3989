/*
 * Feeds the mouse, hover and Escape events of one event block into a press machine and passes what
 * the machine reports on to the surface. The property setters end in configure(), apart from the
 * scroller's, and it hands the machine a fresh set of reports for the block as it is now. The
 * machine exists only once the item is complete and has a surface, so the event handlers check for
 * it first. During a followed drag the timeline is scrolled before the movement is measured.
 */
#include "schedule/views/ScheduleEventArea.h"

#include <QCursor>
#include <QQuickWindow>
#include <algorithm>

using namespace brisvane;

ScheduleEventArea::ScheduleEventArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Other buttons are not accepted and go on to the items below.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

ScheduleEventArea::~ScheduleEventArea()
{
    // Taken down: a begun drag is cancelled on a later turn.
    if (m_machine)
        m_machine->detach();
}

void ScheduleEventArea::setSurface(ScheduleSurface *surface)
{
    if (surface == m_surface)
        return;
    // The machine runs on the old surface's clock and reports to that surface, so it is detached
    // and dropped before the change; configure() makes another for the new one.
    if (m_machine)
        m_machine->detach();
    m_machine.reset();
    m_surface = surface;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setColumn(int column)
{
    if (column == m_column)
        return;
    m_column = column;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setOccurrenceId(const QString &id)
{
    if (id == m_occurrenceId)
        return;
    m_occurrenceId = id;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setCanEdit(bool v)
{
    if (v == m_canEdit)
        return;
    m_canEdit = v;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setCanResizeStart(bool v)
{
    if (v == m_canResizeStart)
        return;
    m_canResizeStart = v;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setCanResizeEnd(bool v)
{
    if (v == m_canResizeEnd)
        return;
    m_canResizeEnd = v;
    emit configurationChanged();
    configure();
}

void ScheduleEventArea::setScroller(QQuickItem *scroller)
{
    if (scroller == m_scroller)
        return;
    m_scroller = scroller;
    // No configure() here: the scroller is read afresh by autoscroll() and visibleRect() and is no
    // part of what the machine is given.
    emit configurationChanged();
}

void ScheduleEventArea::componentComplete()
{
    // The base class comes first because it makes isComponentComplete() true; before that,
    // configure() would return at once.
    QQuickItem::componentComplete();
    configure();
}

void ScheduleEventArea::ensureMachine()
{
    // An existing machine is kept, so a property that changes during a press updates the machine
    // that follows the press instead of replacing it.
    if (m_machine || !m_surface)
        return;
    m_machine = std::make_unique<EventPressMachine>(m_surface->clock());
    m_machine->setCursor = [this](ScheduleCursor cursor) { showCursor(cursor); };
    // The cursor rectangles are not stored here, so when they become invalid the cursor is worked
    // out again at the last hover point. Before the first hover there is none and nothing happens.
    m_machine->invalidateCursorRects = [this] {
        if (m_hoverPoint)
            updateHoverCursor(*m_hoverPoint);
    };
}

void ScheduleEventArea::configure()
{
    // The setters also run while QML is still creating the item; waiting avoids configuring with
    // only part of its properties.
    if (!isComponentComplete() || !m_surface)
        return;
    ensureMachine();
    // The reports name this block as it is now; a later configuration replaces them.
    const QPointer<ScheduleSurface> surface = m_surface;
    // The reports capture these copies and a guarded pointer, not this item, so a report that runs
    // late still names the right block and finds out whether the surface is gone.
    const int column = m_column;
    const QString id = m_occurrenceId;
    ScheduleEventInteraction interaction;
    interaction.canEdit = m_canEdit;
    interaction.canResizeStart = m_canResizeStart;
    interaction.canResizeEnd = m_canResizeEnd;
    interaction.onClick = [surface, column, id] {
        if (surface)
            surface->clickBlock(column, id);
    };
    // The kind of drag is dropped here, since the surface is told of it with each change.
    interaction.onBegin = [surface, column, id](ScheduleLayout::EventDrag) {
        if (surface)
            surface->beginDrag(column, id);
    };
    interaction.onChange = [surface](ScheduleLayout::EventDrag kind, QSizeF translation) {
        if (surface)
            surface->changeDrag(kind, translation);
    };
    interaction.onEnd = [surface] {
        if (surface)
            surface->endDrag();
    };
    interaction.onCancel = [surface, id] {
        if (surface)
            surface->cancelDrag(id);
    };
    m_machine->update(std::move(interaction));
}

void ScheduleEventArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    // A null window means the item has left its scene, where no release could reach it any more,
    // so a press is let go now.
    if (change == ItemSceneChange && !data.window && m_machine)
        m_machine->detach();
    QQuickItem::itemChange(change, data);
}

void ScheduleEventArea::mousePressEvent(QMouseEvent *event)
{
    if (!m_machine || !m_machine->press(event->position(), event->scenePosition().x(), boundingRect())) {
        // Ignoring the press lets it go on to the items below, as if this area were not there.
        event->ignore();
        return;
    }
    // The press is this block's until it is released; the scroll view must not take it.
    setKeepMouseGrab(true);
    // Escape reaches keyPressEvent() only while this item has the active focus.
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
}

void ScheduleEventArea::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_machine || !m_machine->followsDrag())
        return;
    // If this item lies in the scrolled content, it moves under a resting pointer: when the
    // content goes up by 10, the same scene point maps to a local y that is 10 larger.
    autoscroll(event->scenePosition());
    // Measured after scrolling, so the scrolled distance counts toward the drag.
    m_machine->drag(mapFromScene(event->scenePosition()), event->scenePosition().x());
}

void ScheduleEventArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    setKeepMouseGrab(false);
    if (m_machine)
        m_machine->release();
}

void ScheduleEventArea::mouseUngrabEvent()
{
    // The grab can be lost without a release event, so the flag is cleared on this path too.
    setKeepMouseGrab(false);
    // Something else took the pointer in the middle of a press.
    if (m_machine && m_machine->isTracking())
        m_machine->detach();
}

void ScheduleEventArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_machine) {
        m_machine->escape();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

void ScheduleEventArea::hoverEnterEvent(QHoverEvent *event)
{
    // Kept for cursor changes that the machine asks for while the pointer is not moving.
    m_hoverPoint = event->position();
    updateHoverCursor(event->position());
}

void ScheduleEventArea::hoverMoveEvent(QHoverEvent *event)
{
    m_hoverPoint = event->position();
    updateHoverCursor(event->position());
}

QRectF ScheduleEventArea::visibleRect() const
{
    const QRectF bounds = boundingRect();
    if (!m_scroller)
        return bounds;
    // The scroller's bounds are mapped into local coordinates to cut off what is scrolled out of
    // sight. A block 100 high whose top is 30 above the scroller's edge keeps the part from 30 to
    // 100.
    return bounds.intersected(mapRectFromItem(m_scroller, m_scroller->boundingRect()));
}

void ScheduleEventArea::autoscroll(QPointF scenePosition)
{
    if (!m_scroller)
        return;
    const QPointF at = m_scroller->mapFromScene(scenePosition);
    const double height = m_scroller->height();
    // The signed distance outside the scroller, zero within it. At a height of 600, a y of -12
    // gives -12, 615 gives 15 and 300 gives 0. The farther out the pointer is, the larger the
    // step.
    const double beyond = at.y() < 0 ? at.y() : (at.y() > height ? at.y() - height : 0.0);
    if (beyond == 0)
        return;
    // The scroller is typed as a plain item, so the properties of a Flickable are read and written
    // by name.
    const double contentY = m_scroller->property("contentY").toDouble();
    const double originY = m_scroller->property("originY").toDouble();
    const double contentHeight = m_scroller->property("contentHeight").toDouble();
    const double top = originY;
    // Content shorter than the scroller would put the bottom above the top, and std::clamp needs
    // its low bound not to exceed the high one. With an origin of 0, content of 400 and a height
    // of 600, the bottom becomes 0 instead of -200.
    const double bottom = std::max(top, originY + contentHeight - height);
    m_scroller->setProperty("contentY", std::clamp(contentY + beyond, top, bottom));
}

void ScheduleEventArea::showCursor(ScheduleCursor cursor)
{
    switch (cursor) {
    case ScheduleCursor::arrow: setCursor(Qt::ArrowCursor); break;
    case ScheduleCursor::openHand: setCursor(Qt::OpenHandCursor); break;
    case ScheduleCursor::closedHand: setCursor(Qt::ClosedHandCursor); break;
    case ScheduleCursor::resizeUpDown: setCursor(Qt::SizeVerCursor); break;
    }
}

void ScheduleEventArea::updateHoverCursor(QPointF local)
{
    if (!m_machine)
        return;
    // The machine's own choice of cursor comes first; the rectangles are consulted only when it
    // has none.
    if (const auto cursor = m_machine->pointerCursor(local, boundingRect(), visibleRect())) {
        showCursor(*cursor);
        return;
    }
    // The first rectangle that holds the point wins, so their order counts where they overlap. A
    // point in none of them leaves the cursor as it was.
    for (const ScheduleCursorRect &r : m_machine->cursorRects(boundingRect(), visibleRect()))
        if (ScheduleLayout::containsPoint(r.rect, local)) {
            showCursor(r.cursor);
            return;
        }
}
