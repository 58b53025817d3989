/*
 * Turns cell frames, looked up by day key, into the places of bar pieces, week captions and
 * weather stamps, and lists the lunation days that have weather. An item whose cell has no frame
 * is skipped, so the results can be shorter than the input and are matched by id, row or day key,
 * not by position. Captions, stamps and weather days check for themselves that a day belongs to
 * the lunation; bar pieces rely on the segments they are given. Nothing is kept between calls, so
 * new frames need a new call.
 */
#include "month/MonthOverlays.h"

#include "core/BrisvaneMoonMilestones.h"
#include "core/ColorContrast.h"
#include "month/MonthGridConstants.h"
#include "month/MonthGridLayout.h"

#include <QDate>
#include <algorithm>

namespace brisvane::monthOverlay {

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace

QList<BarPiece> barPieces(const QList<MonthMultidayLaneSegment> &segments, const DayFrames &frames, bool showGregorianDates)
{
    QList<BarPiece> pieces;
    for (const MonthMultidayLaneSegment &s : segments) {
        const auto first = frames.constFind(s.firstDayKey);
        const auto last = frames.constFind(s.lastDayKey);
        if (first == frames.cend() || last == frames.cend())
            continue;
        // A piece that goes on in another row reaches past the row's edge cell.
        const double before = s.continuesBefore ? 4 : 0;
        // Cells from 0 to 300 give a piece from 2 to 298, or from -2 to 302 when it continues both
        // ways. Pieces split within a row by opacity carry the same flags, so each of them also
        // reaches 2 points past its own cells at the split.
        const double after = s.continuesAfter ? 4 : 0;
        const double x = first->left() + 2 - before;
        const double width = last->right() - first->left() - 4 + before + after;
        const double y = first->top() + monthEventLaneTop + monthEventLaneHeight * s.lane;

        BarPiece piece;
        piece.id = s.id();
        piece.frame = QRectF(x, y, width, monthEventLaneHeight);
        piece.opacity = s.opacity;
        piece.capsuleColor = withOpacity(s.event.color, 0.86);
        piece.shadowColor = withOpacity(s.event.color, 0.25);
        piece.titleColor = colorContrast::legibleTextOn(s.event.color.toRgb());
        piece.title = s.event.title;
        piece.showsTitle = width >= barMinimumTitledWidth;
        // Clamped at zero, as a lane 0 piece can be narrower than the tab.
        piece.titleWidth = showGregorianDates && s.lane == 0 ? std::max(0.0, width - gregorianDateTabWidth) : width;
        pieces.append(piece);
    }
    return pieces;
}

// Expects the row's first day: Thursday is three days after a Monday and four after a Sunday. ISO
// weeks take their number from their Thursday, so the row of Monday 29 December 2025 reads week 1,
// from 1 January 2026. The projection matters only outside the preview.
std::optional<QString> weekTitle(Instant date, LunarWeekStart weekStart, bool showGregorianDates,
                                 const std::optional<BrisvaneProjection> &projection)
{
    if (showGregorianDates) {
        // The row's Thursday names its ISO week.
        const Instant thursday = utc::addDays(date, weekStart == LunarWeekStart::monday ? 3 : 4);
        const CivilDate d = utc::date(thursday);
        const QDate qdate(static_cast<int>(d.year), d.month, d.day);
        // QDate has no year 0, for example; such a row goes without a caption.
        if (!qdate.isValid())
            return std::nullopt;
        return QStringLiteral("Week ") + QString::number(qdate.weekNumber());
    }
    if (!projection)
        return std::nullopt;
    return moonWeekTitle(*projection, date, weekStart);
}

QList<WeekCaption> weekCaptions(const QList<BrisvaneCycle::Day> &days, const DayFrames &frames, LunarWeekStart weekStart,
                                bool showGregorianDates, const std::optional<BrisvaneProjection> &projection)
{
    QList<WeekCaption> captions;
    // Rounds up so that a short last row counts: 30 days make 5 rows, as 35 do.
    const qsizetype rows = (days.size() + 6) / 7;
    for (qsizetype r = 0; r < rows; ++r) {
        const qsizetype index = 7 * r;
        // The first cell alone decides: a row that begins before the lunation gets no caption even
        // if later cells are inside it.
        if (index >= days.size() || days[index].number <= 0)
            continue;
        const auto frame = frames.constFind(days[index].date);
        const auto date = parseDay(days[index].date);
        if (frame == frames.cend() || !date)
            continue;
        const auto text = weekTitle(*date, weekStart, showGregorianDates, projection);
        if (!text)
            continue;
        // Clear of the Gregorian tab of the same cell under the preview.
        const double width = std::max(0.0, frame->width() - (showGregorianDates ? 68 : 8));
        // The row is stored because skipped rows leave gaps in the list. A cell 120 wide gives a
        // caption of 112, or 52 under the preview.
        captions.append({static_cast<int>(r), *text, QRectF(0, frame->top(), width, captionHeight)});
    }
    return captions;
}

QList<WeatherStampPlacement> weatherStamps(const QList<BrisvaneCycle::Day> &days, const DayFrames &frames, bool showWeather,
                                           const AmbientWeatherSource &weather,
                                           const std::optional<BrisvaneProjection> &projection,
                                           const CanonicalEventsOf &canonicalEvents, const CivilCalendar &calendar)
{
    // Checked before the civil days are built, so the calendar is not asked while weather is off.
    if (!showWeather)
        return {};
    return weatherStamps(days, monthGrid::civilDays(days, calendar), frames, showWeather, weather, projection, canonicalEvents,
                         calendar);
}

QList<WeatherStampPlacement> weatherStamps(const QList<BrisvaneCycle::Day> &days, const monthGrid::CivilDays &civil,
                                           const DayFrames &frames, bool showWeather, const AmbientWeatherSource &weather,
                                           const std::optional<BrisvaneProjection> &projection,
                                           const CanonicalEventsOf &canonicalEvents, const CivilCalendar &calendar)
{
    QList<WeatherStampPlacement> stamps;
    if (!showWeather)
        return stamps;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const BrisvaneCycle::Day &day = days[i];
        if (day.number <= 0)
            continue;
        const auto frame = frames.constFind(day.date);
        if (!civil[i] || frame == frames.cend())
            continue;
        const auto hour = weather.representativeWeather(*civil[i], calendar);
        if (!hour)
            continue;
        // Stays empty on a day without a new or full moon; otherwise the first one in the day's
        // list is taken.
        std::optional<BrisvaneEvent> milestone;
        for (const BrisvaneEvent &e : canonicalEvents(day.date)) {
            if (e.isNewMoon() || e.isFullMoon()) {
                milestone = e;
                break;
            }
        }
        WeatherStampValues stamp{
            *hour, weather.celestialContext(*civil[i]), moonSample(projection, day.date), milestone, calendar, false};
        // A stamp of 40 by 54 ends 1 point short of the cell's right and bottom edges.
        const QRectF placed(frame->right() - 41, frame->bottom() - 55, WeatherStampValues::width, WeatherStampValues::height);
        stamps.append({day.date, QStringLiteral("calendar-month-weather-") + day.date, placed, std::move(stamp)});
    }
    return stamps;
}

// Asks for no frames, unlike the stamps, so a day is listed even before its cell has been laid
// out.
QList<Instant> weatherPreparationDays(const QList<BrisvaneCycle::Day> &days, bool showWeather,
                                      const AmbientWeatherSource &weather, const CivilCalendar &calendar)
{
    QList<Instant> result;
    if (!showWeather)
        return result;
    for (const BrisvaneCycle::Day &day : days) {
        if (day.number <= 0)
            continue;
        const auto civil = monthGrid::civilDay(day.date, calendar);
        if (civil && weather.representativeWeather(*civil, calendar))
            result.append(*civil);
    }
    return result;
}

} // namespace brisvane::monthOverlay
