#pragma once

#include "calendars/CalendarEvent.h"
#include "calendars/EventDraft.h"
#include "calendars/ReminderDraft.h"
#include "core/Instant.h"
#include "core/ViewTasks.h"
#include "editor/EventEditChoices.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <optional>

namespace brisvane {

class BrisvaneModel;

// The new or opened event or reminder of one main window, shown in its popover. Each begin
// and each dismissal takes a fresh request token; a creation that waited for an access
// prompt applies its draft only while the token is still the one it started with.
class CreationFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY stateChanged)
    Q_PROPERTY(bool showsKindSwitcher READ showsKindSwitcher NOTIFY stateChanged)
    Q_PROPERTY(QString creationKind READ creationKind WRITE chooseKind NOTIFY stateChanged)
    Q_PROPERTY(Editor editor READ editorKind NOTIFY stateChanged)
    Q_PROPERTY(QString eventTitle READ eventTitle NOTIFY stateChanged)
    Q_PROPERTY(QString eventTimeText READ eventTimeText NOTIFY stateChanged)
    Q_PROPERTY(bool addEventExpanded READ addEventExpanded WRITE setAddEventExpanded NOTIFY stateChanged)
    Q_PROPERTY(QString addEventError READ addEventErrorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasAddEventError READ hasAddEventError NOTIFY stateChanged)

public:
    // The editor the popover shows; none: only the kind switcher.
    enum class Editor { NoEditor, Event, Reminder };
    Q_ENUM(Editor)

    static inline const QString eventKind = QStringLiteral("Event");
    static inline const QString reminderKind = QStringLiteral("Reminder");

    explicit CreationFlow(BrisvaneModel &model, QObject *parent = nullptr);

    QUuid creationRequest() const { return m_creationRequest; }
    QString creationKind() const { return m_creationKind; }
    Instant creationDate() const { return m_creationDate; }
    const std::optional<EventDraft> &addEventDraft() const { return m_addEventDraft; }
    const std::optional<ReminderDraft> &addReminderDraft() const { return m_addReminderDraft; }
    bool addEventExpanded() const { return m_addEventExpanded; }
    void setAddEventExpanded(bool expanded);
    const std::optional<QString> &addEventError() const { return m_addEventError; }
    QString addEventErrorText() const { return m_addEventError.value_or(QString()); }
    bool hasAddEventError() const { return m_addEventError.has_value(); }

    bool isPresented() const { return m_addEventDraft || m_addReminderDraft; }
    // Shown while the popover is, unless an existing event is being edited.
    bool showsKindSwitcher() const;
    Editor editorKind() const;
    // "event", "reminder" or "".
    QString editor() const;
    QString eventTitle() const;
    QString eventTimeText() const;

    // `date` is a projection day, or with `atExactTime` the instant the event starts.
    void beginAddingEvent(Instant date, bool atExactTime = false, bool switchingKind = false);
    void beginAddingReminder(Instant projectionDay);
    void openEvent(const CalendarEvent &event);
    Q_INVOKABLE void saveDraft();
    void deleteDraft(OccurrenceScope scope);
    Q_INVOKABLE void saveReminderDraft();
    Q_INVOKABLE void dismissAddEvent();
    // The kind switcher: the user picked a segment.
    void chooseKind(const QString &kind);
    // The editors write their edits back; dropped when that draft is no longer open.
    void updateEventDraft(const EventDraft &draft);
    void updateReminderDraft(const ReminderDraft &draft);

    // Tests pin the clock the first creation date is read from.
    void setCreationDate(Instant date) { m_creationDate = date; }

Q_SIGNALS:
    void stateChanged();
    void reminderDraftChanged();

private:
    // Runs the kind switcher's reaction when an operation changed the kind while it shows.
    class KindWatch;
    void kindChanged(const QString &kind);
    void defer(std::function<QCoro::Task<>()> work);
    QCoro::Task<> addEvent(QUuid request, Instant date, bool atExactTime, bool switchingKind);
    QCoro::Task<> addReminder(QUuid request, Instant date);
    void setReminderDraftValue(std::optional<ReminderDraft> draft);

    QPointer<BrisvaneModel> m_model;
    QUuid m_creationRequest = QUuid::createUuid();
    QString m_creationKind = eventKind;
    Instant m_creationDate = currentInstant();
    std::optional<EventDraft> m_addEventDraft;
    std::optional<ReminderDraft> m_addReminderDraft;
    bool m_addEventExpanded = false;
    std::optional<QString> m_addEventError;
    ViewTasks m_tasks;
};

} // namespace brisvane
