#pragma once

#include "core/BrisvaneProjection.h"
#include "core/Instant.h"
#include "platform/location/LocationProvider.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace brisvane::weatherTab {

// What the Weather tab writes and links to, and the choices it makes from the weather model.

inline const QString privacyText = QStringLiteral(
    "Local forecasts come from MET Norway (Yr) through Quorlen's shared cache by roughly one-kilometre cell. Sun and "
    "Moon requests include rounded coordinates and date. Clearing the on-device cache leaves server forecasts intact. "
    "See the Privacy Policy for retention details.");

// The strip shows at most this many forecast hours.
inline constexpr qsizetype kShownHours = 8;
// A rounded temperature beyond this many degrees either way is no reading: a cell holds three digits.
inline constexpr double kTemperatureLimit = 999;
// How far a new or full moon's day may lie from an hour and still mark it.
inline constexpr double kMilestoneReachSeconds = 86400;

// "3°" for 2.5, "-1°" for -0.5, "0°" for -0.4 (rounded before it is written, halves away
// from zero); "–" for a value that is not finite or out of range.
QString temperatureText(double celsius);

// The line under the status while there is a snapshot; empty without one.
QString cacheLine(bool hasSnapshot, bool stale);
QString refreshButtonText(bool enabled);

qsizetype shownHourCount(qsizetype forecastHours);

// The first new or full moon in the projection's order whose start day (UTC midnight) lies
// within a day of `hour`, the bound included; a start that is no day key never counts.
std::optional<BrisvaneEvent> moonMilestone(const QList<BrisvaneEvent> &events, Instant hour);

struct SourceLink
{
    QString title;
    QUrl url;
};
// The data source, its terms and its licence, in the order shown.
QList<SourceLink> sourceLinks();

// Turning weather on needs the user's yes to location first: asked while they have not
// answered, and again when they said no and now ask for weather. The system's own refusal
// and a device without a position source are not the user's to change here.
bool asksForLocationConsent(LocationAuthorization authorization);

inline const QString consentQuestion =
    QStringLiteral("Local weather uses this device's approximate location. Allow Brisvane to use it?");
inline const QString consentAllow = QStringLiteral("Allow Location");
inline const QString consentDecline = QStringLiteral("Not Now");

} // namespace brisvane::weatherTab
