// What the day surface does for its views: story requests, opening events and reminders,
// creating at a time, the pointer views' drags, paging and the time-change dialogs.

#include "schedule/views/ScheduleSurface.h"

#include "schedule/ScheduleDrag.h"
#include "schedule/ScheduleGeometry.h"

using namespace brisvane;

// Tells the opener first, if one is set, and then emits the signal in either case. A handler of
// loreRequested that also opens the story would therefore open it twice while an opener is set.
void ScheduleSurface::openLore(const CalendarLoreTopic &topic)
{
    if (m_opener)
        m_opener->openLore(topic);
    emit loreRequested(QVariant::fromValue(topic), topic.id());
}

void ScheduleSurface::hoverLore(const CalendarLoreTopic &topic, bool active, QPointF position)
{
    // The opener reads the end of a hover from a missing position, so the position is dropped when
    // `active` is false. The signal below still carries both values as they came.
    if (m_opener)
        m_opener->hoverLore(topic, CalendarLoreHoverPhase{active ? std::optional<QPointF>(position) : std::nullopt});
    emit loreHovered(QVariant::fromValue(topic), topic.id(), active, position);
}

void ScheduleSurface::openWeekdayLore(int column)
{
    if (column >= 0 && column < m_dayHeaders.size())
        openLore(m_dayHeaders[column].weekdayTopic());
}

void ScheduleSurface::openMoonLore(int column)
{
    // A day may have no moon topic; a click there does nothing, and the optional is read only
    // after this test.
    if (column >= 0 && column < m_dayHeaders.size() && m_dayHeaders[column].moonTopic)
        openLore(*m_dayHeaders[column].moonTopic);
}

void ScheduleSurface::openStoryLore(int column, int story)
{
    // The order of the tests matters: `m_allDay[column]` may be read for its story count only once
    // the column is known to be in range.
    if (column >= 0 && column < m_allDay.size() && story >= 0 && story < m_allDay[column].stories.size())
        openLore(CalendarLoreTopic::event(m_allDay[column].stories[story].event));
}

void ScheduleSurface::hoverWeekdayLore(int column, bool active, QPointF position)
{
    if (column >= 0 && column < m_dayHeaders.size())
        hoverLore(m_dayHeaders[column].weekdayTopic(), active, position);
}

void ScheduleSurface::hoverMoonLore(int column, bool active, QPointF position)
{
    if (column >= 0 && column < m_dayHeaders.size() && m_dayHeaders[column].moonTopic)
        hoverLore(*m_dayHeaders[column].moonTopic, active, position);
}

void ScheduleSurface::hoverStoryLore(int column, int story, bool active, QPointF position)
{
    if (column >= 0 && column < m_allDay.size() && story >= 0 && story < m_allDay[column].stories.size())
        hoverLore(CalendarLoreTopic::event(m_allDay[column].stories[story].event), active, position);
}

void ScheduleSurface::openEvent(const CalendarEvent &event)
{
    emit openEventRequested(QVariant::fromValue(event), event.occurrenceId());
}

void ScheduleSurface::openAllDayEvent(int column, int event)
{
    if (column >= 0 && column < m_allDay.size() && event >= 0 && event < m_allDay[column].events.size())
        openEvent(m_allDay[column].events[event]);
}

void ScheduleSurface::openReminder(int column, const QString &reminderId)
{
    if (!m_model || column < 0 || column >= columnCount)
        return;
    // Timeline reminders are searched before the all-day ones, so an id present in both opens the
    // timed one. The range test above covers the fixed array of columns only; m_allDay can be
    // shorter, hence its own test below.
    if (const CalendarReminder *timed = m_columns[column]->reminder(reminderId)) {
        m_model->openReminder(*timed);
        return;
    }
    if (column < m_allDay.size())
        for (const CalendarReminder &r : m_allDay[column].reminders)
            if (r.id == reminderId) {
                m_model->openReminder(r);
                return;
            }
}

void ScheduleSurface::addEventAt(int column, int hour, double y)
{
    // Tested against the list that is indexed below, not columnCount: while no days are buffered,
    // a double click adds nothing.
    if (column < 0 || column >= m_bufferedDays.size())
        return;
    // The row's hour and the `y` within it become one position on the whole timeline, which is
    // then turned into a time on that column's day. Both steps must use the same hour height.
    const double position = ScheduleGeometry::timelinePosition(hour, y);
    const Instant start = ScheduleLayout::instant(m_bufferedDays[column], position, ScheduleGeometry::hourHeight, calendar());
    emit addEventRequested(toDateTime(start));
}

void ScheduleSurface::clickBlock(int column, const QString &id)
{
    // `this->` is needed because the parameter `column` hides the method of that name. An id with
    // no block in the column is ignored.
    if (const ScheduleColumnModel *c = this->column(column))
        if (const ScheduleBlock *block = c->block(id))
            openEvent(block->event);
}

// Column and id serve only to find the event here; changeDrag and endDrag name no block and act on
// whatever m_timeChange holds.
void ScheduleSurface::beginDrag(int column, const QString &id)
{
    if (const ScheduleColumnModel *c = this->column(column))
        if (const ScheduleBlock *block = c->block(id))
            m_timeChange.begin(block->event);
}

void ScheduleSurface::changeDrag(ScheduleLayout::EventDrag kind, QSizeF translation)
{
    // Day width and calendar are read anew on each move, so a resize during a drag counts from the
    // next move on.
    m_timeChange.change(kind, translation, dayWidth(), ScheduleGeometry::hourHeight, calendar());
}

void ScheduleSurface::endDrag() { m_timeChange.finish(); }

void ScheduleSurface::cancelDrag(const QString &id) { m_timeChange.cancel(id); }

void ScheduleSurface::scrollDelta(double delta) { m_pager->scrollDelta(delta, dayWidth()); }

void ScheduleSurface::endScroll() { m_pager->settle(dayWidth(), m_reduceMotion); }

// Both answers to the repeating-event question end in the same commit and differ only in the scope
// passed.
void ScheduleSurface::changeThisEventOnly() { m_timeChange.commit(OccurrenceScope::thisEvent); }

void ScheduleSurface::changeThisAndFutureEvents() { m_timeChange.commit(OccurrenceScope::futureEvents); }

void ScheduleSurface::cancelTimeChangeScope() { m_timeChange.cancelScope(); }

void ScheduleSurface::dismissTimeChangeError() { m_timeChange.dismissError(); }
