#pragma once

#include "calendars/BrisvaneMacModel.h"
#include "core/CivilCalendar.h"
#include "core/DateInterval.h"
#include "schedule/MacScheduleDrag.h"

#include <QPointer>
#include <QSizeF>
#include <functional>
#include <optional>

namespace brisvane {

// A proposed new time of one occurrence, named by the occurrence id of its shown start.
struct MacScheduleEventTimeChange
{
    MacCalendarEvent event; // as the schedule showed it when the drag began
    DateInterval interval;

    QString id() const { return event.occurrenceId(); }
    bool operator==(const MacScheduleEventTimeChange &) const = default;
};

// The texts of the repeating-event question and of the failure alert.
namespace macScheduleTimeChangeText {
inline const QString scopeTitle = QStringLiteral("Change repeating event?");
inline const QString scopeMessage = QStringLiteral(
    "Apply the new time to this occurrence, or this and later occurrences. Earlier occurrences will stay unchanged.");
inline const QString thisEventOnly = QStringLiteral("Change this event only");
inline const QString thisAndFuture = QStringLiteral("Change this and future events");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString errorTitle = QStringLiteral("Couldn't change event");
inline const QString ok = QStringLiteral("OK");
} // namespace macScheduleTimeChangeText

// The time change behind an event block: the live preview while the pointer moves, the
// finish on release, the question for repeating events and the save through the calendar
// model. Every failure ends in one message; nothing is retried. Main thread only.
class MacScheduleTimeChange
{
public:
    using EventDrag = MacScheduleLayout::EventDrag;

    explicit MacScheduleTimeChange(BrisvaneMacModel *model = nullptr);
    void setModel(BrisvaneMacModel *model) { m_model = model; }

    // Called after every change of the state below.
    std::function<void()> changed;

    const std::optional<MacScheduleEventTimeChange> &dragPreview() const { return m_dragPreview; }
    const std::optional<MacScheduleEventTimeChange> &pendingTimeChange() const { return m_pending; }
    bool showingTimeChangeScope() const { return m_showingScope; }
    const std::optional<QString> &timeChangeError() const { return m_error; }

    // A drag began on a block: the preview starts at the shown times.
    void begin(const MacCalendarEvent &event);
    // The pointer moved: a new proposal, always computed from the times shown when the drag
    // began; a translation that gives no interval keeps the last proposal.
    void change(EventDrag kind, QSizeF translation, double columnWidth, double hourHeight, const CivilCalendar &calendar);
    // A drag of the block with this occurrence key ended without a result.
    void cancel(const QString &placementId);
    // Released after a drag.
    void finish();
    // Saves the pending change with the chosen scope (none for a single event).
    void commit(std::optional<MacOccurrenceScope> scope);
    // The question is answered with "Cancel" or dismissed.
    void cancelScope();
    // The alert is dismissed.
    void dismissError();

private:
    void setPreview(std::optional<MacScheduleEventTimeChange> preview);
    void fail(const MacWriteError &error);
    void announce();

    QPointer<BrisvaneMacModel> m_model;
    std::optional<MacScheduleEventTimeChange> m_dragPreview;
    std::optional<MacScheduleEventTimeChange> m_pending;
    bool m_showingScope = false;
    std::optional<QString> m_error;
};

} // namespace brisvane
