#pragma once

#include "core/BrisvaneCycle.h"
#include "core/CivilCalendar.h"
#include "core/LunarWeek.h"
#include "month/MonthMultidayLanes.h"
#include "weather/AmbientWeatherSource.h"
#include "weather/WeatherStampValues.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <optional>

// The layers over the month grid's cells, placed by the cells' frames in the grid's own
// coordinates: multi-day bars, week captions and weather stamps. A mark whose cell has no
// frame yet is left out.
namespace brisvane::monthOverlay {

using DayFrames = QHash<QString, QRectF>;

// One piece of a multi-day bar: a 16-point box holding a 12-point capsule, with the title
// when the piece is wide enough.
struct BarPiece
{
    QString id;
    QRectF frame;
    double opacity = 1.0;
    QColor capsuleColor; // the event's colour at 86 %
    QColor shadowColor; // the event's colour at 25 %, radius 4
    QColor titleColor; // white or black by the event's colour alone, the same in every layout
    QString title;
    bool showsTitle = false;
    double titleWidth = 0; // short of the Gregorian tab in lane 0 under the preview
    bool operator==(const BarPiece &) const = default;
};
inline constexpr double barCapsuleHeight = 12;
inline constexpr double barTitleInset = 2;
inline constexpr double barShadowRadius = 4;
inline constexpr double barMinimumTitledWidth = 44;

QList<BarPiece> barPieces(const QList<MonthMultidayLaneSegment> &segments, const DayFrames &frames, bool showGregorianDates);

// The caption over the first cell of a week row that starts inside the lunation.
struct WeekCaption
{
    int row = 0;
    QString text;
    QRectF frame; // 24 high; the text sits 8 points in from either side
    bool operator==(const WeekCaption &) const = default;
};
inline constexpr double captionHeight = 24;
inline constexpr double captionTextInset = 8;
inline constexpr double captionCornerRadius = 12;

// Under the Gregorian preview "Week " and the ISO week of the row's Thursday; otherwise the
// moon relation of the row's first day.
std::optional<QString> weekTitle(Instant date, LunarWeekStart weekStart, bool showGregorianDates,
                                 const std::optional<BrisvaneProjection> &projection);

QList<WeekCaption> weekCaptions(const QList<BrisvaneCycle::Day> &days, const DayFrames &frames, LunarWeekStart weekStart,
                                bool showGregorianDates, const std::optional<BrisvaneProjection> &projection);

// A weather stamp near the bottom-trailing corner of a lunation day's cell.
struct WeatherStampPlacement
{
    QString dayKey;
    QString accessibilityIdentifier;
    QRectF frame; // 40 × 54
    WeatherStampValues stamp;
    bool operator==(const WeatherStampPlacement &) const = default;
};

QList<WeatherStampPlacement> weatherStamps(const QList<BrisvaneCycle::Day> &days, const DayFrames &frames, bool showWeather,
                                           const AmbientWeatherSource &weather,
                                           const std::optional<BrisvaneProjection> &projection,
                                           const CanonicalEventsOf &canonicalEvents, const CivilCalendar &calendar);
// The same over the visible days' civil days (monthGrid::civilDays).
QList<WeatherStampPlacement> weatherStamps(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                           const DayFrames &frames, bool showWeather, const AmbientWeatherSource &weather,
                                           const std::optional<BrisvaneProjection> &projection,
                                           const CanonicalEventsOf &canonicalEvents, const CivilCalendar &calendar);

// The civil days of the lunation that have a forecast hour, whose sun and moon times the
// weather model should make sure of; none while weather is off.
QList<Instant> weatherPreparationDays(const QList<BrisvaneCycle::Day> &days, bool showWeather,
                                      const AmbientWeatherSource &weather, const CivilCalendar &calendar);

} // namespace brisvane::monthOverlay
