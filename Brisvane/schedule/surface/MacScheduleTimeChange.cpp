/*
 * Carries a drag on an event block from its first preview to the save in the model. begin, change
 * and finish work in that order on one preview, which holds the event as shown next to its
 * proposed interval. finish passes a real change through the model's check, then either commits it
 * at once or keeps it pending until commit or cancelScope answers the question for repeating
 * events.
 */
#include "schedule/surface/MacScheduleTimeChange.h"

#include "schedule/MacScheduleGeometry.h"

namespace brisvane {

MacScheduleTimeChange::MacScheduleTimeChange(BrisvaneMacModel *model)
    : m_model(model)
{
}

void MacScheduleTimeChange::begin(const MacCalendarEvent &event)
{
    setPreview(MacScheduleEventTimeChange{event, {event.start, event.end}});
}

void MacScheduleTimeChange::change(EventDrag kind, QSizeF translation, double columnWidth, double hourHeight,
                                   const CivilCalendar &calendar)
{
    if (!m_dragPreview)
        return;
    const MacCalendarEvent base = m_dragPreview->event;
    const double minutes = MacScheduleGeometry::deltaMinutes(translation.height(), hourHeight);
    // Resizing ignores sideways movement: only a move can land on another day.
    const qint64 days = kind == EventDrag::move ? MacScheduleGeometry::dayOffset(translation.width(), columnWidth) : 0;
    const auto interval = MacScheduleLayout::draggedInterval(base.start, base.end, kind, minutes, days, calendar);
    if (!interval)
        return;
    setPreview(MacScheduleEventTimeChange{base, *interval});
}

void MacScheduleTimeChange::cancel(const QString &placementId)
{
    // The key is compared so that a late cancel from one block can't clear the preview of another.
    if (m_dragPreview && m_dragPreview->id() == placementId)
        setPreview(std::nullopt);
}

void MacScheduleTimeChange::finish()
{
    if (!m_dragPreview)
        return;
    // Copied first, since the next line empties the optional that holds it.
    const MacScheduleEventTimeChange change = *m_dragPreview;
    setPreview(std::nullopt);
    // A block dropped back on its shown times ends here, without asking the model.
    if (change.interval.start == change.event.start && change.interval.end == change.event.end)
        return;
    if (!m_model)
        return;
    const auto draft = m_model->prepareTimeChange(change.event, change.interval);
    if (!draft) {
        fail(draft.error());
        return;
    }
    // Stored before the branch because both ways on read it: commit takes its change from here,
    // now or once the scope is chosen.
    m_pending = change;
    if (draft->advancedMetadata.isRecurring) {
        m_showingScope = true;
        announce();
        return;
    }
    commit(std::nullopt);
}

void MacScheduleTimeChange::commit(std::optional<MacOccurrenceScope> scope)
{
    m_showingScope = false;
    if (!m_pending) {
        announce();
        return;
    }
    // Taken out before the callback and the save, so a second commit finds nothing pending and
    // can't save the same change twice.
    const MacScheduleEventTimeChange change = *m_pending;
    m_pending.reset();
    announce();
    if (!m_model)
        return;
    // Checked again: the stored event may have changed while the question was open.
    auto draft = m_model->prepareTimeChange(change.event, change.interval);
    if (!draft) {
        fail(draft.error());
        return;
    }
    MacEventDraft prepared = std::move(draft).value();
    prepared.occurrenceScope = scope;
    // A time change leaves the title alone, also an event's missing one.
    prepared.keepsStoredTitle = true;
    const auto saved = m_model->save(prepared);
    if (!saved)
        fail(saved.error());
}

void MacScheduleTimeChange::cancelScope()
{
    m_showingScope = false;
    m_pending.reset();
    announce();
}

void MacScheduleTimeChange::dismissError()
{
    if (!m_error)
        return;
    m_error.reset();
    announce();
}

void MacScheduleTimeChange::setPreview(std::optional<MacScheduleEventTimeChange> preview)
{
    // Pointer moves that lead to the same interval stop here and don't call the callback again.
    if (m_dragPreview == preview)
        return;
    m_dragPreview = std::move(preview);
    announce();
}

void MacScheduleTimeChange::fail(const MacWriteError &error)
{
    m_error = error.localizedDescription();
    announce();
}

void MacScheduleTimeChange::announce()
{
    if (changed)
        changed();
}

} // namespace brisvane
