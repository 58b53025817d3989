/*
 * Derives projections from existing ones and loads the one packaged with the application.
 * including() lays a newer projection over this one, and recentered() moves the centre to another
 * day; both return a new value and leave their source as it was. containsCompleteCycle() is the
 * test that the delivery and the model use to decide whether a projection will do for a day.
 */
#include "core/BrisvaneCycle.h"
#include "core/BrisvaneProjection.h"
#include "core/DayKeys.h"
#include "core/ResourceBundle.h"
#include "core/UnicodeText.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace brisvane {

namespace {

// The id is left out, so an event that comes back with a new id replaces the old one. A changed
// title makes a different event, and both are kept.
QString identity(const BrisvaneEvent &event)
{
    // Canonically equivalent texts name the same event.
    return (event.type + QLatin1Char('|') + event.start + QLatin1Char('|') + event.title)
        .normalized(QString::NormalizationForm_C);
}

// Start, then id; events that share both (their type or title differs) are ordered by type
// and then title so a merge always gives the same list.
bool eventOrder(const BrisvaneEvent &a, const BrisvaneEvent &b)
{
    for (const auto &[x, y] : {std::pair{&a.start, &b.start}, {&a.id, &b.id}, {&a.type, &b.type}, {&a.title, &b.title}}) {
        const int c = textCompare(*x, *y);
        if (c != 0)
            return c < 0;
    }
    return false;
}

} // namespace

BrisvaneProjection BrisvaneProjection::including(const BrisvaneProjection &newer) const
{
    QHash<QString, BrisvaneEvent> events;
    events.reserve(m_events.size() + newer.m_events.size());
    for (const BrisvaneEvent &e : m_events)
        events.insert(identity(e), e);
    // Inserted second, so the newer event overwrites an older one with the same identity. The moon
    // days below work the same way, by date.
    for (const BrisvaneEvent &e : newer.m_events)
        events.insert(identity(e), e);

    QHash<QString, BrisvaneMoonDay> moonDays;
    moonDays.reserve(m_moonDays.size() + newer.m_moonDays.size());
    for (const BrisvaneMoonDay &d : m_moonDays)
        moonDays.insert(d.date, d);
    for (const BrisvaneMoonDay &d : newer.m_moonDays)
        moonDays.insert(d.date, d);

    QList<BrisvaneEvent> mergedEvents(events.cbegin(), events.cend());
    // A hash has no dependable order, so the list must be sorted. Type, start and title make up
    // the hash key, so eventOrder can tell the remaining entries apart.
    std::sort(mergedEvents.begin(), mergedEvents.end(), eventOrder);
    QList<BrisvaneMoonDay> mergedDays(moonDays.cbegin(), moonDays.cend());
    std::sort(mergedDays.begin(), mergedDays.end(),
              [](const BrisvaneMoonDay &a, const BrisvaneMoonDay &b) { return textLess(a.date, b.date); });

    // Schema, centre, source and window stay those of this projection. The newer one supplies the
    // generation time and, if it has one, the runic script.
    return BrisvaneProjection(m_schema, newer.m_generatedAt, m_centerDate, m_source, m_window, std::move(mergedEvents),
                              std::move(mergedDays), newer.m_runicScript ? newer.m_runicScript : m_runicScript);
}

// Without a moon day for the date the projection comes back with its old centre, so callers can't
// assume that centerDate() is the day they asked for.
BrisvaneProjection BrisvaneProjection::recentered(Instant on) const
{
    const QString key = dayString(on);
    if (key == m_centerDate)
        return *this;
    const bool hasMoonDay =
        std::any_of(m_moonDays.cbegin(), m_moonDays.cend(), [&key](const BrisvaneMoonDay &d) { return d.date == key; });
    if (!hasMoonDay)
        return *this;
    BrisvaneProjection moved(m_schema, m_generatedAt, key, m_source, m_window, m_events, m_moonDays, m_runicScript);
    // Same events and moon days: the lookup tables carry over.
    moved.m_index = m_index;
    return moved;
}

bool BrisvaneProjection::containsCompleteCycle(Instant on) const
{
    if (!hasExpectedSchema())
        return false;
    const auto cycle = BrisvaneCycle::make(*this, on);
    if (!cycle)
        return false;
    // One day without a phase fraction or an illumination fails the whole cycle.
    return std::all_of(cycle->days.cbegin(), cycle->days.cend(),
                       [](const BrisvaneCycle::Day &d) { return d.phaseFraction && d.illumination; });
}

// Gives nothing if the resource is absent, can't be opened or decoded, or has another schema.
// Whether it covers the day is not tested here.
std::optional<BrisvaneProjection> BrisvaneProjection::bundled(const ResourceBundle &bundle, Instant centeredOn)
{
    const QString path = bundle.pathForResource(QStringLiteral("BrisvaneProjection"), QStringLiteral("json"));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto projection = decodeProjection(file.readAll());
    if (!projection.ok() || !projection->hasExpectedSchema())
        return std::nullopt;
    return projection->recentered(centeredOn);
}

std::optional<BrisvaneProjection> BrisvaneProjection::bundled() { return bundled(ResourceBundle::main(), currentInstant()); }

} // namespace brisvane
