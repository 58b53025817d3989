#include "editor/AlertControls.h"

namespace brisvane::alertcontrols {
namespace {

constexpr double kDefaultMinutes = 15;

} // namespace

AlertEdit defaultAlert(Instant start)
{
    return AlertEdit(AlertTiming::before, kDefaultMinutes, start - Seconds(kDefaultMinutes * 60));
}

QStringList keptAlertLines(const EventAdvancedMetadata &metadata)
{
    if (metadata.alerts.isEmpty())
        return {QStringLiteral("None")};
    return metadata.alerts;
}

void choose(AdvancedEventEdit &edit, AlertChoice choice, Instant start)
{
    edit.alertChoice = choice;
    if (choice == AlertChoice::replace && edit.alerts.isEmpty())
        edit.alerts.append(defaultAlert(start));
}

void addAlert(AdvancedEventEdit &edit, Instant start) { edit.alerts.append(defaultAlert(start)); }

void removeAlert(AdvancedEventEdit &edit, const QUuid &id)
{
    edit.alerts.removeIf([&](const AlertEdit &alert) { return alert.id == id; });
}

bool editsDate(const AlertEdit &alert) { return alert.timing == AlertTiming::absolute; }

QString minutesText(const AlertEdit &alert)
{
    switch (alert.timing) {
    case AlertTiming::absolute: return QString();
    case AlertTiming::before:
        return (alert.minutes == 1 ? QStringLiteral("minute ") : QStringLiteral("minutes ")) + QStringLiteral("before");
    case AlertTiming::after:
        return (alert.minutes == 1 ? QStringLiteral("minute ") : QStringLiteral("minutes ")) + QStringLiteral("after");
    }
    return QString();
}

} // namespace brisvane::alertcontrols
