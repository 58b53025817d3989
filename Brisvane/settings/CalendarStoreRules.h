#pragma once

#include <QString>
#include <optional>

namespace brisvane {

// The calendar store the app opens: its own, or the desktop's (Evolution Data Server).
enum class CalendarStoreKind { local, desktop };

namespace calendarStoreRules {

// The remembered answer: "local" or "desktop"; absent while the user was never asked.
inline constexpr char kChoiceKey[] = "brisvane.calendar-store.v1";
// Names the store for one run, over the remembered answer.
inline constexpr char kForceVariable[] = "BRISVANE_CALENDAR_STORE";

struct Decision
{
    CalendarStoreKind store = CalendarStoreKind::local;
    bool ask = false;
    bool forced = false;
    // Why the variable was not followed; empty when it was, or was not set.
    QString warning;
};

std::optional<CalendarStoreKind> parse(const QString &raw);
QString raw(CalendarStoreKind kind);

// `forced`: the variable's value, none when unset; `remembered`: the stored answer.
// The user is asked only when the desktop offers its calendars and nothing else decides.
Decision decide(const std::optional<QString> &forced, const std::optional<QString> &remembered, bool desktopOffered);

// The Calendar tab offers the choice wherever it can matter.
bool rowShown(bool desktopOffered, CalendarStoreKind inUse);

} // namespace calendarStoreRules
} // namespace brisvane
