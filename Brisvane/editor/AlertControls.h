#pragma once

#include "core/Instant.h"
#include "editor/AdvancedEventEdit.h"
#include "editor/EventAdvancedMetadata.h"

#include <QLocale>
#include <QStringList>
#include <QUuid>
#include <optional>

// The rules of the alerts section of the editor card. They write only the edit's alert choice
// and rows; what the rows mean is decided when the event is saved.
namespace brisvane::alertcontrols {

// A new row: 15 minutes before. Its date is fixed now, 15 minutes before the start as it is.
AlertEdit defaultAlert(Instant start);

// Under "Keep current alerts": the stored alerts' summaries, or "None".
QStringList keptAlertLines(const EventAdvancedMetadata &metadata);

// Setting "Set alerts" on an empty list gives one default row; rows made earlier come back.
void choose(AdvancedEventEdit &edit, AlertChoice choice, Instant start);
void addAlert(AdvancedEventEdit &edit, Instant start);
void removeAlert(AdvancedEventEdit &edit, const QUuid &id);

// An "At date and time" row edits its date; the others their minutes.
bool editsDate(const AlertEdit &alert);
// The text after a row's minutes field: "minutes before", "minute after" for exactly one...
// empty for a dated row.
QString minutesText(const AlertEdit &alert);

// The "Minutes" field in the locale's decimal format. Negative and fractional numbers are
// taken as typed: the save checks them.
QString minutesFieldText(double minutes, const QLocale &locale = QLocale());
std::optional<double> parsedMinutes(const QString &text, const QLocale &locale = QLocale());

} // namespace brisvane::alertcontrols
