#pragma once

#include "calendars/BrisvaneModel.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"
#include "schedule/ScheduleDrag.h"

#include <QPointer>
#include <QSizeF>
#include <functional>
#include <optional>

namespace brisvane {

// A proposed new time of one occurrence, named by the occurrence id of its shown start.
struct ScheduleEventTimeChange
{
    CalendarEvent event; // as the schedule showed it when the drag began
    DateInterval interval;

    QString id() const { return event.occurrenceId(); }
    bool operator==(const ScheduleEventTimeChange &) const = default;
};

// The texts of the repeating-event question and of the failure alert.
namespace scheduleTimeChangeText {
inline const QString scopeTitle = QStringLiteral("Change repeating event?");
inline const QString scopeMessage = QStringLiteral(
    "Apply the new time to this occurrence, or this and later occurrences. Earlier occurrences will stay unchanged.");
inline const QString thisEventOnly = QStringLiteral("Change this event only");
inline const QString thisAndFuture = QStringLiteral("Change this and future events");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString errorTitle = QStringLiteral("Couldn't change event");
inline const QString ok = QStringLiteral("OK");
} // namespace scheduleTimeChangeText

// The time change behind an event block: the live preview while the pointer moves, the
// finish on release, the question for repeating events and the save through the calendar
// model. Every failure ends in one message; nothing is retried. Main thread only.
class ScheduleTimeChange
{
public:
    using EventDrag = ScheduleLayout::EventDrag;

    explicit ScheduleTimeChange(BrisvaneModel *model = nullptr);
    void setModel(BrisvaneModel *model) { m_model = model; }

    // Called after every change of the state below.
    std::function<void()> changed;

    const std::optional<ScheduleEventTimeChange> &dragPreview() const { return m_dragPreview; }
    const std::optional<ScheduleEventTimeChange> &pendingTimeChange() const { return m_pending; }
    bool showingTimeChangeScope() const { return m_showingScope; }
    const std::optional<QString> &timeChangeError() const { return m_error; }

    // A drag began on a block: the preview starts at the shown times.
    void begin(const CalendarEvent &event);
    // The pointer moved: a new proposal, always computed from the times shown when the drag
    // began; a translation that gives no interval keeps the last proposal.
    void change(EventDrag kind, QSizeF translation, double columnWidth, double hourHeight, const CivilCalendar &calendar);
    // A drag of the block with this occurrence key ended without a result.
    void cancel(const QString &placementId);
    // Released after a drag.
    void finish();
    // Saves the pending change with the chosen scope (none for a single event).
    void commit(std::optional<OccurrenceScope> scope);
    // The question is answered with "Cancel" or dismissed.
    void cancelScope();
    // The alert is dismissed.
    void dismissError();

private:
    void setPreview(std::optional<ScheduleEventTimeChange> preview);
    void fail(const WriteError &error);
    void announce();

    QPointer<BrisvaneModel> m_model;
    std::optional<ScheduleEventTimeChange> m_dragPreview;
    std::optional<ScheduleEventTimeChange> m_pending;
    bool m_showingScope = false;
    std::optional<QString> m_error;
};

} // namespace brisvane
