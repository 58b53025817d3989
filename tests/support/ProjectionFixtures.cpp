/*
 * Builds projection documents for tests from chained calls. Each setter changes or appends to the
 * builder and returns it, and build() makes a projection from what has gathered so far, so a
 * builder can go on being used. syntheticSky drives the same builder to lay out a whole run of
 * lunations.
 */
#include "support/ProjectionFixtures.h"

#include "core/DayKeys.h"
#include "core/ServiceSettings.h"

namespace brisvane::testing {

ProjectionBuilder::ProjectionBuilder()
    : m_centerDate(QStringLiteral("2025-02-10"))
    , m_source(serviceSettings::expectedProjectionSource())
{
}

ProjectionBuilder &ProjectionBuilder::centerDate(const QString &key)
{
    m_centerDate = key;
    return *this;
}

ProjectionBuilder &ProjectionBuilder::source(const QString &source)
{
    m_source = source;
    return *this;
}

ProjectionBuilder &ProjectionBuilder::newMoon(const QString &date, int number, const QString &name)
{
    // The id comes from the date alone, so two new moons added for one date share an id.
    m_events.append(makeEvent(QStringLiteral("new-") + date, QStringLiteral("lunar"), date, QStringLiteral("🌑 New Moon"),
                              {QStringLiteral("lunar"), QString::number(number), name, QStringLiteral("exact_time:12:00")}));
    return *this;
}

ProjectionBuilder &ProjectionBuilder::fullMoon(const QString &date, int number, const QString &name)
{
    m_events.append(makeEvent(QStringLiteral("full-") + date, QStringLiteral("lunar"), date, QStringLiteral("🌕 Full Moon"),
                              {QStringLiteral("lunar"), QString::number(number), name}));
    return *this;
}

ProjectionBuilder &ProjectionBuilder::event(const BrisvaneEvent &event)
{
    m_events.append(event);
    return *this;
}

ProjectionBuilder &ProjectionBuilder::moonDay(const QString &date, double phase, double illumination)
{
    m_moonDays.append({date, phase, illumination});
    return *this;
}

ProjectionBuilder &ProjectionBuilder::moonDays(const QString &first, const QString &last)
{
    // The parse results are dereferenced unchecked: both keys must be valid dates. A last day
    // before the first adds nothing.
    const qint64 from = *parseDayNumber(first);
    const qint64 to = *parseDayNumber(last);
    for (qint64 d = from; d <= to; ++d) {
        // Phase repeats every 30 days counted from the first date: day 0 gives 0, day 15 gives
        // 0.5, day 30 gives 0 again, so it stays below 1.
        const double phase = static_cast<double>((d - from) % 30) / 30.0;
        m_moonDays.append({dayKey(d), phase, 0.5});
    }
    return *this;
}

BrisvaneProjection ProjectionBuilder::build() const
{
    return BrisvaneProjection(BrisvaneProjection::schemaName(), QStringLiteral("2025-01-01T00:00:00Z"), m_centerDate, m_source,
                              BrisvaneWindow{35, 400}, m_events, m_moonDays, std::nullopt);
}

BrisvaneEvent makeEvent(const QString &id, const QString &type, const QString &start, const QString &title,
                        const QStringList &tags)
{
    BrisvaneEvent e;
    e.id = id;
    e.type = type;
    e.start = start;
    e.title = title;
    e.description = QStringLiteral("A test event.");
    e.tags = tags;
    return e;
}

BrisvaneProjection syntheticSky(const QString &first, int lunations, const QString &center)
{
    ProjectionBuilder builder;
    qint64 day = *parseDayNumber(first);
    const qint64 start = day;
    // One extra pass adds the new moon that closes the last lunation. With 2 lunations the new
    // moons fall on days 0, 30 and 59 and the full moons on days 15 and 45.
    for (int i = 0; i <= lunations; ++i) {
        const int length = i % 2 == 0 ? 30 : 29;
        // Numbers run from 1 to 13 and then start again at 1.
        const int number = i % 13 + 1;
        const QString name = QStringLiteral("Moon %1").arg(number);
        builder.newMoon(dayKey(day), number, name);
        // The closing new moon gets no full moon or feast.
        if (i < lunations) {
            builder.fullMoon(dayKey(day + 15), number, name);
            BrisvaneEvent feast = makeEvent(QStringLiteral("feast-%1").arg(i), QStringLiteral("holy_day"), dayKey(day + 15),
                                            QStringLiteral("🌳 Jól"), {QStringLiteral("Jól")});
            builder.event(feast);
        }
        day += length;
    }
    // The day has already moved past the closing pass, so moon days also cover the month after the
    // last new moon: days 0 to 88 for 2 lunations.
    builder.moonDays(dayKey(start), dayKey(day - 1));
    builder.centerDate(center.isEmpty() ? dayKey(start + 40) : center);
    return builder.build();
}

} // namespace brisvane::testing
