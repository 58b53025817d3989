/*
 * Keeps the state of one event drag and turns its result into a save. The preview lives from begin
 * to finish or cancel; the pending change lives from finish to commit or cancelScope, so a new
 * time can wait for the scope question after the block is released. State changes reach the owner
 * through the changed callback, and model errors become a message that stays until dismissed or
 * replaced.
 */
#include "schedule/surface/ScheduleTimeChange.h"

#include "schedule/ScheduleGeometry.h"

namespace brisvane {

ScheduleTimeChange::ScheduleTimeChange(BrisvaneModel *model)
    : m_model(model)
{
}

void ScheduleTimeChange::begin(const CalendarEvent &event)
{
    setPreview(ScheduleEventTimeChange{event, {event.start, event.end}});
}

void ScheduleTimeChange::change(EventDrag kind, QSizeF translation, double columnWidth, double hourHeight,
                                const CivilCalendar &calendar)
{
    if (!m_dragPreview)
        return;
    // Starting from the shown event keeps moves from adding up: with translations of 10 and then
    // 20, the second proposal is shifted by 20, not 30.
    const CalendarEvent base = m_dragPreview->event;
    const double minutes = ScheduleGeometry::deltaMinutes(translation.height(), hourHeight);
    const qint64 days = kind == EventDrag::move ? ScheduleGeometry::dayOffset(translation.width(), columnWidth) : 0;
    const auto interval = ScheduleLayout::draggedInterval(base.start, base.end, kind, minutes, days, calendar);
    if (!interval)
        return;
    setPreview(ScheduleEventTimeChange{base, *interval});
}

void ScheduleTimeChange::cancel(const QString &placementId)
{
    if (m_dragPreview && m_dragPreview->id() == placementId)
        setPreview(std::nullopt);
}

void ScheduleTimeChange::finish()
{
    if (!m_dragPreview)
        return;
    const ScheduleEventTimeChange change = *m_dragPreview;
    // The preview goes away before the model is asked, so neither a failure nor the scope question
    // leaves a dragged block behind.
    setPreview(std::nullopt);
    if (change.interval.start == change.event.start && change.interval.end == change.event.end)
        return;
    if (!m_model)
        return;
    const auto draft = m_model->prepareTimeChange(change.event, change.interval);
    if (!draft) {
        fail(draft.error());
        return;
    }
    m_pending = change;
    if (draft->advancedMetadata.isRecurring) {
        m_showingScope = true;
        announce();
        return;
    }
    // commit runs the model's check again, also for a single event; the draft above serves only to
    // catch an error and to tell whether the event repeats.
    commit(std::nullopt);
}

void ScheduleTimeChange::commit(std::optional<OccurrenceScope> scope)
{
    m_showingScope = false;
    // Without a pending change this only closes the question.
    if (!m_pending) {
        announce();
        return;
    }
    const ScheduleEventTimeChange change = *m_pending;
    m_pending.reset();
    announce();
    // QPointer turns null when the model is deleted, which can happen while the question is open;
    // the change is then dropped without a message.
    if (!m_model)
        return;
    // Checked again: the stored event may have changed while the question was open.
    auto draft = m_model->prepareTimeChange(change.event, change.interval);
    if (!draft) {
        fail(draft.error());
        return;
    }
    EventDraft prepared = std::move(draft).value();
    // Empty for a single event, otherwise the answer to the question.
    prepared.occurrenceScope = scope;
    // A time change leaves the title alone, also an event's missing one.
    prepared.keepsStoredTitle = true;
    const auto saved = m_model->save(prepared);
    if (!saved)
        fail(saved.error());
}

void ScheduleTimeChange::cancelScope()
{
    m_showingScope = false;
    m_pending.reset();
    announce();
}

void ScheduleTimeChange::dismissError()
{
    if (!m_error)
        return;
    m_error.reset();
    announce();
}

void ScheduleTimeChange::setPreview(std::optional<ScheduleEventTimeChange> preview)
{
    if (m_dragPreview == preview)
        return;
    m_dragPreview = std::move(preview);
    announce();
}

void ScheduleTimeChange::fail(const WriteError &error)
{
    // Holds one message only: a later failure replaces it.
    m_error = error.localizedDescription();
    announce();
}

void ScheduleTimeChange::announce()
{
    // Calling an empty std::function would throw.
    if (changed)
        changed();
}

} // namespace brisvane
