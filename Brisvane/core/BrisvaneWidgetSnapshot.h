#pragma once

#include "core/BrisvaneProjection.h"
#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/StrictJson.h"

#include <QJsonObject>
#include <QList>
#include <optional>

namespace brisvane {

// One day of the widget's self-contained summary of the lunar frame.
struct BrisvaneWidgetDay
{
    QString date;
    QString moonName;
    int moonNumber = 0;
    double phaseProgress = 0;
    double illumination = 0;
    int lunarCycleDay = 0;
    int lunarCycleLength = 0;
    int lunarCycleLeadingWeekdays = 0;
    bool isFullMoon = false;
    bool isNewMoon = false;
    QString nextFeastTitle;
    QString nextFeastDate;
    std::optional<qint64> directDaysUntilFeast;

    QString moonTitle() const;
    QString feastCountdown() const;
    bool isValid() const;
    bool operator==(const BrisvaneWidgetDay &) const = default;
};

struct BrisvaneWidgetSnapshot
{
    static const QString &schemaName();

    QString schema;
    QList<BrisvaneWidgetDay> days;
    double updatedAt = 0; // seconds since 1970

    bool isValid() const;
    // The day whose date is the instant's civil date in the calendar.
    std::optional<BrisvaneWidgetDay> day(Instant on, const CivilCalendar &calendar = CivilCalendar::current()) const;
    bool operator==(const BrisvaneWidgetSnapshot &) const = default;
};

namespace widgetSnapshotBuilder {
// At most 120 days are ever returned: a longer request gives its first 120 days.
inline constexpr int kMaximumDays = 120;
std::optional<BrisvaneWidgetSnapshot> make(const BrisvaneProjection &projection, Instant generatedAt = currentInstant(),
                                           int daysAhead = 92);
} // namespace widgetSnapshotBuilder

QJsonObject toJson(const BrisvaneWidgetDay &day);
QJsonObject toJson(const BrisvaneWidgetSnapshot &snapshot);
Result<BrisvaneWidgetDay, json::JsonError> readWidgetDay(const QJsonValue &value, const QString &path = QString());
Result<BrisvaneWidgetSnapshot, json::JsonError> readWidgetSnapshot(const QJsonValue &value, const QString &path = QString());

} // namespace brisvane
