// What the day surface does for its views: story requests, opening events and reminders,
// creating at a time, the pointer views' drags, paging and the time-change dialogs.

#include "schedule/views/MacScheduleSurface.h"

#include "schedule/MacScheduleDrag.h"
#include "schedule/MacScheduleGeometry.h"

using namespace brisvane;

// The opener is optional and called directly when there is one; the signal goes out in both cases,
// so a listener hears of the request without an opener.
void MacScheduleSurface::openLore(const CalendarLoreTopic &topic)
{
    if (m_opener)
        m_opener->openLore(topic);
    emit loreRequested(QVariant::fromValue(topic), topic.id());
}

void MacScheduleSurface::hoverLore(const CalendarLoreTopic &topic, bool active, QPointF position)
{
    // The position goes along only while the hover is active. An ended hover reaches the opener as
    // an empty optional, while the signal below carries the flag and the position as they came.
    if (m_opener)
        m_opener->hoverLore(topic, CalendarLoreHoverPhase{active ? std::optional<QPointF>(position) : std::nullopt});
    emit loreHovered(QVariant::fromValue(topic), topic.id(), active, position);
}

void MacScheduleSurface::openWeekdayLore(int column)
{
    // A column outside the current headers is ignored, so a call that arrives after the headers
    // were emptied does nothing.
    if (column >= 0 && column < m_dayHeaders.size())
        openLore(m_dayHeaders[column].weekdayTopic());
}

void MacScheduleSurface::openMoonLore(int column)
{
    // The range is tested before the subscript and the optional topic before it is dereferenced; a
    // day without a moon topic opens nothing.
    if (column >= 0 && column < m_dayHeaders.size() && m_dayHeaders[column].moonTopic)
        openLore(*m_dayHeaders[column].moonTopic);
}

void MacScheduleSurface::openStoryLore(int column, int story)
{
    // The story is checked against this column's own list, whose length differs by day: with two
    // stories, 0 and 1 open and 2 is ignored.
    if (column >= 0 && column < m_allDay.size() && story >= 0 && story < m_allDay[column].stories.size())
        openLore(CalendarLoreTopic::event(m_allDay[column].stories[story].event));
}

void MacScheduleSurface::hoverWeekdayLore(int column, bool active, QPointF position)
{
    if (column >= 0 && column < m_dayHeaders.size())
        hoverLore(m_dayHeaders[column].weekdayTopic(), active, position);
}

void MacScheduleSurface::hoverMoonLore(int column, bool active, QPointF position)
{
    if (column >= 0 && column < m_dayHeaders.size() && m_dayHeaders[column].moonTopic)
        hoverLore(*m_dayHeaders[column].moonTopic, active, position);
}

void MacScheduleSurface::hoverStoryLore(int column, int story, bool active, QPointF position)
{
    if (column >= 0 && column < m_allDay.size() && story >= 0 && story < m_allDay[column].stories.size())
        hoverLore(CalendarLoreTopic::event(m_allDay[column].stories[story].event), active, position);
}

void MacScheduleSurface::openEvent(const MacCalendarEvent &event)
{
    emit openEventRequested(QVariant::fromValue(event), event.occurrenceId());
}

void MacScheduleSurface::openAllDayEvent(int column, int event)
{
    if (column >= 0 && column < m_allDay.size() && event >= 0 && event < m_allDay[column].events.size())
        openEvent(m_allDay[column].events[event]);
}

void MacScheduleSurface::openReminder(int column, const QString &reminderId)
{
    // This bound protects the read of m_columns just below; m_allDay can be shorter and gets its
    // own check further down.
    if (!m_model || column < 0 || column >= columnCount)
        return;
    // The timed reminders are searched first and the all-day cell only when none matches, so an id
    // present in both opens the timed one.
    if (const MacReminder *timed = m_columns[column]->reminder(reminderId)) {
        m_model->openReminder(*timed);
        return;
    }
    if (column < m_allDay.size())
        for (const MacReminder &r : m_allDay[column].reminders)
            if (r.id == reminderId) {
                m_model->openReminder(r);
                return;
            }
}

void MacScheduleSurface::addEventAt(int column, int hour, double y)
{
    if (column < 0 || column >= m_bufferedDays.size())
        return;
    // The hour and y first become one timeline position. The layout then needs the column's day,
    // the hour height and the calendar to turn that position into an instant.
    const double position = MacScheduleGeometry::timelinePosition(hour, y);
    const Instant start = MacScheduleLayout::instant(m_bufferedDays[column], position, MacScheduleGeometry::hourHeight,
                                                     calendar());
    emit addEventRequested(toDateTime(start));
}

void MacScheduleSurface::clickBlock(int column, const QString &id)
{
    // The block is looked up by id when the click arrives, so one that has left the column by then
    // opens nothing.
    if (const MacScheduleColumnModel *c = this->column(column))
        if (const MacScheduleBlock *block = c->block(id))
            openEvent(block->event);
}

void MacScheduleSurface::beginDrag(int column, const QString &id)
{
    // As with a click, an id no longer in the column has no effect and the time change is not
    // begun.
    if (const MacScheduleColumnModel *c = this->column(column))
        if (const MacScheduleBlock *block = c->block(id))
            m_timeChange.begin(block->event);
}

void MacScheduleSurface::changeDrag(MacScheduleLayout::EventDrag kind, QSizeF translation)
{
    // The day width is read anew for each move, so the translation is measured against the columns
    // as wide as they are now.
    m_timeChange.change(kind, translation, dayWidth(), MacScheduleGeometry::hourHeight, calendar());
}

void MacScheduleSurface::endDrag()
{
    m_timeChange.finish();
}

void MacScheduleSurface::cancelDrag(const QString &id)
{
    m_timeChange.cancel(id);
}

void MacScheduleSurface::scrollDelta(double delta)
{
    // The pager gets the day width with each delta, so a resize in the middle of a scroll counts
    // from the next delta on.
    m_pager->scrollDelta(delta, dayWidth());
}

void MacScheduleSurface::endScroll()
{
    // Reduced motion is read when the scroll ends, so a change of the setting takes effect with
    // the next settle.
    m_pager->settle(dayWidth(), m_reduceMotion);
}

void MacScheduleSurface::changeThisEventOnly()
{
    // Both answers to the scope question commit the same time change; only the scope they pass
    // differs.
    m_timeChange.commit(MacOccurrenceScope::thisEvent);
}

void MacScheduleSurface::changeThisAndFutureEvents()
{
    m_timeChange.commit(MacOccurrenceScope::futureEvents);
}

void MacScheduleSurface::cancelTimeChangeScope()
{
    m_timeChange.cancelScope();
}

void MacScheduleSurface::dismissTimeChangeError()
{
    m_timeChange.dismissError();
}
