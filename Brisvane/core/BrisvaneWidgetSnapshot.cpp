/*
 * Condenses a projection into a short run of days for a widget and converts that snapshot to and
 * from JSON. make() walks forward from the projection's centre date, joins cycle, moon day, lunar
 * events and next feast for each day, and returns a snapshot that passed isValid(). The readers
 * use the same keys as toJson() but check just presence, type and integer size, so a snapshot read
 * back still needs isValid(). day() then finds the entry for an instant.
 */
#include "core/BrisvaneWidgetSnapshot.h"

#include "core/BrisvaneCycle.h"
#include "core/DayKeys.h"

#include <QHash>
#include <QJsonArray>
#include <algorithm>
#include <climits>
#include <cmath>

namespace brisvane {

const QString &BrisvaneWidgetSnapshot::schemaName()
{
    static const QString name = QStringLiteral("brisvane.widget.v1");
    return name;
}

QString BrisvaneWidgetDay::moonTitle() const { return moonName + QStringLiteral(" #") + QString::number(moonNumber); }

// A missing count gives "Calendar ready", 0 gives "today", 1 uses the singular, and 12 gives "12
// days until".
QString BrisvaneWidgetDay::feastCountdown() const
{
    if (!directDaysUntilFeast)
        return QStringLiteral("Calendar ready");
    if (*directDaysUntilFeast == 0)
        return QStringLiteral("today");
    if (*directDaysUntilFeast == 1)
        return QStringLiteral("1 day until");
    return QString::number(*directDaysUntilFeast) + QStringLiteral(" days until");
}

bool BrisvaneWidgetDay::isValid() const
{
    // The finite test turns away infinities and NaN along with values outside 0 to 1.
    const auto unit = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; };
    return !date.isEmpty() && !moonName.isEmpty() && moonNumber >= 1 && moonNumber <= 13 && lunarCycleDay >= 1 &&
        lunarCycleDay <= 32 && lunarCycleLength >= 27 && lunarCycleLength <= 32 && lunarCycleLeadingWeekdays >= 0 &&
        lunarCycleLeadingWeekdays <= 6 && unit(phaseProgress) && unit(illumination);
}

bool BrisvaneWidgetSnapshot::isValid() const
{
    // all_of is true for an empty list, so emptiness needs its own test.
    return schema == schemaName() && !days.isEmpty() && days.size() <= widgetSnapshotBuilder::kMaximumDays &&
        std::all_of(days.cbegin(), days.cend(), [](const BrisvaneWidgetDay &d) { return d.isValid(); });
}

std::optional<BrisvaneWidgetDay> BrisvaneWidgetSnapshot::day(Instant on, const CivilCalendar &calendar) const
{
    // An infinite or NaN instant belongs to no day, so it is turned away before a key is made from
    // it.
    if (!isFinite(on))
        return std::nullopt;
    const QString key = dayKey(on, calendar);
    for (const BrisvaneWidgetDay &d : days)
        if (d.date == key)
            return d;
    return std::nullopt;
}

namespace widgetSnapshotBuilder {

// Gives nothing for another schema, an unreadable centre date, or a result that isn't valid, which
// includes one with no days.
std::optional<BrisvaneWidgetSnapshot> make(const BrisvaneProjection &projection, Instant generatedAt, int daysAhead)
{
    if (!projection.hasExpectedSchema())
        return std::nullopt;
    const auto anchor = parseDayNumber(projection.centerDate());
    if (!anchor)
        return std::nullopt;

    QList<const BrisvaneEvent *> feasts;
    for (const BrisvaneEvent &e : projection.events())
        if (e.type == QLatin1String("holy_day"))
            feasts.append(&e);
    // Sorted by start so that the search below stops at the earliest feast that is not past. The
    // title settles feasts that share a start.
    std::stable_sort(feasts.begin(), feasts.end(), [](const BrisvaneEvent *a, const BrisvaneEvent *b) {
        return a->start != b->start ? a->start < b->start : a->title < b->title;
    });

    // Moon days that aren't valid are left out, so their dates are skipped below instead of
    // carrying bad numbers into the snapshot. If a date occurs twice, the later entry wins.
    QHash<QString, const BrisvaneMoonDay *> moonDays;
    for (const BrisvaneMoonDay &m : projection.moonDays())
        if (m.isValid())
            moonDays.insert(m.date, &m);

    BrisvaneWidgetSnapshot snapshot{BrisvaneWidgetSnapshot::schemaName(), {}, unixSeconds(generatedAt)};
    // Both ends count: daysAhead of 6 looks at seven days. Skipped days don't use up the maximum,
    // and they leave gaps in the dates.
    for (int offset = 0; offset <= daysAhead && snapshot.days.size() < kMaximumDays; ++offset) {
        const qint64 dayNumber = *anchor + offset;
        const Instant day = utc::startOfDay(dayNumber);
        const auto cycle = BrisvaneCycle::make(projection, day);
        if (!cycle)
            continue;
        const QString key = dayKey(dayNumber);
        // A date that isn't in the hash gives a null pointer.
        const BrisvaneMoonDay *moonDay = moonDays.value(key);
        if (!moonDay)
            continue;
        // Keys put the year first, so text order is date order. With feasts on 2025-03-20 and
        // 2025-05-01, the key 2025-03-21 finds the second, 41 days away. A feast on the day itself
        // matches too and counts as 0.
        const auto feast =
            std::find_if(feasts.cbegin(), feasts.cend(), [&key](const BrisvaneEvent *e) { return !(e->start < key); });

        BrisvaneWidgetDay widgetDay;
        widgetDay.date = key;
        widgetDay.moonName = cycle->moonName;
        widgetDay.moonNumber = cycle->moonNumber;
        widgetDay.phaseProgress = moonDay->phaseFraction;
        widgetDay.illumination = moonDay->illumination;
        widgetDay.lunarCycleDay = cycle->currentDay;
        widgetDay.lunarCycleLength = static_cast<int>(cycle->days.size());
        widgetDay.lunarCycleLeadingWeekdays = cycle->leadingWeekdays;
        for (const BrisvaneEvent &e : projection.events()) {
            if (e.type != QLatin1String("lunar") || e.start != key)
                continue;
            // A day can have several lunar events, so the flags are accumulated and a later event
            // can't clear them.
            widgetDay.isFullMoon = widgetDay.isFullMoon || e.isFullMoon();
            widgetDay.isNewMoon = widgetDay.isNewMoon || e.isNewMoon();
        }
        if (feast != feasts.cend()) {
            widgetDay.nextFeastTitle = (*feast)->presentationTitle();
            widgetDay.nextFeastDate = (*feast)->start;
            // If the start can't be parsed as a day, title and date stay but the count is left
            // unset.
            if (const auto feastDay = parseDay((*feast)->start))
                widgetDay.directDaysUntilFeast = utc::wholeDaysBetween(day, *feastDay);
        }
        snapshot.days.append(std::move(widgetDay));
    }
    // A single invalid day discards the whole snapshot.
    if (!snapshot.isValid())
        return std::nullopt;
    return snapshot;
}

} // namespace widgetSnapshotBuilder

QJsonObject toJson(const BrisvaneWidgetDay &d)
{
    QJsonObject o{{QStringLiteral("date"), d.date},
                  {QStringLiteral("moonName"), d.moonName},
                  {QStringLiteral("moonNumber"), d.moonNumber},
                  {QStringLiteral("phaseProgress"), d.phaseProgress},
                  {QStringLiteral("illumination"), d.illumination},
                  {QStringLiteral("lunarCycleDay"), d.lunarCycleDay},
                  {QStringLiteral("lunarCycleLength"), d.lunarCycleLength},
                  {QStringLiteral("lunarCycleLeadingWeekdays"), d.lunarCycleLeadingWeekdays},
                  {QStringLiteral("isFullMoon"), d.isFullMoon},
                  {QStringLiteral("isNewMoon"), d.isNewMoon},
                  {QStringLiteral("nextFeastTitle"), d.nextFeastTitle},
                  {QStringLiteral("nextFeastDate"), d.nextFeastDate}};
    // The key is omitted when there is no count, and readWidgetDay() reads it as optional to
    // match.
    if (d.directDaysUntilFeast)
        o.insert(QStringLiteral("directDaysUntilFeast"), *d.directDaysUntilFeast);
    return o;
}

QJsonObject toJson(const BrisvaneWidgetSnapshot &s)
{
    QJsonArray days;
    for (const BrisvaneWidgetDay &d : s.days)
        days.append(toJson(d));
    return QJsonObject{
        {QStringLiteral("schema"), s.schema}, {QStringLiteral("days"), days}, {QStringLiteral("updatedAt"), s.updatedAt}};
}

Result<BrisvaneWidgetDay, json::JsonError> readWidgetDay(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    // Tests the range before narrowing. 3,000,000,000 is above the int maximum of 2,147,483,647,
    // so it is recorded as an error and the cast value is never returned.
    const auto smallInteger = [&r](const char *key) {
        const qint64 n = r.integer(QLatin1StringView(key));
        if (n < INT_MIN || n > INT_MAX)
            r.fail(QLatin1String(key) + QStringLiteral(" is out of range"));
        return static_cast<int>(n);
    };
    BrisvaneWidgetDay d;
    d.date = r.string(QLatin1StringView("date"));
    d.moonName = r.string(QLatin1StringView("moonName"));
    d.moonNumber = smallInteger("moonNumber");
    d.phaseProgress = r.number(QLatin1StringView("phaseProgress"));
    d.illumination = r.number(QLatin1StringView("illumination"));
    d.lunarCycleDay = smallInteger("lunarCycleDay");
    d.lunarCycleLength = smallInteger("lunarCycleLength");
    d.lunarCycleLeadingWeekdays = smallInteger("lunarCycleLeadingWeekdays");
    d.isFullMoon = r.boolean(QLatin1StringView("isFullMoon"));
    d.isNewMoon = r.boolean(QLatin1StringView("isNewMoon"));
    d.nextFeastTitle = r.string(QLatin1StringView("nextFeastTitle"));
    d.nextFeastDate = r.string(QLatin1StringView("nextFeastDate"));
    d.directDaysUntilFeast = r.optionalInteger(QLatin1StringView("directDaysUntilFeast"));
    // The reader collects failures, so one test after the last field covers them all. Limits such
    // as moon numbers 1 to 13 are left to isValid().
    if (!r.ok())
        return Result<BrisvaneWidgetDay, json::JsonError>::failure(r.error());
    return d;
}

Result<BrisvaneWidgetSnapshot, json::JsonError> readWidgetSnapshot(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    BrisvaneWidgetSnapshot s;
    s.schema = r.string(QLatin1StringView("schema"));
    // Each element goes through readWidgetDay(). The schema above is read as plain text and is
    // compared later, in isValid().
    s.days = r.list<BrisvaneWidgetDay>(QLatin1StringView("days"), readWidgetDay);
    s.updatedAt = r.number(QLatin1StringView("updatedAt"));
    if (!r.ok())
        return Result<BrisvaneWidgetSnapshot, json::JsonError>::failure(r.error());
    return s;
}

} // namespace brisvane
