#pragma once

#include "core/CivilCalendar.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace brisvane {

// The day on which an era's year number advances.
enum class YearCountRollover { januaryFirst, anniversary, firstSummerDay };

inline constexpr std::array<YearCountRollover, 3> allYearCountRollovers{
    YearCountRollover::januaryFirst, YearCountRollover::anniversary, YearCountRollover::firstSummerDay};

namespace yearCountRollover {
QString toString(YearCountRollover rollover);
std::optional<YearCountRollover> fromString(QStringView text);
} // namespace yearCountRollover
QString title(YearCountRollover rollover);

// A start point from which years are counted.
struct YearCountEra
{
    QString id;
    QString label;
    qint64 startYear = 0;
    qint64 startMonth = 1;
    qint64 startDay = 1;
    YearCountRollover rollover = YearCountRollover::januaryFirst;
    bool startsAtOne = true;
    QString explanation;
    bool isPreset = false;

    qint64 yearNumber(Instant on, const CivilCalendar &calendar = CivilCalendar::current()) const;
    // "Year " and the number, e.g. "Year -3".
    QString displayLabel(Instant on = currentInstant(), const CivilCalendar &calendar = CivilCalendar::current()) const;

    bool operator==(const YearCountEra &) const = default;
};

// The start of the Thursday among 19 to 25 April of `year`; none when no such day forms.
std::optional<Instant> firstSummerDay(qint64 year, const CivilCalendar &calendar);

// The nine built-in eras, Althing first.
const QList<YearCountEra> &yearCountPresets();
bool isPresetEraID(const QString &id);

Result<YearCountEra, json::JsonError> readYearCountEra(const QJsonValue &value, const QString &path = QString());
QJsonObject writeYearCountEra(const YearCountEra &era);

} // namespace brisvane
