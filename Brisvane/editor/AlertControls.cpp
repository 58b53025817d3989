/*
 * Edits a draft's alert rows in place and turns their minutes to and from text. Rows are removed
 * by id, so two with equal values stay distinct. The start serves only to date a new row; rows
 * already there don't move with it.
 */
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
    // Only an empty list gets a row, so switching to another choice and back adds no duplicate.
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

QString minutesFieldText(double minutes, const QLocale &locale)
{
    // The shortest digits that read back as the same double: 7.5 stays 7.5, without padding zeros.
    return locale.toString(minutes, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parsedMinutes(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double minutes = locale.toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(minutes) : std::nullopt;
}

} // namespace brisvane::alertcontrols
