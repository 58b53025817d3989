/*
 * Opens, edits, saves and drops the single event or reminder draft of a window. A begin call
 * stamps a fresh token and defers a coroutine, which asks for access if it has none, checks the
 * token and then installs its draft, clearing the other kind's. Opening, picking a kind and
 * dismissing act at once. Operations that can change the kind hold a KindWatch, whose destructor
 * announces the new state and may, through kindChanged, begin a draft of the other kind.
 */
#include "app/shell/CreationFlow.h"

#include "calendars/BrisvaneModel.h"
#include "core/CivilDays.h"
#include "core/TimeOfDayText.h"

#include <QTimer>

namespace brisvane {

// Compares the kind and the switcher's visibility at construction with those at scope exit, so it
// has to be declared before the first field changes.
class CreationFlow::KindWatch
{
public:
    explicit KindWatch(CreationFlow &flow)
        : m_flow(flow)
        , m_before(flow.m_creationKind)
        , m_switcherWasShown(flow.showsKindSwitcher())
    {
    }
    // Picking "Event" over an open reminder draft differs from m_before with the switcher shown
    // both times, so an event is begun. That addEvent finds the kind already set, so its own watch
    // does not start another round.
    ~KindWatch()
    {
        Q_EMIT m_flow.stateChanged();
        // A switcher that appears together with the new kind shows it; it reacts only to
        // later changes.
        if (m_flow.m_creationKind != m_before && m_switcherWasShown && m_flow.showsKindSwitcher())
            m_flow.kindChanged(m_flow.m_creationKind);
    }

private:
    CreationFlow &m_flow;
    QString m_before;
    bool m_switcherWasShown;
};

CreationFlow::CreationFlow(BrisvaneModel &model, QObject *parent)
    : QObject(parent)
    , m_model(&model)
{
}

bool CreationFlow::showsKindSwitcher() const
{
    if (!isPresented())
        return false;
    return !(m_addEventDraft && m_addEventDraft->sourceEventID);
}

CreationFlow::Editor CreationFlow::editorKind() const
{
    // The kind alone does not decide. Just after "Event" is picked over a reminder draft, the
    // reminder editor stays until the event draft arrives; just after "Reminder" is picked over an
    // event draft, there is no editor.
    if (m_creationKind == eventKind && m_addEventDraft)
        return Editor::Event;
    if (m_addReminderDraft)
        return Editor::Reminder;
    return Editor::NoEditor;
}

QString CreationFlow::editor() const
{
    switch (editorKind()) {
    case Editor::Event: return QStringLiteral("event");
    case Editor::Reminder: return QStringLiteral("reminder");
    case Editor::NoEditor: break;
    }
    return {};
}

QString CreationFlow::eventTitle() const
{
    if (!m_addEventDraft)
        return {};
    if (!m_addEventDraft->title.isEmpty())
        return m_addEventDraft->title;
    return m_addEventDraft->sourceEventID ? QStringLiteral("Untitled") : QStringLiteral("New Event");
}

QString CreationFlow::eventTimeText() const
{
    if (!m_addEventDraft || !m_model)
        return {};
    const CivilCalendar calendar = m_model->calendar();
    const QDateTime start = calendar.toLocal(m_addEventDraft->startDate);
    const QDateTime end = calendar.toLocal(m_addEventDraft->endDate);
    const QLocale &locale = calendar.locale();
    // An all-day event shows its start day only, even when it ends on a later one.
    if (m_addEventDraft->isAllDay)
        return locale.toString(start.date(), QLocale::LongFormat);
    const QString day = locale.toString(start.date(), QLocale::LongFormat);
    QString text = day + QStringLiteral(", ") + timeOfDayText(start.time(), locale) + QStringLiteral(" – ");
    // The end day is named only when it differs: 23:00 to 01:00 repeats the date, 14:00 to 15:00
    // does not.
    if (end.date() != start.date())
        text += locale.toString(end.date(), QLocale::LongFormat) + QStringLiteral(", ");
    return text + timeOfDayText(end.time(), locale);
}

void CreationFlow::setAddEventExpanded(bool expanded)
{
    if (m_addEventExpanded == expanded)
        return;
    m_addEventExpanded = expanded;
    Q_EMIT stateChanged();
}

// The timer is bound to this object, so work still waiting when the flow is destroyed never
// starts.
void CreationFlow::defer(std::function<QCoro::Task<>()> work)
{
    // Also with access already granted, the draft arrives after the click's own turn.
    QTimer::singleShot(0, this, [this, work = std::move(work)]() mutable { m_tasks.start(std::move(work)); });
}

void CreationFlow::beginAddingEvent(Instant date, bool atExactTime, bool switchingKind)
{
    // Returns before the token changes, so a plain begin over an open event draft also leaves a
    // pending creation valid.
    if (!switchingKind && m_addEventDraft)
        return;
    const QUuid request = QUuid::createUuid();
    m_creationRequest = request;
    defer([this, request, date, atExactTime, switchingKind] { return addEvent(request, date, atExactTime, switchingKind); });
}

QCoro::Task<> CreationFlow::addEvent(QUuid request, Instant date, bool atExactTime, bool switchingKind)
{
    QPointer<CreationFlow> self(this);
    if (!m_model)
        co_return;
    if (!m_model->hasCalendarAccess())
        co_await m_model->requestCalendarAccess();
    // The flow may have been destroyed during the wait, so self is tested before the member
    // m_model is touched.
    if (!self || !m_model || !m_model->hasCalendarAccess())
        co_return;
    if (m_creationRequest != request)
        co_return;
    // Tested again because an event can have been opened since beginAddingEvent looked.
    if (!switchingKind && m_addEventDraft)
        co_return;
    // Made after the checks, so an abandoned request emits nothing.
    KindWatch watch(*this);
    m_addEventError.reset();
    m_addEventExpanded = true;
    EventDraft draft = m_model->makeDraft(date);
    // An exact 14:30 becomes 14:30 to 15:30; otherwise the times makeDraft chose stay.
    if (atExactTime) {
        draft.startDate = date;
        draft.endDate = date + Seconds(3600);
    }
    // Remembered as the starting point if the user switches kind later.
    m_creationDate = draft.startDate;
    m_creationKind = eventKind;
    setReminderDraftValue(std::nullopt);
    m_addEventDraft = std::move(draft);
}

// Unlike a plain event begin, this goes ahead over an open draft, which addReminder then replaces.
void CreationFlow::beginAddingReminder(Instant projectionDay)
{
    const QUuid request = QUuid::createUuid();
    m_creationRequest = request;
    defer([this, request, projectionDay] { return addReminder(request, projectionDay); });
}

QCoro::Task<> CreationFlow::addReminder(QUuid request, Instant date)
{
    QPointer<CreationFlow> self(this);
    if (!m_model)
        co_return;
    if (!m_model->hasReminderAccess())
        co_await m_model->requestReminderAccess();
    if (!self || !m_model)
        co_return;
    // The token first: a superseded reminder task never resets the kind.
    if (m_creationRequest != request)
        co_return;
    KindWatch watch(*this);
    // Without access the kind falls back to event. If the switcher was showing "Reminder", the
    // watch sees that as a change and begins an event at m_creationDate.
    if (!m_model->hasReminderAccess()) {
        m_creationKind = eventKind;
        co_return;
    }
    ReminderDraft draft = m_model->makeReminderDraft(date, false);
    // The reminder's own due moment (09:00 on its day), so switching back to an event starts
    // on that day in the user's zone rather than at UTC midnight.
    m_creationDate = draft.hasDueDate ? draft.dueDate : CivilDays::civilDay(date, m_model->calendar());
    m_creationKind = reminderKind;
    m_addEventDraft.reset();
    setReminderDraftValue(std::move(draft));
    m_addEventError.reset();
}

void CreationFlow::openEvent(const CalendarEvent &event)
{
    if (!m_model)
        return;
    KindWatch watch(*this);
    m_creationKind = eventKind;
    setReminderDraftValue(std::nullopt);
    m_addEventError.reset();
    m_addEventExpanded = true;
    m_addEventDraft = m_model->makeDraft(event);
}

void CreationFlow::saveDraft()
{
    if (!m_addEventDraft || !m_model)
        return;
    // A failed save keeps the draft open with the error text beside it; only success dismisses.
    const auto saved = m_model->save(*m_addEventDraft);
    if (saved.ok()) {
        dismissAddEvent();
        return;
    }
    m_addEventError = saved.error().localizedDescription();
    Q_EMIT stateChanged();
}

void CreationFlow::deleteDraft(OccurrenceScope scope)
{
    if (!m_addEventDraft || !m_model)
        return;
    const auto removed = m_model->remove(*m_addEventDraft, scope);
    if (removed.ok()) {
        dismissAddEvent();
        return;
    }
    m_addEventError = removed.error().localizedDescription();
    Q_EMIT stateChanged();
}

void CreationFlow::saveReminderDraft()
{
    if (!m_addReminderDraft || !m_model)
        return;
    const auto saved = m_model->saveReminder(*m_addReminderDraft);
    if (saved.ok()) {
        dismissAddEvent();
        return;
    }
    m_addEventError = saved.error().localizedDescription();
    Q_EMIT stateChanged();
}

void CreationFlow::dismissAddEvent()
{
    KindWatch watch(*this);
    // A creation still waiting for access no longer matches this token and gives up without
    // reopening the popover.
    m_creationRequest = QUuid::createUuid();
    m_addEventDraft.reset();
    setReminderDraftValue(std::nullopt);
    m_addEventError.reset();
    m_addEventExpanded = false;
}

void CreationFlow::chooseKind(const QString &kind)
{
    KindWatch watch(*this);
    m_creationKind = kind;
}

void CreationFlow::kindChanged(const QString &kind)
{
    if (!m_model)
        return;
    m_addEventError.reset();
    Q_EMIT stateChanged();
    // A switch to an event keeps the moment, so 09:00 gives 09:00 to 10:00. The last argument lets
    // it replace an event draft that is already open.
    if (kind == reminderKind)
        beginAddingReminder(CivilDays::projectionDay(m_creationDate, m_model->calendar()));
    else
        beginAddingEvent(m_creationDate, true, true);
}

void CreationFlow::updateEventDraft(const EventDraft &draft)
{
    // An equal draft emits nothing, so an editor that writes back what it was just given causes no
    // loop.
    if (!m_addEventDraft || *m_addEventDraft == draft)
        return;
    m_addEventDraft = draft;
    Q_EMIT stateChanged();
}

void CreationFlow::updateReminderDraft(const ReminderDraft &draft)
{
    if (!m_addReminderDraft || *m_addReminderDraft == draft)
        return;
    m_addReminderDraft = draft;
    Q_EMIT reminderDraftChanged();
}

void CreationFlow::setReminderDraftValue(std::optional<ReminderDraft> draft)
{
    if (m_addReminderDraft == draft)
        return;
    m_addReminderDraft = std::move(draft);
    Q_EMIT reminderDraftChanged();
}

} // namespace brisvane
